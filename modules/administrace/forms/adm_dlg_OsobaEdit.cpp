/*
 * Edits one person and writes the result through a stored procedure that inserts or updates. The
 * constructor only builds the form; the after-init hook then resolves the database, reads the user
 * choices and, for an existing person, its row, all in one transaction that is committed at the
 * end. OK saves first and goes on to the base class only when that succeeded. Loading and saving
 * share the transaction object, so a save first rolls back anything still open on it. A failure
 * while loading asks the form to close, while a failed save leaves the input in place.
 */
#include "adm_dlg_OsobaEdit.h"

#include "ui_adm_dlg_OsobaEdit.h"

#include "administrace/adm_u_classes.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_ObjectReference.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QKeyEvent>

namespace {

// Backspace empties the user choice.
class ClearKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast gives null for a watched object that is no combo box, and the event then takes
        // the ordinary path below.
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (combo && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            // Index -1 means that nothing is selected; Save() turns it into a null user.
            combo->setCurrentIndex(-1);
            // Returning true ends the handling here, so the combo box never gets the key itself.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TAdmDlgOsobaEdit::TAdmDlgOsobaEdit(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgOsobaEdit>()), m_transaction(new TacTransaction(this))
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Osoba"));
    setWindowTitle(QStringLiteral("Editace osoby"));
    SetHelpContext(8213);
    resize(400, 180);
    m_transaction->setObjectName(QStringLiteral("traOsoba"));
    // Readers take the last committed version of a row, and a lock conflict fails at once instead
    // of freezing the dialog while it waits.
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    AdmMarkRequired(m_ui->edPrijmeni);
    // The filter is a child of the combo box and is deleted with it, so no member has to hold it.
    m_ui->cbUzivatele->installEventFilter(new ClearKey(m_ui->cbUzivatele));
    // Loading is left to this hook, so the constructor itself touches no database.
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgOsobaEdit::~TAdmDlgOsobaEdit()
{
    // The transaction is a child of this form and still exists here; child objects are deleted
    // only later, by the QObject destructor.
    RollbackQuietly(m_transaction);
}

void TAdmDlgOsobaEdit::acFormAfterInit()
{
    try {
        m_new = AdmIsNew(Parameters());
        const QString internalError = AdmMessage(QStringLiteral("errors.InternalError"));
        const kis::Variant database = ParamValue(Parameters(), QStringLiteral("Database"));
        // A missing parameter and a reference that yields no database both end as null and stop
        // the load below.
        m_database = database.IsEmptyOrNull() ? nullptr : ReferencedObject<TacDatabase>(database.AsString());
        if (!m_database)
            throw EAdmDlgOsobaEdit(internalError);
        m_transaction->SetDefaultDatabase(m_database);
        m_transaction->StartTransaction();
        TacSelectProc reader(this);
        ReadProcRows(reader, m_transaction, QStringLiteral("P_SYS$UNUSED_USERS_READ"), {},
                     [this](const TacSelectProc& row) {
                         m_ui->cbUzivatele->addItem(
                             row.FieldByName(QStringLiteral("USER_NAME")).AsString().trimmed());
                     });
        if (!m_new) {
            const kis::Variant id = ParamValue(Parameters(), QStringLiteral("IDOsoby"));
            if (id.IsEmptyOrNull())
                throw EAdmDlgOsobaEdit(internalError);
            m_personID = id.AsInt();
            int rows = 0;
            ReadProcRows(reader, m_transaction, QStringLiteral("P_ADM_OSOBY_READ"),
                         {{QStringLiteral("AID"), m_personID}}, [&](const TacSelectProc& row) {
                             ++rows;
                             const kis::Variant user = row.FieldByName(QStringLiteral("USER_NAME")).Value();
                             if (!user.IsEmptyOrNull()) {
                                 // The person's own user goes on top of the choices read before,
                                 // so index 0 on the next line is that user.
                                 m_ui->cbUzivatele->insertItem(0, user.AsString().trimmed());
                                 m_ui->cbUzivatele->setCurrentIndex(0);
                             }
                             m_ui->edJmeno->setText(
                                 row.FieldByName(QStringLiteral("JMENO")).AsString().trimmed());
                             m_ui->edPrijmeni->setText(
                                 row.FieldByName(QStringLiteral("PRIJMENI")).AsString().trimmed());
                         });
            // The identifier must match exactly one row: with 0 rows the fields would stay blank,
            // with 2 they would hold whichever came last.
            if (rows != 1)
                throw EAdmDlgOsobaEdit(internalError);
        }
        // A combo box selects the first item added to an empty list, so without this a new person
        // would start with a user nobody chose.
        if (m_new)
            m_ui->cbUzivatele->setCurrentIndex(-1);
        // Ends the read, so no transaction stays open while the user types.
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgOsobaEdit::Save()
{
    const QString surname = m_ui->edPrijmeni->text().trimmed();
    // The text is trimmed before the test, so a surname of three spaces counts as empty.
    if (surname.isEmpty()) {
        Focus(m_ui->edPrijmeni);
        acWarningMessage(AdmMessage(QStringLiteral("errors.PersonFirstNameEmpty")));
        return false;
    }
    const QString firstName = m_ui->edJmeno->text().trimmed();
    const kis::Variant user = m_ui->cbUzivatele->currentIndex() < 0
                                  ? kis::Variant::Null()
                                  : kis::Variant(m_ui->cbUzivatele->currentText());
    // An empty first name is stored as null, not as an empty text.
    TacProcParams params{{QStringLiteral("APRIJMENI"), surname},
                         {QStringLiteral("AJMENO"), firstName.isEmpty() ? kis::Variant::Null() : firstName},
                         {QStringLiteral("AUSER_NAME"), user}};
    // Only the update takes the identifier, and it goes in front of the other parameters.
    if (!m_new)
        params.insert(params.begin(), {QStringLiteral("AID"), m_personID});
    try {
        // Clears what may be left on the shared transaction before the write.
        RollbackQuietly(m_transaction);
        ExecuteModelProc(this, m_transaction,
                         m_new ? QStringLiteral("P_ADM_OSOBY_INSERT") : QStringLiteral("P_ADM_OSOBY_UPDATE"),
                         params);
        return true;
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

void TAdmDlgOsobaEdit::actOKExecute()
{
    if (!Save())
        return;
    TrpsPropertiesForm::actOKExecute();
}

/*
 * Edits one link between a person and a firm, with its dates from and to, through stored
 * procedures. The constructor sets the statements, the identification and the required keys, and
 * leaves the choice lists closed. AfterInit then hides the side already given by the calling
 * editor and opens the lists.
 */
#include "glo_edit_KontaktyOsoby.h"

#include "ui_glo_edit_KontaktyOsoby.h"

#include "glo_u_contactlists.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/UpdateSql.h"

TGloEditKontaktyOsoby::TGloEditKontaktyOsoby(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditKontaktyOsoby>())
{
    SetHelpContext(8535);
    m_ui->setupUi(tsMain());
    setWindowTitle(QStringLiteral(" Přiřazení osob a kontaktů"));
    resize(500, 260);
    qMain()->SetSQL(QStringLiteral("SELECT * FROM P_GLO_OSOBY_FIRMY_READ(NULL)"));
    // Insert and update share this list, so both procedures must take the same five parameters in
    // the same order.
    const QString values = QStringLiteral("(:ID, :ID_FIRMY, :ID_OSOBY, :DATUM_OD, :DATUM_DO)");
    usMain()->InsertSQL = QStringLiteral("EXECUTE PROCEDURE P_GLO_OSOBY_FIRMY_INSERT") + values;
    usMain()->ModifySQL = QStringLiteral("EXECUTE PROCEDURE P_GLO_OSOBY_FIRMY_UPDATE") + values;
    usMain()->DeleteSQL = QStringLiteral("EXECUTE PROCEDURE P_GLO_OSOBY_FIRMY_DELETE(:OLD_ID)");
    usMain()->RefreshSQL = QStringLiteral("SELECT * FROM P_GLO_OSOBY_FIRMY_READ(:ID)");
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_OSOBY_FIRMY");
    properties.TableName = QStringLiteral("GLO_OSOBY_FIRMY");
    properties.AllowBooks = false;
    properties.AllowDocuments = false;
    properties.AllowNotations = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->lcFirma);
    // The identification joins firm and surname as "firm - surname". It stays as it was when
    // either field is missing from the data or when both are null.
    properties.OnGetIdentificationField = [this](QString& identification) {
        const kis::data::Field* firm = qMain()->FindField(QStringLiteral("NAZEV_FIRMY"));
        const kis::data::Field* surname = qMain()->FindField(QStringLiteral("PRIJMENI"));
        if (firm && surname && (!firm->IsNull() || !surname->IsNull()))
            identification = QStringLiteral("%1 - %2").arg(firm->AsString(), surname->AsString());
    };
    // Both keys are made required on each open, which also covers a side hidden in AfterInit,
    // where the user could not fill it in.
    qMain()->AfterOpen = [](kis::data::DataSet& dataSet) {
        for (const char* name : {"ID_FIRMY", "ID_OSOBY"})
            if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
                field->SetRequired(true);
    };
    // The lists receive the form's controls, so this has to come after setupUi has created them.
    m_lists = new TGloContactLists(*this, *m_ui);
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

TGloEditKontaktyOsoby::~TGloEditKontaktyOsoby() = default;

void TGloEditKontaktyOsoby::AfterInit()
{
    // The side the calling editor stands for is filled from its key.
    if (CallClassName().compare(QLatin1String("TGloEditFirmy"), Qt::CaseInsensitive) == 0) {
        // A caller other than these two editors matches neither branch and leaves both choices
        // visible.
        m_ui->lblFirma->hide();
        m_ui->lcFirma->hide();
    } else if (CallClassName().compare(QLatin1String("TGloEditOsoby"), Qt::CaseInsensitive) == 0) {
        m_ui->lblOsoba->hide();
        m_ui->lcOsoba->hide();
    }
    const TacSQLWaitCursor cursor;
    try {
        m_lists->Open();
    } catch (const std::exception& error) {
        // Without its lists the form is of no use, so the error is shown and the form is marked
        // for closing.
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
    }
}

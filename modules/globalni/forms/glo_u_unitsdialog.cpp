/*
 * Gives the unit dialogs a common way to run stored procedures in one transaction, plus helpers
 * for the template combo and the OK action. A dialog passes its steps to Run, the steps call
 * Execute on the same work object, and Run commits once they all return or rolls back when one
 * throws. GloFillTemplates borrows that same transaction for its query and ends it, so it should
 * not be called from within the steps of Run.
 */
#include "glo_u_unitsdialog.h"

#include "glo_UnitRegisters.h"

#include "repository/forms/rps_DialogForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>

// The transaction is handed the form at creation and the destructor here does not delete it, so
// the work object must not be used after its form is gone.
TGloUnitsWork::TGloUnitsWork(TrpsForm& form) : m_form(form), m_transaction(new TacTransaction(&form))
{
    m_transaction->setObjectName(QStringLiteral("traUnits"));
    m_transaction->SetDatabaseName(TDatabaseNames::base);
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed")});
    if (AppCentre)
        m_transaction->SetDefaultDatabase(AppCentre->BaseDatabase());
}

TGloUnitsWork::~TGloUnitsWork() = default;

bool TGloUnitsWork::Run(const QString& failureText, const std::function<void()>& steps)
{
    const TacHourGlassCursor cursor;
    TacDatabase* database = m_transaction->DefaultDatabase();
    if (!database || !database->Connected()) {
        acErrorMessage(m_form.GetMessage(QStringLiteral("messages.errors.cannot_open_data")));
        return false;
    }
    try {
        // A transaction that is already open is joined, and the commit or rollback below then ends
        // it together with the earlier work.
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        steps();
        m_transaction->Commit();
        return true;
    } catch (const std::exception& error) {
        // StartTransaction itself may be what threw, so there is not necessarily anything to roll
        // back.
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        acShowDatabaseException(error, failureText, &m_form);
        return false;
    }
}

// Catches nothing itself: an error must leave the step so that Run can roll back. Parameters named
// A and B for procedure P give "execute procedure P(:A, :B)", and the same names are then used for
// binding.
void TGloUnitsWork::Execute(const QString& procedure,
                            std::initializer_list<std::pair<const char*, kis::Variant>> params)
{
    QStringList names;
    for (const auto& [name, value] : params)
        names << u':' + QLatin1String(name);
    TacSQL statement;
    statement.SetDatabase(m_transaction->DefaultDatabase());
    statement.SetTransaction(m_transaction);
    statement.SetSQL(
        QStringLiteral("execute procedure %1(%2)").arg(procedure, names.join(QStringLiteral(", "))));
    statement.Prepare();
    for (const auto& [name, value] : params)
        statement.SetParam(QLatin1String(name), value);
    statement.ExecQuery();
    statement.Close();
}

void GloFillTemplates(TrpsDialogForm& dialog, TGloUnitsWork& work, QComboBox& combo)
{
    const TacSQLWaitCursor cursor;
    combo.clear();
    TacTransaction& transaction = work.Transaction();
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        TacSQL templates;
        templates.SetDatabase(transaction.DefaultDatabase());
        templates.SetTransaction(&transaction);
        templates.SetSQL(QStringLiteral("SELECT ID, NAZEV FROM P_GLO_SABLONY_UTVARU_R(NULL)"));
        for (templates.ExecQuery(); !templates.Eof(); templates.Next())
            combo.addItem(templates.FieldByName(QStringLiteral("NAZEV")).AsString(),
                          templates.FieldByName(QStringLiteral("ID")).AsInt());
        templates.Close();
        transaction.Commit();
    } catch (const std::exception& error) {
        if (transaction.InTransaction())
            transaction.Rollback();
        GloCannotOpenData(dialog, error);
    }
    // Qt makes the first item added to an empty combo current, so the selection has to be cleared
    // after the filling, not before it.
    combo.setCurrentIndex(-1);
}

int GloChosenTemplate(const QComboBox& combo)
{
    return combo.currentIndex() >= 0 ? combo.currentData().toInt() : -1;
}

// Stricter than GloChosenTemplate: a selected template with an empty name has an ID there but does
// not count as chosen here.
bool GloTemplateChosen(const QComboBox& combo)
{
    return combo.currentIndex() >= 0 && !combo.currentText().isEmpty();
}

QAction* GloDialogOkAction(TrpsDialogForm& dialog, const std::function<void()>& execute)
{
    // The dialog is both parent of the action and context of the connection, so neither outlives
    // it.
    auto* ok = new QAction(QStringLiteral("&OK"), &dialog);
    ok->setObjectName(QStringLiteral("actOk"));
    QObject::connect(ok, &QAction::triggered, &dialog, execute);
    dialog.Button2()->setText(QStringLiteral("Sto&rno"));
    return ok;
}

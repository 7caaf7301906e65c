/*
 * Turns a grid form into one of the telephony lists. TelSetUpList fills the window, data set, grid
 * and properties from one TTelList and ends by installing the hook of TelReadAllRecords, which
 * runs before the data opens. Filter values reach the list's procedure as parameters, and the hook
 * nulls the inputs that nobody set. Report actions have to be made by TelAddReports first, since
 * TelBuildPrintMenu works on the vector it returns. Nothing is stored here: the hooks and actions
 * live with the form.
 */
#include "tel_u_list.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/forms/rps_BarManager.h"
#include "repository/lists/rps_GridForm.h"

#include "telefony/import/tel_u_calculatethread.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_ExtendedActions.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/Params.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QMenu>

kis::ui::GridColumn TelColumn(const QString& field, const QString& caption, int width, bool visible,
                              const QString& displayFormat)
{
    kis::ui::GridColumn column(field, caption, width);
    column.Visible = visible;
    column.DisplayFormat = displayFormat;
    return column;
}

kis::ui::GridColumn TelCheckColumn(const QString& field, const QString& caption, int width, bool visible)
{
    kis::ui::GridColumn column = TelColumn(field, caption, width, visible);
    column.CheckBox = true;
    return column;
}

// Meant to run once per form, because the security tag and the sort fields are added to their
// collections rather than replacing what is there.
void TelSetUpList(TrpsGridForm& form, const TTelList& list)
{
    form.setWindowTitle(list.Caption);
    form.SetHelpContext(list.HelpContext);
    form.SecurityTags().SecurityTags().Add().SecurityTag = list.SecurityTag;
    form.spSeznam()->SetStoredProcName(list.Procedure);
    form.Grid()->SetColumns(list.Columns);
    TrpsGridProperties& properties = *form.GridProperties();
    properties.TableName = list.TableName;
    properties.EditClassName = list.EditClassName;
    properties.DeleteProcedure = list.DeleteProcedure;
    for (const QString& field : list.Sorting)
        properties.Sorting().Add().FieldName = field;
    TelReadAllRecords(form);
}

void TelReadAllRecords(TrpsGridForm& form)
{
    // This assignment replaces a handler set earlier. The lambda keeps a reference to the form, so
    // the form must exist whenever the hook can run.
    form.GridProperties()->BeforeOpenData = [&form](kis::data::DataSet& dataSet) {
        // The handler receives the data set being opened; one other than the main list's keeps its
        // parameters untouched.
        if (&dataSet != form.spSeznam())
            return;
        // Asking for a parameter prepares the statement, which makes its parameters.
        form.FindCurrentDatasetParam(QStringLiteral("AID"));
        // Inputs already assigned keep their value. With three inputs and a filter set on one,
        // that one stays and the other two become null.
        for (int i = 0; i < form.spSeznam()->Params().Count(); ++i)
            if (kis::data::Param& parameter = form.spSeznam()->Params()[i]; !parameter.IsAssigned())
                parameter.Clear();
    };
}

// The form is the parent of each action and so deletes it; the returned pointers, in the order of
// the reports, must not be used after the form is gone.
std::vector<QAction*> TelAddReports(TrpsGridForm& form, const std::vector<TTelReport>& reports)
{
    std::vector<QAction*> actions;
    for (const TTelReport& report : reports) {
        auto* action = new TReportExecuteAction(&form);
        action->setObjectName(QLatin1String(report.Name));
        action->setText(report.Caption);
        action->setProperty("category", QStringLiteral("Tisk"));
        // Kept as a dynamic property so that TelBuildPrintMenu can read it back from a plain
        // QAction.
        action->setProperty("beginGroup", report.BeginGroup);
        action->SetReportPath(report.ReportPath);
        form.addAction(action);
        actions.push_back(action);
    }
    return actions;
}

void TelBuildPrintMenu(TrpsMenuForm& form, const std::vector<QAction*>& reports)
{
    for (QAction* report : reports)
        form.CreateMenuItem(report, QStringLiteral("siTisk"), -1, report->property("beginGroup").toBool());
}

void TelBuildFunctionsMenu(TrpsMenuForm& form, const std::vector<QAction*>& actions)
{
    // Without a bar manager popup stays null, and the actions then go into "siFunkce" only.
    QMenu* popup =
        form.BarManager() ? form.BarManager()->FindSubItem(QStringLiteral("siPopupFunctions")) : nullptr;
    // Counts up so that the actions keep their order: three of them get positions 0, 1 and 2.
    int position = 0;
    for (QAction* action : actions) {
        form.CreateMenuItem(action, QStringLiteral("siFunkce"), position++, false);
        if (popup)
            form.LinkPopupMenuItem(action, popup, -1, false);
    }
}

void TelBuildFunctionsToolbar(TrpsMenuForm& form, const std::vector<QAction*>& actions)
{
    // The caption's ampersand marks an access key and has no place in a tool bar's name:
    // "&Functions" would give "Functions".
    const QString bar = form.GetCaption(QStringLiteral("functions")).remove(u'&');
    for (QAction* action : actions)
        form.CreateToolBarButton(action, bar, -1, false);
}

// BeginGroup is left out of each entry, so it stays false and none of these reports starts a new
// group in the print menu.
std::vector<TTelReport> TelPaymentReports()
{
    return {{"actDetailniRozpisPlatebDleTelefonu",
             QStringLiteral("Detailní rozpis plateb dle telefonních čísel"),
             QStringLiteral("TELEFONY.DETAILNIROZPISPLATEBDLETELEFONU")},
            {"actDetailniSeznamPlateb", QStringLiteral("Detailní seznam plateb"),
             QStringLiteral("TELEFONY.DETAILNISEZNAMPLATEB")},
            {"actPrehledPlateb", QStringLiteral("Přehled plateb zaměstnance"),
             QStringLiteral("TELEFONY.PREHLEDPLATEB")},
            {"actSeznamPlatcuAPlateb", QStringLiteral("Seznam plátců a plateb"),
             QStringLiteral("TELEFONY.SEZNAMPLATCUAPLATEB")}};
}

void TelOfferRecalculation(TrpsGridForm& form)
{
    // Without a transaction and its database there is nothing to ask, so the offer is silently
    // skipped.
    TacTransaction* transaction = form.Transaction();
    if (!transaction || !transaction->DefaultDatabase())
        return;
    try {
        // NabizetPrepocet starts the list's transaction when it is not active yet and leaves it
        // running.
        if (telefony::NabizetPrepocet(*transaction->DefaultDatabase(), *transaction))
            acShowMessage(form.GetMessage(
                QStringLiteral("messages.modules.telefony.warnings.changes_detect_please_run_calcul")));
    } catch (const std::exception& error) {
        // The error ends here, so a failed check is shown but does not stop the caller.
        acShowDatabaseException(error, QString(), &form);
    }
}

void TelSetListParams(TrpsGridForm& form, const std::vector<TTelListParam>& values)
{
    for (const auto& [name, value] : values)
        try {
            // A null pointer means that the current procedure has no such input; the value is then
            // skipped without a message.
            if (kis::data::Param* parameter = form.FindCurrentDatasetParam(QLatin1String(name)))
                parameter->SetValue(value);
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), &form);
        }
}

// A chosen day is passed as its first moment, so 5 March becomes 5 March 00:00. An upper bound
// gets the same midnight, not the end of the day.
kis::Variant TelDateParam(const kis::ui::DateEdit& edit)
{
    return edit.isNull() ? kis::Variant::Null() : kis::Variant(edit.date().startOfDay());
}

void TelEmphasizeRows(TrpsGridForm& form, const QString& field, std::function<bool(const QVariant&)> test)
{
    kis::ui::Grid* grid = form.Grid();
    // The view keeps this lambda, so the captured grid has to live as long as the view can call
    // it.
    form.GridTV()->SetRowEmphasis(
        [grid, field, test = std::move(test)](const QModelIndex& index) {
            // Row and column are looked up at each call, so the result follows the grid's current
            // state. A negative value means no source row or no such field; the test is then not
            // called and the row keeps its normal look.
            const int row = grid->SourceRowOf(index);
            const int column = grid->ColumnOfField(field);
            return row >= 0 && column >= 0 && test(grid->CellValue(row, column));
        },
        QColor(0xFF, 0xF0, 0xC0), QColor(0x60, 0x30, 0x00), QColor(0xFF, 0xE0, 0x80));
}

#pragma once

#include "core/Variant.h"
#include "ui/GridColumn.h"

#include <QString>
#include <QVariant>

#include <functional>

#include <vector>

class QAction;

namespace kis::ui {
class DateEdit;
}
class TrpsGridForm;
class TrpsMenuForm;

// What sets up one of the module's lists: its window, its procedure and the register it shows.
struct TTelList
{
    QString Caption;
    int HelpContext = 0;
    QString SecurityTag;
    // The selectable procedure the list reads; every input is left null (all records).
    QString Procedure;
    QString TableName;
    QString EditClassName;
    // The delete procedure the editor calls too; empty where the list deletes nothing.
    QString DeleteProcedure;
    std::vector<kis::ui::GridColumn> Columns;
    QStringList Sorting;
};

// A column of a list: field, caption, width; hidden ones are offered in the column chooser.
kis::ui::GridColumn TelColumn(const QString& field, const QString& caption, int width, bool visible = true,
                              const QString& displayFormat = {});
// The same shown as a check box (1 ticked).
kis::ui::GridColumn TelCheckColumn(const QString& field, const QString& caption, int width,
                                   bool visible = true);

// Captions, help, security tag, procedure, columns and the list's properties.
void TelSetUpList(TrpsGridForm& form, const TTelList& list);
// The list reads every record: an input of its procedure that the window sets nothing to is null.
void TelReadAllRecords(TrpsGridForm& form);

// A report the list's print menu runs by its path; it asks its parameters in its own frame.
struct TTelReport
{
    const char* Name;
    QString Caption;
    QString ReportPath;
    bool BeginGroup = false;
};

// The report actions of the list (category "Tisk"); BuildPrintMenu puts them into "siTisk".
std::vector<QAction*> TelAddReports(TrpsGridForm& form, const std::vector<TTelReport>& reports);
void TelBuildPrintMenu(TrpsMenuForm& form, const std::vector<QAction*>& reports);

// Function actions into "siFunkce", the pop-up "siPopupFunctions" and the functions tool bar.
void TelBuildFunctionsMenu(TrpsMenuForm& form, const std::vector<QAction*>& actions);
void TelBuildFunctionsToolbar(TrpsMenuForm& form, const std::vector<QAction*>& actions);

// The four payment reports that the payers' and the payments' lists print.
std::vector<TTelReport> TelPaymentReports();

// Tells the user when a recalculation of calls is due (asked in the list's transaction).
void TelOfferRecalculation(TrpsGridForm& form);

// An input of the list's procedure and the value a filter control gives it.
using TTelListParam = std::pair<const char*, kis::Variant>;
// Sets each input the list's procedure has; an error on one is shown and the others are still set.
void TelSetListParams(TrpsGridForm& form, const std::vector<TTelListParam>& values);
// A date filter as a procedure's input: null when empty (no bound).
kis::Variant TelDateParam(const kis::ui::DateEdit& edit);

// Paints the list's data rows whose field `field` the test picks in the module's colours of a row
// that wants attention.
void TelEmphasizeRows(TrpsGridForm& form, const QString& field, std::function<bool(const QVariant&)> test);

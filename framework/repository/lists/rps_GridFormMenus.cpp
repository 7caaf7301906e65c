// The list window's menus, tool bars, context menu, view options, copying, exports and printing.
#include "rps_GridForm.h"
#include "rps_GridFormSupport.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_Utils.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "repository/controls/rps_SystemCombos.h"

#include "data/DataSet.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Turns a menu caption into plain text by dropping the mnemonic marks, as in "&Tisk" to "Tisk".
// Every ampersand goes, so a doubled one would not survive as a literal character either.
QString PlainCaption(QString text)
{
    return text.remove(u'&');
}

} // namespace

// Works in three steps: it creates the actions, puts the alternatives into exclusive groups and
// connects each action to the grid. BuildMenu, BuildPopupMenu and BuildToolbars place these same
// action objects, so they must run afterwards. The actions keep no settings of their own;
// UpdateViewActions copies the grid's state back into their check marks.
void TrpsGridForm::CreateViewActions()
{
    const QString view = csCategoryView;
    const QString grid = csCategoryGrid;
    const QString editing = csCategoryEditing;
    // The trailing true is given to exactly those actions whose check mark UpdateViewActions sets.
    // A new switch needs both: the flag here and a line there.
    actGroupPanel = NewGridAction(this, "actGroupPanel", QStringLiteral("&Seskupovací panel"),
                                  QStringLiteral("Seskupovací panel"), view, -1, {}, true);
    actColumnFilters = NewGridAction(this, "actColumnFilters", QStringLiteral("&Filtry sloupců"),
                                     QStringLiteral("Filtry sloupců"), view, -1, {}, true);
    actFooter = NewGridAction(this, "actFooter", QStringLiteral("&Sumarizační panel"),
                              QStringLiteral("Sumarizační panel"), view, -1, {}, true);
    actPSNever = NewGridAction(this, "actPSNever", QStringLiteral("U žádných"), {}, view, -1, {}, true);
    actPSAlways = NewGridAction(this, "actPSAlways", QStringLiteral("U všech"), {}, view, -1, {}, true);
    actPSEpanded =
        NewGridAction(this, "actPSEpanded", QStringLiteral("U rozbalených"), {}, view, -1, {}, true);
    actSumarizationAll = NewGridAction(this, "actSumarizationAll", QStringLiteral("Pro všechny řádky"), {},
                                       view, -1, {}, true);
    actSumarizationSelected = NewGridAction(this, "actSumarizationSelected",
                                            QStringLiteral("Pro označené řádky"), {}, view, -1, {}, true);
    actAutoColumnWidth = NewGridAction(this, "actAutoColumnWidth",
                                       QStringLiteral("Automatická šířka sloupců"), {}, view, -1, {}, true);
    acFilterRow =
        NewGridAction(this, "acFilterRow", QStringLiteral("Filtrační řádek"), {}, view, -1, {}, true);
    actFilterPanel =
        NewGridAction(this, "actFilterPanel", QStringLiteral("Filtrační panel"), {}, view, -1, {}, true);
    // A plain command without a check mark: it opens the column chooser and has no state to show.
    actManageColumns =
        NewGridAction(this, "actManageColumns", QStringLiteral("Výběr sloupců..."),
                      QStringLiteral("Výběr sloupců"), view, -1, QKeySequence(Qt::CTRL | Qt::Key_F2));
    actIncSearch = NewGridAction(this, "actIncSearch", QStringLiteral("Hledat"), {}, view, 47,
                                 QKeySequence(Qt::CTRL | Qt::Key_F), true);
    actIncSearch->setProperty("tag", 10);
    actDtgByDateAndTime = NewGridAction(this, "actDtgByDateAndTime", QStringLiteral("Podle data a času"), {},
                                        view, -1, {}, true);
    actDtgRelativeToToday = NewGridAction(this, "actDtgRelativeToToday",
                                          QStringLiteral("Relativně k dnešnímu dni"), {}, view, -1, {}, true);
    actDtgRelativeToToday->setToolTip(QString());
    actDtgByHour = NewGridAction(this, "actDtgByHour", QStringLiteral("Podle hodin"), {}, view, -1, {}, true);
    actDtgByDate = NewGridAction(this, "actDtgByDate", QStringLiteral("Podle dnů"), {}, view, -1, {}, true);
    actDtgByMonth =
        NewGridAction(this, "actDtgByMonth", QStringLiteral("Podle měsíců"), {}, view, -1, {}, true);
    actDtgByYear = NewGridAction(this, "actDtgByYear", QStringLiteral("Podle roků"), {}, view, -1, {}, true);
    actSelectAll = NewGridAction(this, "actSelectAll", QStringLiteral("Označit všechny"), {}, grid, -1,
                                 QKeySequence(Qt::CTRL | Qt::Key_A));
    actUnSelcect = NewGridAction(this, "actUnSelcect", QStringLiteral("Odznačit všechny"), {}, grid, -1,
                                 QKeySequence(Qt::CTRL | Qt::Key_Q));
    // KeypadModifier ties this shortcut, and the one for collapsing below, to the plus and minus
    // keys of the numeric keypad.
    actExpandGroups = NewGridAction(this, "actExpandGroups", QStringLiteral("&Rozbal skupiny"),
                                    QStringLiteral("Rozbal skupiny"), grid, -1,
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Plus));
    actContactGroups = NewGridAction(this, "actContactGroups", QStringLiteral("&Sbal skupiny"),
                                     QStringLiteral("Sbal skupiny"), grid, -1,
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Minus));
    actCopyCellValue = NewGridAction(this, "actCopyCellValue", QStringLiteral("Kopírovat do schránky"), {},
                                     editing, 23, QKeySequence(Qt::CTRL | Qt::Key_C));
    actCopySelectedData = NewGridAction(this, "actCopySelectedData",
                                        QStringLiteral("Vybrané řádky kopírovat do schránky"), {}, editing);
    actCopyAllData = NewGridAction(this, "actCopyAllData",
                                   QStringLiteral("Všechny řádky kopírovat do schránky"), {}, editing);
    actPrint = NewGridAction(this, "actPrint", QStringLiteral("&Tisk..."), QStringLiteral("Tisk"), editing, 5,
                             QKeySequence(Qt::CTRL | Qt::Key_T));
    actPrintPreview = NewGridAction(this, "actPrintPreview", QStringLiteral("&Náhled tisku..."),
                                    QStringLiteral("Náhled tisku"), editing, 6,
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    actPrintOptions = NewGridAction(this, "actPrintOptions", QStringLiteral("Vzhled stránky..."),
                                    QStringLiteral("Vzhled stránky"), editing, 8);
    actExportToTXT = NewGridAction(this, "actExportToTXT", QStringLiteral("Export do Txt..."),
                                   QStringLiteral("Export do Txt"), editing, 10);
    actExportToHTML = NewGridAction(this, "actExportToHTML", QStringLiteral("Export do Html..."),
                                    QStringLiteral("Export do Html"), editing, 12);
    actExportToXLS = NewGridAction(this, "actExportToXLS", QStringLiteral("Export do Xls..."),
                                   QStringLiteral("Export do Xls"), editing, 11);
    actExportToXML = NewGridAction(this, "actExportToXML", QStringLiteral("Export do Xml..."),
                                   QStringLiteral("Export do Xml"), editing, 13);
    actOptions = NewGridAction(this, "actOptions", QStringLiteral("&Nastavení..."),
                               QStringLiteral("Nastavení"), csCategoryConfiguration, 73);

    // A QActionGroup is exclusive by default, so checking one mode unchecks its siblings. Each set
    // of alternatives needs its own group; in a shared one, choosing a date grouping would clear
    // the footer mode.
    auto* footers = new QActionGroup(this);
    for (QAction* mode : {actPSNever, actPSAlways, actPSEpanded})
        footers->addAction(mode);
    auto* sums = new QActionGroup(this);
    for (QAction* mode : {actSumarizationAll, actSumarizationSelected})
        sums->addAction(mode);
    auto* dates = new QActionGroup(this);
    for (QAction* mode : {actDtgByDateAndTime, actDtgRelativeToToday, actDtgByHour, actDtgByDate,
                          actDtgByMonth, actDtgByYear})
        dates->addAction(mode);

    // The handlers listen to triggered, which a user's click emits but setChecked does not.
    // UpdateViewActions can therefore refresh the check marks without calling the grid's setters
    // again. With toggled, every refresh would write back into the grid.
    connect(actGroupPanel, &QAction::triggered, this, [this](bool on) { m_grid->SetGroupByBoxVisible(on); });
    connect(actColumnFilters, &QAction::triggered, this,
            [this](bool on) { m_grid->SetColumnFilterButtons(on); });
    connect(actFooter, &QAction::triggered, this, [this](bool on) { m_grid->SetFooterVisible(on); });
    connect(acFilterRow, &QAction::triggered, this, [this](bool on) { m_grid->SetFilterRowVisible(on); });
    connect(actAutoColumnWidth, &QAction::triggered, this,
            [this](bool on) { m_grid->SetColumnAutoWidth(on); });
    // Unchecking does not hide the panel for good but returns it to WhenNotEmpty. The check mark
    // therefore stands for Always alone, and UpdateViewActions compares with that mode.
    connect(actFilterPanel, &QAction::triggered, this, [this](bool on) {
        m_grid->SetFilterPanelMode(on ? kis::ui::FilterPanelMode::Always
                                      : kis::ui::FilterPanelMode::WhenNotEmpty);
    });
    const std::pair<QAction*, kis::ui::GroupFooterMode> footerModes[] = {
        {actPSNever, kis::ui::GroupFooterMode::Never},
        {actPSAlways, kis::ui::GroupFooterMode::Always},
        {actPSEpanded, kis::ui::GroupFooterMode::WhenExpanded}};
    // The init capture copies the mode into each handler. The copy is needed because the array is
    // local and gone when the user clicks, and because a structured binding cannot be captured by
    // its bare name before C++20.
    for (const auto& [action, mode] : footerModes)
        connect(action, &QAction::triggered, this, [this, mode = mode] { m_grid->SetGroupFooterMode(mode); });
    connect(actSumarizationAll, &QAction::triggered, this, [this] { m_grid->SetSummarySelectedOnly(false); });
    connect(actSumarizationSelected, &QAction::triggered, this,
            [this] { m_grid->SetSummarySelectedOnly(true); });
    // One entry for each action in the dates group. UpdateViewActions holds the reverse mapping,
    // from the grid's mode to the check mark, so a new grouping has to be added in both places as
    // well as in the group.
    const std::pair<QAction*, kis::ui::DateGrouping> dateModes[] = {
        {actDtgByDateAndTime, kis::ui::DateGrouping::DateAndTime},
        {actDtgRelativeToToday, kis::ui::DateGrouping::RelativeToToday},
        {actDtgByHour, kis::ui::DateGrouping::ByHour},
        {actDtgByDate, kis::ui::DateGrouping::ByDate},
        {actDtgByMonth, kis::ui::DateGrouping::ByMonth},
        {actDtgByYear, kis::ui::DateGrouping::ByYear}};
    for (const auto& [action, mode] : dateModes)
        connect(action, &QAction::triggered, this, [this, mode = mode] { m_grid->SetDateGrouping(mode); });
    connect(actManageColumns, &QAction::triggered, this, [this] { m_grid->ShowColumnChooser(); });
    connect(actIncSearch, &QAction::triggered, this, [this](bool on) { SetIncSearch(on); });
    // The remaining rows are fetched first, since the grid can select only what it has loaded.
    // Copying all rows, printing and the print preview do the same for the same reason.
    connect(actSelectAll, &QAction::triggered, this, [this] {
        FetchAllRows();
        m_grid->SelectAll();
    });
    connect(actUnSelcect, &QAction::triggered, this, [this] { m_grid->ClearSelection(); });
    // The wait cursor is a local object and lasts until the handler returns, so it covers the
    // whole expansion.
    connect(actExpandGroups, &QAction::triggered, this, [this] {
        const TacHourGlassCursor cursor;
        m_grid->ExpandAll();
    });
    connect(actContactGroups, &QAction::triggered, this, [this] {
        const TacHourGlassCursor cursor;
        m_grid->CollapseAll();
    });
    connect(actCopyCellValue, &QAction::triggered, this, [this] { m_grid->CopyCellValue(); });
    // Copies only the selected rows and so does without fetching the others. Both row copies use
    // m_copyFieldNames and thus put the same fields on the clipboard.
    connect(actCopySelectedData, &QAction::triggered, this,
            [this] { m_grid->CopyRows(kis::ui::RowScope::Selected, m_copyFieldNames); });
    connect(actCopyAllData, &QAction::triggered, this, [this] {
        FetchAllRows();
        m_grid->CopyRows(kis::ui::RowScope::All, m_copyFieldNames);
    });
    connect(actPrint, &QAction::triggered, this, [this] {
        FetchAllRows();
        m_grid->Print(GetFormCaption());
    });
    connect(actPrintPreview, &QAction::triggered, this, [this] {
        FetchAllRows();
        m_grid->PrintPreview(GetFormCaption());
    });
    connect(actPrintOptions, &QAction::triggered, this, [this] { m_grid->PageSetup(); });
    connect(actExportToTXT, &QAction::triggered, this, [this] { ExportAction(ExportKind::Text); });
    connect(actExportToHTML, &QAction::triggered, this, [this] { ExportAction(ExportKind::Html); });
    connect(actExportToXLS, &QAction::triggered, this, [this] { ExportAction(ExportKind::Xls); });
    connect(actExportToXML, &QAction::triggered, this, [this] { ExportAction(ExportKind::Xml); });
    // The order matters: the class name is set first, and a refusal ends the handler; then come
    // the calling form and its parameters, and only then is the dialog shown. The result can
    // arrive by two routes, the OnCloseModal callback and the return value, and both lead to
    // OnCloseModalConfiguration. A return value of 0 is not passed on.
    connect(actOptions, &QAction::triggered, this, [this] {
        TrpsClassCreator& creator = ClassCreator();
        if (!creator.SetClassName(m_gridProperties->ConfigurationClassName, false))
            return;
        creator.SetCallForm(this);
        FillConfigurationParams();
        creator.OnCloseModal = [this](int result, TVarList& parameters, TVarList& internal) {
            OnCloseModalConfiguration(result, parameters, internal);
        };
        const int result = creator.CreateClassAndShowModal();
        if (result != 0)
            OnCloseModalConfiguration(result, creator.Parameters(), creator.InternalParameters());
    });
}

// Tells the configuration dialog which window opened it. The values go into the class creator's
// internal parameters, so this must run after SetClassName and before the dialog is shown.
// metaObject() is virtual, so a derived list window that declares Q_OBJECT reports its own class
// name and not this one.
void TrpsGridForm::FillConfigurationParams()
{
    TVarList& internal = ClassCreator().InternalParameters();
    internal.PutValue(QLatin1String(csCallFormClassName), QString::fromLatin1(metaObject()->className()));
    internal.PutValue(QLatin1String(csCallFormCaption), GetFormCaption());
}

// Only a dialog closed with OK leads to a reload, and only while the user settings exist and are
// active; otherwise the list keeps its present options. The two parameter lists are not used.
void TrpsGridForm::OnCloseModalConfiguration(int modalResult, TVarList&, TVarList&)
{
    if (modalResult != mrOk || !UserSettings() || !UserSettings()->Active())
        return;
    // The dialog saved the options through its own store: read them again from the database.
    UserSettings()->Refresh();
    LoadConfigurationOptions();
}

// Copies the state of the grid into the actions, never the other way round. The check marks come
// from the grid's own getters, except for incremental search, which this form remembers in
// m_incSearch. The enabled states combine the open data, the rows, the focus and the selection.
void TrpsGridForm::UpdateViewActions()
{
    const bool open = DataOpen();
    // The row count is read only when the data are open; for closed data this is false, and the
    // actions that depend on it are disabled.
    const bool rows = open && m_grid->RecordCount() > 0;
    actGroupPanel->setChecked(m_grid->GroupByBoxVisible());
    actColumnFilters->setChecked(m_grid->ColumnFilterButtons());
    actFooter->setChecked(m_grid->FooterVisible());
    acFilterRow->setChecked(m_grid->FilterRowVisible());
    actAutoColumnWidth->setChecked(m_grid->ColumnAutoWidth());
    actFilterPanel->setChecked(m_grid->FilterPanel() == kis::ui::FilterPanelMode::Always);
    actPSNever->setChecked(m_grid->GroupFooter() == kis::ui::GroupFooterMode::Never);
    actPSAlways->setChecked(m_grid->GroupFooter() == kis::ui::GroupFooterMode::Always);
    actPSEpanded->setChecked(m_grid->GroupFooter() == kis::ui::GroupFooterMode::WhenExpanded);
    // Both marks come from the same flag, so exactly one of the pair is checked.
    actSumarizationSelected->setChecked(m_grid->SummarySelectedOnly());
    actSumarizationAll->setChecked(!m_grid->SummarySelectedOnly());
    const kis::ui::DateGrouping dateGrouping = m_grid->DateGroupingMode();
    actDtgByDateAndTime->setChecked(dateGrouping == kis::ui::DateGrouping::DateAndTime);
    actDtgRelativeToToday->setChecked(dateGrouping == kis::ui::DateGrouping::RelativeToToday);
    actDtgByHour->setChecked(dateGrouping == kis::ui::DateGrouping::ByHour);
    actDtgByDate->setChecked(dateGrouping == kis::ui::DateGrouping::ByDate);
    actDtgByMonth->setChecked(dateGrouping == kis::ui::DateGrouping::ByMonth);
    actDtgByYear->setChecked(dateGrouping == kis::ui::DateGrouping::ByYear);
    // Stays enabled until every row the grid counts is selected: with 199 of 200 selected it can
    // still be used, with 200 of 200 it cannot.
    actSelectAll->setEnabled(open && m_recordCount > 0 && m_grid->SelectedCount() < m_grid->RecordCount());
    actUnSelcect->setEnabled(open && m_grid->SelectedCount() > 0);
    // Both group commands need grouping and rows, and each needs something left to do. With some
    // groups open and others closed, both are enabled.
    actExpandGroups->setEnabled(GetGrouped() && rows && m_grid->AnyGroupCollapsed());
    actContactGroups->setEnabled(GetGrouped() && rows && m_grid->AnyGroupExpanded());
    // A single cell needs a focused row, while the row copies and the exports below need only some
    // rows in the grid.
    actCopyCellValue->setEnabled(rows && FocusedRow() >= 0);
    actCopySelectedData->setEnabled(rows);
    actCopyAllData->setEnabled(rows);
    for (QAction* exportAction : {actExportToTXT, actExportToHTML, actExportToXLS, actExportToXML})
        exportAction->setEnabled(rows);
    // The search needs a focused column as well as open data. The check mark on the next line
    // follows m_incSearch, whether or not the action is enabled.
    actIncSearch->setEnabled(GetWorkWithGrid() && open && m_grid->FocusedColumn() >= 0);
    actIncSearch->setChecked(m_incSearch);
}

// ---- menus and bars ----

void TrpsGridForm::BuildMenu()
{
    // The base class builds its menus first and this method adds the list's own to them. The items
    // of the view menu below go under "siZobrazeni", which is used here without being created
    // here.
    TrpsMenuForm::BuildMenu();
    const TrpsGridProperties& properties = *m_gridProperties;
    const QString editing = QStringLiteral("siEditace");
    CreateMainMenuSubItem(GetCaption(QStringLiteral("editing")), GetCategory(QStringLiteral("editing")),
                          editing, 0, false);
    // Only the empty menu is created; this method puts no items into "siFunkce".
    if (properties.AllowFunction)
        CreateMainMenuSubItem(GetCaption(QStringLiteral("functions")),
                              GetCategory(QStringLiteral("functions")), QStringLiteral("siFunkce"), 2, false);
    // Printing comes after the functions menu when there is one, at position 3, and otherwise
    // takes its place at 2.
    if (properties.AllowPrint)
        CreateMainMenuSubItem(GetCaption(QStringLiteral("print")), GetCategory(QStringLiteral("print")),
                              QStringLiteral("siTisk"), properties.AllowFunction ? 3 : 2, false);
    // The menu appears only when a configuration class is named, since the handler of actOptions
    // passes that name to the class creator.
    if (properties.AllowConfiguration && !properties.ConfigurationClassName.isEmpty()) {
        // Counts the optional menus in front of this one: with functions and printing the position
        // is 4, with one of them 3, with neither 2.
        const int position = 2 + (properties.AllowFunction ? 1 : 0) + (properties.AllowPrint ? 1 : 0);
        CreateMainMenuSubItem(GetCaption(QStringLiteral("configuration")),
                              GetCategory(QStringLiteral("configuration")), QStringLiteral("siKonfigurace"),
                              position, false);
        CreateMenuItem(actOptions, QStringLiteral("siKonfigurace"), -1, false);
    }
    // The flag beside each action marks the start of a new group: navigation begins at the first
    // record and printing at actPrint.
    const std::pair<QAction*, bool> items[] = {
        {actNewRecord, false},  {actOpenRecord, false}, {actEditRecord, false},     {actDeleteRecord, false},
        {actRefresh, false},    {actFirstRecord, true}, {actPreviousRecord, false}, {actNextRecord, false},
        {actLastRecord, false}, {actPrint, true},       {actPrintPreview, false},   {actPrintOptions, false}};
    for (const auto& [action, group] : items)
        CreateMenuItem(action, editing, -1, group);
    // A sub-menu has to exist before its items, which find it by the name given here, "siCopy".
    // The same holds for the export and state sub-menus that follow.
    CreateMenuSubItem(GetCaption(QStringLiteral("copy")), GetCategory(QStringLiteral("editing")),
                      QStringLiteral("siCopy"), editing, -1, true);
    for (QAction* action : {actCopyCellValue, actCopySelectedData, actCopyAllData})
        CreateMenuItem(action, QStringLiteral("siCopy"), -1, false);
    CreateMenuSubItem(GetCaption(QStringLiteral("export")), GetCategory(QStringLiteral("editing")),
                      QStringLiteral("siExport"), editing, -1, false);
    for (QAction* action : {actExportToTXT, actExportToHTML, actExportToXLS, actExportToXML})
        CreateMenuItem(action, QStringLiteral("siExport"), -1, false);
    if (properties.AllowStates) {
        CreateMenuSubItem(GetCaption(QStringLiteral("change_state")), GetCategory(QStringLiteral("states")),
                          QStringLiteral("siChangeState"), editing, -1, false);
        // The index i is both the state's number and the place of its action in actSetToState, so
        // that array must hold ciStatesCount entries. States the list does not support get no
        // item.
        for (int i = 0; i < ciStatesCount; ++i)
            if (StateSupported(i))
                CreateMenuItem(actSetToState[i], QStringLiteral("siChangeState"), -1, false);
        if (m_statesOptions.SUP_CONFIRMED) {
            CreateMenuItem(actSetStateToConfirmed, QStringLiteral("siChangeState"), -1, true);
            CreateMenuItem(actSetStateToUnConfirmed, QStringLiteral("siChangeState"), -1, false);
        }
    }
    // Exit is added after the optional state sub-menu, so it closes the editing menu in a group of
    // its own.
    CreateMenuItem(actExit(), editing, -1, true);

    const QString view = QStringLiteral("siZobrazeni");
    // Counts the places in the view menu. The six switches take 0 to 5 and the three sub-menus 6
    // to 8, which leaves the counter at 9. The search and the column chooser increment it before
    // use and so get 10 and 11; this method itself places nothing at 9.
    int position = 0;
    for (QAction* action :
         {actAutoColumnWidth, actGroupPanel, actColumnFilters, actFooter, acFilterRow, actFilterPanel})
        CreateMenuItem(action, view, position++, false, bsChecked);
    CreateMenuSubItem(GetCaption(QStringLiteral("datetime_grouping")), GetCategory(QStringLiteral("view")),
                      QStringLiteral("siDateTimeGrouping"), view, position++, true);
    for (QAction* action : {actDtgByDateAndTime, actDtgRelativeToToday, actDtgByHour, actDtgByDate,
                            actDtgByMonth, actDtgByYear})
        CreateMenuItem(action, QStringLiteral("siDateTimeGrouping"), -1, false, bsChecked);
    CreateMenuSubItem(GetCaption(QStringLiteral("footer_groups")), GetCategory(QStringLiteral("view")),
                      QStringLiteral("siFooterGroups"), view, position++, false);
    for (QAction* action : {actPSNever, actPSAlways, actPSEpanded})
        CreateMenuItem(action, QStringLiteral("siFooterGroups"), -1, false, bsChecked);
    CreateMenuSubItem(GetCaption(QStringLiteral("footer")), GetCategory(QStringLiteral("view")),
                      QStringLiteral("siSumarizace"), view, position++, false);
    for (QAction* action : {actSumarizationAll, actSumarizationSelected})
        CreateMenuItem(action, QStringLiteral("siSumarizace"), -1, false, bsChecked);
    CreateMenuItem(actIncSearch, view, ++position, true, bsChecked);
    CreateMenuItem(actManageColumns, view, ++position, false);
    // The list of tool bars follows the view's sub-menus without a separator.
    if (const QObject* toolBars = findChild<QObject*>(QStringLiteral("BarToolbarsListItem")))
        BarManager()->SetLinksBeginGroup(toolBars, false);
    // The context menu is built after the main menu because it reuses that menu's actions through
    // LinkPopupMenuItem.
    BuildPopupMenu();
}

// Builds the context menu anew on each call. Actions that BuildMenu has already placed are linked;
// those it does not place, such as selecting all or expanding the groups, are created with
// CreatePopupMenuItem. An action moved into or out of the main menu should change its call here
// too.
void TrpsGridForm::BuildPopupMenu()
{
    // A repeated call must drop the earlier menu, or it would live on as a child of the form.
    // Deleting a null pointer does nothing, and the member gets its new value at once.
    delete m_popupMenu;
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    int position = 0;
    CreatePopupMenuItem(actSelectValues, m_popupMenu, position++, false);
    const std::pair<QAction*, bool> items[] = {
        {actNewRecord, true},     {actOpenRecord, false}, {actEditRecord, false},
        {actDeleteRecord, false}, {actRefresh, false},    {actPrint, true},
        {actPrintPreview, false}, {actIncSearch, true},   {actManageColumns, false}};
    // These nine actions take positions 1 to 9, after actSelectValues at 0, so the copy sub-menu
    // gets 10 and the selection and group commands 11 to 14.
    for (const auto& [action, group] : items)
        LinkPopupMenuItem(action, m_popupMenu, position++, group);
    QMenu* copy = CreatePopupMenuSubItem(m_popupMenu, GetCaption(QStringLiteral("copy")),
                                         GetCategory(QStringLiteral("editing")),
                                         QStringLiteral("siPopupCopy"), position++, true);
    // The sub-menu pointer is tested before use: without a sub-menu the copy items are left out
    // and the rest of the menu is still built.
    for (QAction* action : {actCopyCellValue, actCopySelectedData, actCopyAllData})
        if (copy)
            LinkPopupMenuItem(action, copy, -1, false);
    CreatePopupMenuItem(actSelectAll, m_popupMenu, position++, true);
    CreatePopupMenuItem(actUnSelcect, m_popupMenu, position++, false);
    CreatePopupMenuItem(actExpandGroups, m_popupMenu, position++, true);
    CreatePopupMenuItem(actContactGroups, m_popupMenu, position++, false);
    // The sub-menu for changing states is given the fixed position 10, the same number the copy
    // sub-menu received above. Adding or removing an entry before the copy sub-menu shifts the
    // counter but not this number.
    if (m_gridProperties->AllowStates) {
        QMenu* states = CreatePopupMenuSubItem(m_popupMenu, GetCaption(QStringLiteral("change_state")),
                                               GetCategory(QStringLiteral("states")),
                                               QStringLiteral("siPopupChangeState"), 10, false);
        // The test of the pointer stands in the loop condition, so without a sub-menu the loop
        // does not run at all.
        for (int i = 0; states && i < ciStatesCount; ++i)
            if (StateSupported(i))
                LinkPopupMenuItem(actSetToState[i], states, -1, false);
        if (states && m_statesOptions.SUP_CONFIRMED) {
            LinkPopupMenuItem(actSetStateToConfirmed, states, -1, true);
            LinkPopupMenuItem(actSetStateToUnConfirmed, states, -1, false);
        }
    }
    // The sub-menu is created empty, under the name "siPopupFunctions", and this method puts no
    // items into it.
    if (m_gridProperties->AllowFunction)
        CreatePopupMenuSubItem(m_popupMenu, GetCaption(QStringLiteral("functions")),
                               GetCategory(QStringLiteral("functions")), QStringLiteral("siPopupFunctions"),
                               -1, true);
}

// Does nothing until BuildPopupMenu has made the menu. The position is in screen coordinates, as
// QMenu::popup expects.
void TrpsGridForm::ShowPopupMenu(const QPoint& globalPos)
{
    if (!m_popupMenu)
        return;
    // The selection, focus or grouping may have changed since the last update, so the actions are
    // refreshed just before the user sees them. popup() returns at once and does not wait for a
    // choice.
    UpdateActions();
    m_popupMenu->popup(globalPos);
}

void TrpsGridForm::BuildToolbars()
{
    // The base class sets up its own bars first; the bars of the list are added to them.
    TrpsMenuForm::BuildToolbars();
    const TrpsGridProperties& properties = *m_gridProperties;
    // Creates one bar and returns its caption without ampersands. That caption is also the name by
    // which CreateToolBarButton and GetBars address the bar, so callers must use the returned text
    // and not the raw caption.
    const auto bar = [this](const QString& key, int position, bool visible) {
        const QString caption = PlainCaption(GetCaption(key));
        CreateToolBar(caption, dsTop, 1, position, false, visible);
        return caption;
    };
    const QString editing = bar(QStringLiteral("editing"), 0, true);
    const std::pair<QAction*, bool> buttons[] = {
        {actNewRecord, false}, {actOpenRecord, false}, {actEditRecord, false},   {actDeleteRecord, false},
        {actRefresh, false},   {actPrint, true},       {actPrintPreview, false}, {actExit(), true}};
    for (const auto& [action, group] : buttons)
        CreateToolBarButton(action, editing, -1, group);
    for (QAction* action : {actExportToTXT, actExportToHTML, actExportToXLS, actExportToXML})
        CreateToolBarButton(action, editing, -1, false, bsDefault, false);
    // The bar numbers are fixed: functions 2, configuration 3, navigation 4, periods 5, states 6.
    // A bar that is not allowed leaves a gap, and the others keep their numbers.
    if (properties.AllowFunction)
        bar(QStringLiteral("functions"), 2, true);
    if (properties.AllowConfiguration) {
        // The only bar here that is created with visible set to false.
        const QString configuration = bar(QStringLiteral("configuration"), 3, false);
        CreateToolBarButton(actOptions, configuration, -1, false);
    }
    const QString navigation = bar(QStringLiteral("navigation"), 4, true);
    for (QAction* action : {actFirstRecord, actPreviousRecord, actNextRecord, actLastRecord})
        CreateToolBarButton(action, navigation, -1, false);
    if (properties.AllowPeriods()) {
        const QString periods = bar(QStringLiteral("periods"), 5, true);
        // The combo boxes need a real QToolBar to hold them. If the cast gives null, neither is
        // created and the two members are left as they were.
        if (auto* toolBar = qobject_cast<QToolBar*>(GetBars(periods))) {
            m_periodCombo = new TrpsPeriodsComboBox(toolBar);
            m_periodCombo->setObjectName(QStringLiteral("cbPeriods"));
            m_periodCombo->setMinimumWidth(ciComboMinWidth);
            m_periodCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            toolBar->addWidget(
                new QLabel(PlainCaption(GetCaption(QStringLiteral("period"))) + u' ', toolBar));
            toolBar->addWidget(m_periodCombo);
            // A change of period goes straight to SetPeriod with the chosen ID. The handler reads
            // the combo box through the member, so that must keep pointing to the live control.
            connect(m_periodCombo, &TrpsPeriodsComboBox::Change, this,
                    [this] { SetPeriod(m_periodCombo->GetID()); });
            // Segments are handled only inside the branch for periods, because their combo box is
            // tied to the period box by SetPeriodsCombo. A list that allows segments but no
            // periods gets neither.
            if (properties.AllowPeriodsSegments()) {
                m_segmentCombo = new TrpsPeriodSegmentsComboBox(toolBar);
                m_segmentCombo->setObjectName(QStringLiteral("cbSegments"));
                m_segmentCombo->SetPeriodsCombo(m_periodCombo);
                m_segmentCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                toolBar->addWidget(new QLabel(
                    u' ' + PlainCaption(GetCaption(QStringLiteral("segmentation"))) + u' ', toolBar));
                toolBar->addWidget(m_segmentCombo);
                connect(m_segmentCombo, &TrpsPeriodSegmentsComboBox::Change, this,
                        [this] { SetPeriodSegment(m_segmentCombo->GetID()); });
            }
        }
    }
    // These buttons use actFilterState and filter the list by state, whereas the menus use
    // actSetToState to change the state of records. Both go through StateSupported and so offer
    // the same states.
    if (properties.AllowStates) {
        const QString states = bar(QStringLiteral("states"), 6, true);
        // The new group starts at state 0 only; when that state is not supported, the buttons of
        // the others follow without a group start.
        for (int i = 0; i < ciStatesCount; ++i)
            if (StateSupported(i))
                CreateToolBarButton(actFilterState[i], states, -1, i == 0, bsChecked);
        if (m_statesOptions.SUP_CONFIRMED) {
            CreateToolBarButton(actFilterConfirmed, states, -1, true, bsChecked);
            CreateToolBarButton(actFilterUnconfirmed, states, -1, false, bsChecked);
        }
    }
}

// ---- incremental search ----

void TrpsGridForm::SetIncSearch(bool on)
{
    // The single place where the search is switched, whether by the action or by Escape. It keeps
    // four things in step: the flag, the grid's mode, the status panel and the check mark.
    m_incSearch = on;
    m_grid->SetIncrementalSearch(on);
    if (on) {
        // The fourth status panel shows the search, so the panels must exist before this is
        // called. The text is the one the grid holds at the moment of switching on; this method
        // does not follow later typing.
        m_statusPanels[3]->setStyleSheet(QStringLiteral("color: red"));
        m_statusPanels[3]->setText(QStringLiteral("Hledat: %1").arg(GridTV()->SearchText()));
    } else {
        m_statusPanels[3]->setStyleSheet(QString());
        m_statusPanels[3]->clear();
    }
    // Needed when Escape ends the search, since no click has changed the action then. setChecked
    // does not emit triggered, so the action's handler does not call this method again.
    actIncSearch->setChecked(on);
}

bool TrpsGridForm::GetIncSearch() const
{
    return m_incSearch;
}

void TrpsGridForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is consumed only while the search is on, so the first press ends the search and
    // leaves the window alone. A further press, like any other key, goes to the base class.
    if (event->key() == Qt::Key_Escape && m_incSearch) {
        SetIncSearch(false);
        event->accept();
        return;
    }
    TrpsMenuForm::keyPressEvent(event);
}

// ---- information, exports ----

QString TrpsGridForm::GetFormInformation() const
{
    // Extends the text of the base class by parts separated with a carriage return, for example
    // "Record ID: 15", "Record ID_Reference: 7" and "Table name: X". Without open data the base
    // text is returned alone, without the table name.
    QString text = TrpsMenuForm::GetFormInformation();
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet || !dataSet->Active())
        return text;
    const int row = FocusedRow();
    // Each field is optional: a data set without ID_REFERENCE just skips that part, and so do both
    // fields when no row is focused.
    for (const QString& name : {QStringLiteral("ID"), QStringLiteral("ID_REFERENCE")}) {
        const kis::data::Field* field = dataSet->FindField(name);
        if (field && row >= 0)
            text =
                QStringLiteral("%1\rRecord %2: %3")
                    .arg(text,
                         name == QLatin1String("ID") ? QStringLiteral("ID") : QStringLiteral("ID_Reference"),
                         dataSet->ValueAt(row, field->FieldNo()).AsString());
    }
    // Passing both values in one call to arg() replaces the markers in a single pass. A "%2" that
    // happens to stand in the collected text is thus left as it is; with chained calls it would be
    // taken for a marker.
    return QStringLiteral("%1\rTable name: %2").arg(text, m_gridProperties->TableName);
}

// Writes the file without asking anything, so it can be called with a ready path. The result and
// the error text come from the grid's export method.
bool TrpsGridForm::ExportTo(ExportKind kind, const QString& path, QString* error)
{
    FetchAllRows();
    // A selection limits the export: with 3 of 500 rows selected, 3 are written; with none
    // selected, all 500. Even a single selected row counts.
    const kis::ui::RowScope scope =
        m_grid->SelectedCount() > 0 ? kis::ui::RowScope::Selected : kis::ui::RowScope::All;
    switch (kind) {
    case ExportKind::Text:
        return m_grid->ExportToText(path, scope, error);
    case ExportKind::Html:
        return m_grid->ExportToHtml(path, scope, error);
    // This kind writes the xlsx format, which is why ExportAction pairs the key "xls" with the
    // extension "xlsx".
    case ExportKind::Xls:
        return m_grid->ExportToXlsx(path, scope, error);
    case ExportKind::Xml:
        return m_grid->ExportToXml(path, scope, error);
    }
    // Reached only for a value outside the four kinds; the error text is left untouched then.
    return false;
}

// The interactive way to ExportTo: it asks for the file, runs the export and shows the error when
// that returns false. Cancelling the dialog ends it before any rows are fetched.
void TrpsGridForm::ExportAction(ExportKind kind)
{
    struct Format
    {
        const char* Key;
        const char* Extension;
    };
    // The kind's number is the index into this table, so the rows must stand in the order of
    // ExportKind, and a new kind needs a row here as well as a case in ExportTo. Key selects the
    // title and the filter text, Extension the file name.
    static const Format formats[] = {{"txt", "txt"}, {"html", "htm"}, {"xls", "xlsx"}, {"xml", "xml"}};
    const Format& format = formats[static_cast<int>(kind)];
    const QString key = QLatin1String(format.Key);
    QFileDialog dialog(this, GetMessage(QStringLiteral("messages.captions.export_to_") + key));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added when the user types a name without an extension: "list" becomes "list.xlsx" for the
    // xls kind.
    dialog.setDefaultSuffix(QLatin1String(format.Extension));
    dialog.setNameFilter(GetMessage(QStringLiteral("messages.filters.") + key));
    dialog.selectFile(GetFormCaption() + u'.' + QLatin1String(format.Extension));
    // The test for an empty list protects constFirst() below, which must not be called on one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Set only after the dialog has closed, so the user chooses the file with the normal cursor
    // and sees the wait cursor during the fetching and writing.
    const TacHourGlassCursor cursor;
    QString error;
    if (!ExportTo(kind, dialog.selectedFiles().constFirst(), &error))
        ShowErrorMessage(error);
}

// The balance window's actions over its grid: moving through the rows, selecting, copying,
// printing and exporting, and the view's options.
#include "bil_grid_Bilance.h"

#include "bil_u_actions.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <set>

namespace {

// The modes of the view's radio actions, in the actions' order.
constexpr kis::ui::GroupFooterMode csGroupFooterModes[] = {kis::ui::GroupFooterMode::Never,
                                                           kis::ui::GroupFooterMode::Always,
                                                           kis::ui::GroupFooterMode::WhenExpanded};
// The filter bar's handler indexes this table with the position of the checked action and no
// bounds check, so it needs one entry for each caption given in CreateViewActions, in the same
// order.
constexpr kis::ui::FilterPanelMode csFilterBarModes[] = {kis::ui::FilterPanelMode::WhenNotEmpty,
                                                         kis::ui::FilterPanelMode::Always};

} // namespace

// Moves the focus within one level and pulls an out-of-range row back to the nearest end, so
// callers pass row - 1, row + 1 or INT_MAX unchecked. With five rows, next on row 4 asks for 5 and
// stays on 4; previous on row 0 asks for -1 and stays on 0.
void TBilGridBilance::FocusViewRow(int row)
{
    // Among the rows of the focused row's level: the groups, or the rows of one group.
    QAbstractItemView* view = m_grid->View();
    const QModelIndex current = view->currentIndex();
    const int rows = view->model() ? view->model()->rowCount(current.parent()) : 0;
    // An empty level has to leave here: std::clamp with the bounds 0 and -1 would be undefined
    // behaviour.
    if (rows == 0)
        return;
    const int column = current.isValid() ? current.column() : 0;
    view->setCurrentIndex(view->model()->index(std::clamp(row, 0, rows - 1), column, current.parent()));
}

// Wires each action through back(), so its connect must come before the next push_back. The object
// names are the keys BuildViewMenus and UpdateViewActions look up, so renaming one here means
// renaming it there. Some starting states are read from m_grid, which has to exist by now.
void TBilGridBilance::CreateViewActions()
{
    // Read when an action is triggered, not when it is created. With no current index it gives -1,
    // so next goes to row 0, and previous, asking for -2, is clamped to row 0 too.
    const auto row = [this] { return m_grid->View()->currentIndex().row(); };
    m_viewActions.push_back(BilNewAction(this, "actFirstRecord", QStringLiteral("&První záznam"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Home)));
    connect(m_viewActions.back(), &QAction::triggered, this, [this] { FocusViewRow(0); });
    m_viewActions.push_back(BilNewAction(this, "actPreviousRecord", QStringLiteral("&Předchozí záznam"),
                                         QKeySequence(Qt::ALT | Qt::Key_Left)));
    connect(m_viewActions.back(), &QAction::triggered, this, [this, row] { FocusViewRow(row() - 1); });
    m_viewActions.push_back(BilNewAction(this, "actNextRecord", QStringLiteral("&Další záznam"),
                                         QKeySequence(Qt::ALT | Qt::Key_Right)));
    connect(m_viewActions.back(), &QAction::triggered, this, [this, row] { FocusViewRow(row() + 1); });
    m_viewActions.push_back(BilNewAction(this, "actLastRecord", QStringLiteral("&Poslední záznam"),
                                         QKeySequence(Qt::CTRL | Qt::Key_End)));
    connect(m_viewActions.back(), &QAction::triggered, this, [this] { FocusViewRow(INT_MAX); });
    m_viewActions.push_back(
        BilNewAction(this, "actPrint", QStringLiteral("&Tisk..."), QKeySequence(Qt::CTRL | Qt::Key_T)));
    connect(m_viewActions.back(), &QAction::triggered, this,
            [this] { m_grid->Print(windowTitle().trimmed()); });
    m_viewActions.push_back(BilNewAction(this, "actCopyCellValue", QStringLiteral("Kopírovat do schránky"),
                                         QKeySequence(Qt::CTRL | Qt::Key_C)));
    // Ctrl+C acts only while the focus is in the grid or its children. For that the action has to
    // be added to the grid itself; without addAction the shortcut would have no widget to belong
    // to.
    m_viewActions.back()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid->addAction(m_viewActions.back());
    connect(m_viewActions.back(), &QAction::triggered, this, [this] { m_grid->CopyCellValue(); });
    m_viewActions.push_back(
        BilNewAction(this, "actCopySelectedData", QStringLiteral("Vybrané řádky kopírovat do schránky")));
    connect(m_viewActions.back(), &QAction::triggered, this,
            [this] { m_grid->CopyRows(kis::ui::RowScope::Selected, true); });
    m_viewActions.push_back(
        BilNewAction(this, "actCopyAllData", QStringLiteral("Všechny řádky kopírovat do schránky")));
    connect(m_viewActions.back(), &QAction::triggered, this,
            [this] { m_grid->CopyRows(kis::ui::RowScope::All, true); });

    // Each export asks for its file, then writes every row.
    struct Export
    {
        const char* Name;
        const char* Caption;
        const char* Filter;
        const char* Extension;
        bool (kis::ui::Grid::*Write)(const QString&, kis::ui::RowScope, QString*) const;
    };
    for (const Export& format :
         {Export{"actExportToTXT", "Export do Txt...", "Text|*.txt", "txt", &kis::ui::Grid::ExportToText},
          Export{"actExportToHTML", "Export do Html...", "HTML|*.html", "html", &kis::ui::Grid::ExportToHtml},
          Export{"actExportToXML", "Export do Xml...", "XML|*.xml", "xml", &kis::ui::Grid::ExportToXml}}) {
        m_viewActions.push_back(BilNewAction(this, format.Name, QString::fromUtf8(format.Caption)));
        m_exportActions.push_back(m_viewActions.back());
        // The entry is captured by value because the list it comes from is gone when the action is
        // triggered; its char pointers stay good, as they point to string literals.
        connect(m_viewActions.back(), &QAction::triggered, this, [this, format] {
            QString path = windowTitle().trimmed() + u'.' + QLatin1String(format.Extension);
            QString error;
            // The order of the two calls matters: a prompt that returns false stops here, with
            // nothing written and no message, and the dialog appears only when the write itself
            // returns false.
            if (acPromptForFileName(path, QString::fromUtf8(format.Filter), QLatin1String(format.Extension),
                                    QStringLiteral(" Uložit jako.."), {}, true) &&
                !(m_grid->*format.Write)(path, kis::ui::RowScope::All, &error))
                acExceptionDlg(nullptr, error, this, false, false);
        });
    }

    m_viewActions.push_back(BilNewAction(this, "actSelectAll", QStringLiteral("Označit všechny"),
                                         QKeySequence(Qt::CTRL | Qt::Key_A)));
    m_viewActions.back()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid->addAction(m_viewActions.back());
    connect(m_viewActions.back(), &QAction::triggered, this, [this] { m_grid->SelectAll(); });
    m_viewActions.push_back(BilNewAction(this, "actUnSelcect", QStringLiteral("Odznačit všechny"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Q)));
    connect(m_viewActions.back(), &QAction::triggered, this, [this] { m_grid->ClearSelection(); });

    m_viewActions.push_back(BilNewAction(this, "actFooter", QStringLiteral("Patička"), {}, true));
    // Checked before toggled is connected, so the starting state calls nothing on the grid. The
    // two options after it keep the same order and start from what the grid reports.
    m_viewActions.back()->setChecked(true);
    connect(m_viewActions.back(), &QAction::toggled, this, [this](bool on) { m_grid->SetFooterVisible(on); });
    m_viewActions.push_back(
        BilNewAction(this, "actColumnFilters", QStringLiteral("&Filtry sloupců"), {}, true));
    m_viewActions.back()->setChecked(m_grid->ColumnFilterButtons());
    connect(m_viewActions.back(), &QAction::toggled, this,
            [this](bool on) { m_grid->SetColumnFilterButtons(on); });
    m_viewActions.push_back(
        BilNewAction(this, "actAutoColumnWidth", QStringLiteral("Automatická šířka sloupců"), {}, true));
    m_viewActions.back()->setChecked(m_grid->ColumnAutoWidth());
    connect(m_viewActions.back(), &QAction::toggled, this,
            [this](bool on) { m_grid->SetColumnAutoWidth(on); });

    // Group footers never, always or when expanded.
    m_groupFooterActions = BilNewRadioActions(
        this, {{"actPSNever", "U žádných"}, {"actPSAlways", "U všech"}, {"actPSEpanded", "U rozbalených"}},
        [this](int chosen) { m_grid->SetGroupFooterMode(csGroupFooterModes[chosen]); });
    // Sums over all rows or over the selected rows only.
    m_summaryActions = BilNewRadioActions(
        this,
        {{"actSumarizationAll", "Pro všechny řádky"}, {"actSumarizationSelected", "Pro označené řádky"}},
        [this](int chosen) { m_grid->SetSummarySelectedOnly(chosen == 1); });
    // The grid's filter bar shown when a filter is set, or always.
    m_filterBarActions =
        BilNewRadioActions(this, {{"actFPNonEmpty", "Není-li prázdný"}, {"actFPAlways", "Vždy"}},
                           [this](int chosen) { m_grid->SetFilterPanelMode(csFilterBarModes[chosen]); });
    // Last, because it uses the radio action lists filled above. Their handlers are already
    // connected, so checking an action hands the grid the mode it has just reported.
    SyncViewModeActions();
}

void TBilGridBilance::SyncViewModeActions()
{
    SyncRadioActions(m_groupFooterActions, csGroupFooterModes, m_grid->GroupFooter());
    m_summaryActions[m_grid->SummarySelectedOnly() ? 1 : 0]->setChecked(true);
    SyncRadioActions(m_filterBarActions, csFilterBarModes, m_grid->FilterPanel());
}

// Needs the actions and radio lists of CreateViewActions. One counter numbers the whole menu: the
// four options take 0 to 3, the column manager 4 and the submenus 5 to 7, so an entry added in
// between shifts the later ones by itself.
void TBilGridBilance::BuildViewMenus()
{
    const QString view = QStringLiteral("siZobrazeni");
    const QString category = GetCategory(QStringLiteral("view"));
    int position = 0;
    for (const char* name : {"actGroupPanel", "actColumnFilters", "actFooter", "actAutoColumnWidth"})
        CreateMenuItem(Action(name), view, position++, false, bsChecked);
    CreateMenuItem(m_actManageColumns, view, position++, true);
    const auto subMenu = [&](const char* captionKey, const char* name, const std::vector<QAction*>& actions,
                             bool beginGroup) {
        CreateMenuSubItem(GetCaption(QLatin1String(captionKey)), category, QLatin1String(name), view,
                          position++, beginGroup);
        int item = 0;
        for (QAction* action : actions)
            CreateMenuItem(action, QLatin1String(name), item++, false, bsChecked);
    };
    subMenu("footer_groups", "siFooterGroups", m_groupFooterActions, true);
    subMenu("footer", "siSumarizace", m_summaryActions, false);
    subMenu("filter_panel", "siFiltr", m_filterBarActions, false);
}

// Counts what the selection stands for, not the selected lines. With a group of three data rows
// selected together with one of those rows, the group gives 3 and the row 0, so the result is 3.
int TBilGridBilance::SelectedRowsCount() const
{
    const kis::ui::GroupingProxy* groups = m_grid->GroupModel();
    if (!groups->IsGrouped())
        return m_grid->SelectedCount();
    // A selected group row stands for its direct children; a row whose group row is selected
    // as well is not counted twice.
    const QItemSelectionModel* selection = m_grid->View()->selectionModel();
    // One row can come up in several ranges, for instance when separate cells of it are selected;
    // keyed by its column 0 index, it is held once.
    std::set<QModelIndex> rows;
    for (const QItemSelectionRange& range : selection->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(groups->index(row, 0, range.parent()));
    int count = 0;
    for (const QModelIndex& index : rows) {
        switch (groups->KindOf(index)) {
        case kis::ui::RowKind::Group:
            // Footers among the children are left out. A child that is itself a group counts as
            // one here, however many rows it holds.
            for (int child = 0; child < groups->rowCount(index); ++child)
                if (groups->KindOf(groups->index(child, 0, index)) != kis::ui::RowKind::GroupFooter)
                    ++count;
            break;
        case kis::ui::RowKind::Data:
            // The set holds column 0 indexes only, so the parent is brought to column 0 before the
            // lookup; a top-level row has no parent and counts.
            if (!index.parent().isValid() || !rows.contains(index.parent().siblingAtColumn(0)))
                ++count;
            break;
        case kis::ui::RowKind::GroupFooter:
            break;
        }
    }
    return count;
}

// Sets the enabled states from the grid as it stands; nothing here is remembered, so it has to run
// again after the data, focus, selection or grouping changes.
void TBilGridBilance::UpdateViewActions()
{
    const bool rows = m_query->Active() && m_recordsCount > 0;
    for (QAction* action : m_exportActions)
        action->setEnabled(rows);
    const QModelIndex current = m_grid->View()->currentIndex();
    // Counted on the focused row's level, as FocusViewRow moves: on the last of a group's five
    // rows, row 4, next and last are disabled even if another group follows.
    const int shown = m_grid->View()->model() ? m_grid->View()->model()->rowCount(current.parent()) : 0;
    // Without a current row both flags are false, so all four moves stay enabled while there are
    // records.
    const bool atFirst = current.isValid() && current.row() == 0;
    const bool atLast = current.isValid() && current.row() == shown - 1;
    Action("actFirstRecord")->setEnabled(rows && !atFirst);
    Action("actPreviousRecord")->setEnabled(rows && !atFirst);
    Action("actNextRecord")->setEnabled(rows && !atLast);
    Action("actLastRecord")->setEnabled(rows && !atLast);
    const int focusedRow = m_grid->FocusedSourceRow();
    const int focusedColumn = m_grid->FocusedColumn();
    // The tests run left to right, so CellValue is asked only for a row and column that are both 0
    // or more.
    Action("actCopyCellValue")
        ->setEnabled(rows && focusedRow >= 0 && focusedColumn >= 0 &&
                     !m_grid->CellValue(focusedRow, focusedColumn).isNull());
    Action("actCopySelectedData")->setEnabled(rows);
    Action("actCopyAllData")->setEnabled(rows);
    const int selected = m_grid->SelectedCount();
    Action("actSelectAll")->setEnabled(rows && selected < m_grid->RecordCount());
    Action("actUnSelcect")->setEnabled(rows && selected > 0);
    const bool grouped = rows && !m_grid->Grouping().empty();
    m_actExpandGroups->setEnabled(grouped && m_grid->AnyGroupCollapsed());
    m_actContactGroups->setEnabled(grouped && m_grid->AnyGroupExpanded());
}

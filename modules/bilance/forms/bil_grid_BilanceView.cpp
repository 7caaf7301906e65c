// The balance window's actions over its grid: moving through the rows, selecting, copying,
// printing and exporting, and the view's options.
#include "bil_grid_Bilance.h"

#include "bil_u_actions.h"

#include "appframe/ui/ac_Dialogs.h"

#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <set>

void TBilGridBilance::FocusViewRow(int row)
{
    QAbstractItemView* view = m_grid->View();
    const int rows = view->model() ? view->model()->rowCount() : 0;
    if (rows == 0)
        return;
    const int column = view->currentIndex().isValid() ? view->currentIndex().column() : 0;
    view->setCurrentIndex(view->model()->index(std::clamp(row, 0, rows - 1), column));
}

void TBilGridBilance::CreateViewActions()
{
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
         {Export{"actExportToTXT", "Export doTxt...", "Text|*.txt", "txt", &kis::ui::Grid::ExportToText},
          Export{"actExportToHTML", "Export do Html...", "HTML|*.html", "html", &kis::ui::Grid::ExportToHtml},
          Export{"actExportToXML", "Export do Xml...", "XML|*.xml", "xml", &kis::ui::Grid::ExportToXml}}) {
        m_viewActions.push_back(BilNewAction(this, format.Name, QString::fromUtf8(format.Caption)));
        m_exportActions.push_back(m_viewActions.back());
        connect(m_viewActions.back(), &QAction::triggered, this, [this, format] {
            QString path = windowTitle().trimmed() + u'.' + QLatin1String(format.Extension);
            QString error;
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
    auto* footers = new QActionGroup(this);
    const std::pair<const char*, kis::ui::GroupFooterMode> modes[] = {
        {"actPSNever", kis::ui::GroupFooterMode::Never},
        {"actPSAlways", kis::ui::GroupFooterMode::Always},
        {"actPSEpanded", kis::ui::GroupFooterMode::WhenExpanded}};
    const QString captions[] = {QStringLiteral("U žádných"), QStringLiteral("U všech"),
                                QStringLiteral("U rozbalených")};
    for (int i = 0; i < 3; ++i) {
        QAction* action = BilNewAction(this, modes[i].first, captions[i], {}, true);
        footers->addAction(action);
        action->setChecked(m_grid->GroupFooter() == modes[i].second);
        const kis::ui::GroupFooterMode mode = modes[i].second;
        connect(action, &QAction::triggered, this, [this, mode] { m_grid->SetGroupFooterMode(mode); });
        m_groupFooterActions.push_back(action);
    }
}

void TBilGridBilance::BuildViewMenus()
{
    bool first = true;
    for (QAction* action : m_viewActions) {
        CreateMenuItem(action, QStringLiteral("siEditace"), -1, first);
        first = false;
    }
    QMenu* footers =
        CreateMenuSubItem(QStringLiteral("Patičky skupin"), GetCategory(QStringLiteral("view")),
                          QStringLiteral("siFooterGroups"), QStringLiteral("siZobrazeni"), 100, true);
    if (footers)
        for (QAction* action : m_groupFooterActions)
            footers->addAction(action);
}

int TBilGridBilance::SelectedRowsCount() const
{
    const kis::ui::GroupingProxy* groups = m_grid->GroupModel();
    if (!groups->IsGrouped())
        return m_grid->SelectedCount();
    // A selected group row stands for its direct children; a row whose group row is selected
    // as well is not counted twice.
    const QItemSelectionModel* selection = m_grid->View()->selectionModel();
    std::set<QModelIndex> rows;
    for (const QItemSelectionRange& range : selection->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(groups->index(row, 0, range.parent()));
    int count = 0;
    for (const QModelIndex& index : rows) {
        switch (groups->KindOf(index)) {
        case kis::ui::RowKind::Group:
            for (int child = 0; child < groups->rowCount(index); ++child)
                if (groups->KindOf(groups->index(child, 0, index)) != kis::ui::RowKind::GroupFooter)
                    ++count;
            break;
        case kis::ui::RowKind::Data:
            if (!index.parent().isValid() || !rows.contains(index.parent().siblingAtColumn(0)))
                ++count;
            break;
        case kis::ui::RowKind::GroupFooter:
            break;
        }
    }
    return count;
}

void TBilGridBilance::UpdateViewActions()
{
    const bool rows = m_query && m_recordsCount > 0;
    for (QAction* action : m_exportActions)
        action->setEnabled(rows);
}

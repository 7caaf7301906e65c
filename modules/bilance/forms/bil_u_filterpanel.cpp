/*
 * Lets the user pick filters and turns the choice into text and back. CreateFilters builds a tree
 * node and a page for each requested type and loads the lists from the database, so it has to run
 * before a filter can be set or read. Switching an item goes through SetEnable, which keeps flag,
 * page and check mark together. Filter, FilterText and EnabledFilters read the controls of the
 * enabled items, and SetFilter fills them from text. While m_updating is set, changes in the
 * controls don't refresh the memo.
 */
#include "bil_u_filterpanel.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include "data/Field.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The rows of a select as texts of the columns asked for; the first column is the row's ID.
std::vector<QStringList> ReadRows(TacTransaction& transaction, const QString& sql, const QStringList& columns)
{
    // Runs in the caller's transaction, which is started here only if it isn't running and isn't
    // ended here. An exception goes up to the caller; in CreateFilters that is fill, which turns
    // it into a message.
    TacQuery query;
    query.SetDatabase(transaction.DefaultDatabase());
    query.SetTransaction(&transaction);
    if (!transaction.InTransaction())
        transaction.StartTransaction();
    query.SetSQL(sql);
    query.Open();
    std::vector<QStringList> rows;
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList row;
        for (const QString& column : columns) {
            const kis::data::Field& field = query.FieldByName(column);
            // A null becomes an empty text rather than being skipped, so every row has one text
            // for each column and the positions FillGrid relies on hold.
            row << (field.IsNull()                                   ? QString()
                    : field.DataType() == kis::data::FieldType::Date ? FilterDateText(field.Value().AsDate())
                                                                     : field.AsString());
        }
        rows.push_back(row);
    }
    query.Close();
    return rows;
}

QListWidget* NewCheckList(const char* name)
{
    auto* list = new QListWidget;
    list->setObjectName(QLatin1String(name));
    return list;
}

// A grid of rows chosen with Ctrl and Shift; the first column's data is the row's ID.
QTreeWidget* NewSelectGrid(const char* name, const QStringList& captions, const QList<int>& widths)
{
    auto* grid = new QTreeWidget;
    grid->setObjectName(QLatin1String(name));
    grid->setRootIsDecorated(false);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setAlternatingRowColors(true);
    grid->setHeaderLabels(captions);
    for (int i = 0; i < widths.size(); ++i)
        grid->setColumnWidth(i, widths.at(i));
    return grid;
}

void FillCheckList(QListWidget* list, const std::vector<QStringList>& rows)
{
    for (const QStringList& row : rows) {
        auto* entry = new QListWidgetItem(row.value(1), list);
        entry->setData(Qt::UserRole, row.value(0).toInt());
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
}

void FillGrid(QTreeWidget* grid, const std::vector<QStringList>& rows)
{
    for (const QStringList& row : rows) {
        // The ID is cut from the visible columns and kept as data: a row of 7, A1, Sklad shows A1
        // and Sklad, with 7 under Qt::UserRole of column 0, where SelectedIDs looks for it.
        auto* item = new QTreeWidgetItem(grid, row.mid(1));
        item->setData(0, Qt::UserRole, row.value(0).toInt());
    }
}

QList<int> CheckedIDs(const QListWidget* list, QStringList* texts)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) {
            ids << list->item(i)->data(Qt::UserRole).toInt();
            texts->append(list->item(i)->text());
        }
    return ids;
}

QList<int> SelectedIDs(const QTreeWidget* grid, QStringList* texts)
{
    QList<int> ids;
    for (const QTreeWidgetItem* item : grid->selectedItems()) {
        ids << item->data(0, Qt::UserRole).toInt();
        texts->append(item->text(0));
    }
    return ids;
}

QStringList NumbersText(const QList<int>& ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts;
}

} // namespace

TBilFilterPanel::TBilFilterPanel(QWidget* parent)
    : QWidget(parent), m_tree(new QTreeWidget), m_pages(new QStackedWidget), m_memo(new QPlainTextEdit),
      m_agendas(NewCheckList("clbAgenda")), m_workers(NewCheckList("clbPracovnik")), m_from(new QDateEdit),
      m_to(new QDateEdit),
      m_units(NewSelectGrid("GridUtvary", {"Kód", "Název", "Zahájen", "Ukončen"}, {64, 220, 94, 98})),
      m_vehicles(NewSelectGrid("GridVozidla", {"Název", "SPZ", "Druh vozidla"}, {160, 66, 120})),
      m_machines(NewSelectGrid("GridStroje", {"Kód", "Název"}, {89, 184}))
{
    m_tree->setObjectName(QStringLiteral("TreeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    // Sends the tree's key presses through eventFilter before the tree handles them, which is how
    // Space gets its own meaning there.
    m_tree->installEventFilter(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setReadOnly(true);
    m_memo->setToolTip(QStringLiteral("Aktuálně zvolený filtr"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    }
    m_from->setObjectName(QStringLiteral("deOd"));
    m_to->setObjectName(QStringLiteral("deDo"));

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_pages);
    splitter->addWidget(m_memo);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({130, 300, 103});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_tree, &QTreeWidget::itemChanged, this, &TBilFilterPanel::OnTreeItemChanged);
    // The page follows the current node; the node's check mark plays no part, so the page of a
    // disabled filter can be looked at too.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        for (const TFilterItem& item : m_items)
            if (item.Node == node)
                m_pages->setCurrentWidget(item.Page);
    });
    for (QListWidget* list : {m_agendas, m_workers})
        connect(list, &QListWidget::itemChanged, this, [this] {
            // Loading and restoring change many entries in a row; without this test each of them
            // would rebuild the memo and emit Changed.
            if (!m_updating)
                RefreshMemo();
        });
    for (QDateEdit* edit : {m_from, m_to})
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!m_updating)
                RefreshMemo();
        });
    for (QTreeWidget* grid : {m_units, m_vehicles, m_machines})
        connect(grid, &QTreeWidget::itemSelectionChanged, this, [this] {
            if (!m_updating)
                RefreshMemo();
        });
}

// Adds one item for each type in the given order and returns the messages of the lists that
// couldn't be read. A failed read doesn't stop the others: the filter keeps its node and page,
// with an empty list.
QStringList TBilFilterPanel::CreateFilters(const QList<TFiltreType>& types, TacTransaction& transaction)
{
    QStringList failures;
    // Two guards for the time of loading: the blocker keeps the signals of new nodes from reaching
    // the panel, and m_updating keeps changes in the lists and dates from refreshing the memo.
    const QSignalBlocker blocker(m_tree);
    m_updating = true;
    // Each read collects all its rows before the list is filled, so an exception in it leaves the
    // list empty, not half filled.
    const auto fill = [&](const char* failure, const std::function<void()>& read) {
        try {
            read();
        } catch (const std::exception&) {
            failures << QString::fromUtf8(failure);
        }
    };
    for (TFiltreType type : types) {
        TFilterItem item{type};
        item.Page = PageOf(type);
        item.Page->setObjectName(QStringLiteral("ts") + FilterItemName(type));
        m_pages->addWidget(item.Page);
        item.Node = new QTreeWidgetItem(m_tree, {FilterItemCaption(type)});
        item.Node->setFlags(item.Node->flags() | Qt::ItemIsUserCheckable);
        item.Node->setCheckState(0, Qt::Unchecked);
        item.Page->setEnabled(false);
        m_items.push_back(item);
        switch (type) {
        case ftAgenda:
            fill("Nepodařilo se načíst seznam agend!", [&] {
                FillCheckList(m_agendas,
                              ReadRows(transaction, QStringLiteral("SELECT ID, NAZEV FROM P_BIL_AGENDY_READ"),
                                       {"ID", "NAZEV"}));
            });
            break;
        case ftPeriod:
            m_from->setDate(QDate(QDate::currentDate().year(), 1, 1));
            m_to->setDate(QDate::currentDate());
            break;
        case ftWorker:
            fill("Nepodařilo se načíst seznam pracovníků!", [&] {
                FillCheckList(
                    m_workers,
                    ReadRows(transaction,
                             QStringLiteral("SELECT ID, PLNE_JMENO FROM P_GLO_PRACOVNICI_READ(NULL)"),
                             {"ID", "PLNE_JMENO"}));
            });
            break;
        case ftUtvar:
            fill("Nepodařilo se načíst seznam útvarů!", [&] {
                FillGrid(m_units,
                         ReadRows(transaction,
                                  QStringLiteral("SELECT ID, KOD, NAZEV, DATUM_ZAHAJENI, DATUM_UKONCENI "
                                                 "FROM P_GLO_UTVARY_R(NULL, NULL)"),
                                  {"ID", "KOD", "NAZEV", "DATUM_ZAHAJENI", "DATUM_UKONCENI"}));
            });
            break;
        case ftVozidlo:
            fill("Nepodařilo se načíst seznam vozidel!", [&] {
                FillGrid(m_vehicles,
                         ReadRows(transaction,
                                  QStringLiteral(
                                      "SELECT ID, NAZEV, SPZ, DRUH_VOZIDLA FROM P_VVO_VOZIDLA_READ(NULL)"),
                                  {"ID", "NAZEV", "SPZ", "DRUH_VOZIDLA"}));
            });
            break;
        case ftStroj:
            fill("Nepodařilo se načíst seznam strojů!", [&] {
                FillGrid(m_machines,
                         ReadRows(transaction,
                                  QStringLiteral("SELECT ID, KOD, NAZEV FROM P_VST_STROJE_R(NULL)"),
                                  {"ID", "KOD", "NAZEV"}));
            });
            break;
        }
    }
    // With the tree's signals blocked this doesn't switch the page, and needn't: the stack shows
    // the first page added to it, which belongs to the first node.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_updating = false;
    return failures;
}

QWidget* TBilFilterPanel::FirstControl(TFiltreType type) const
{
    switch (type) {
    case ftAgenda:
        return m_agendas;
    case ftPeriod:
        return m_from;
    case ftWorker:
        return m_workers;
    case ftUtvar:
        return m_units;
    case ftVozidlo:
        return m_vehicles;
    case ftStroj:
        return m_machines;
    }
    return m_tree;
}

// Builds a new page on each call and moves the type's controls into it, since addWidget gives them
// a new parent. It isn't a lookup: a second call for a type would take the controls off the first
// page.
QWidget* TBilFilterPanel::PageOf(TFiltreType type) const
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    switch (type) {
    case ftAgenda:
        layout->addWidget(m_agendas);
        break;
    case ftPeriod: {
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Od:"), m_from);
        form->addRow(QStringLiteral("D&o:"), m_to);
        layout->addLayout(form);
        layout->addStretch();
        break;
    }
    case ftWorker:
        layout->addWidget(m_workers);
        break;
    case ftUtvar:
        layout->addWidget(m_units);
        break;
    case ftVozidlo:
        layout->addWidget(m_vehicles);
        break;
    case ftStroj:
        layout->addWidget(m_machines);
        break;
    }
    return page;
}

// Null for a type that CreateFilters wasn't asked for. The pointer leads into m_items, so don't
// hold it across a change of that list.
const TBilFilterPanel::TFilterItem* TBilFilterPanel::Find(TFiltreType type) const
{
    for (const TFilterItem& item : m_items)
        if (item.Typ == type)
            return &item;
    return nullptr;
}

// Counts the switches only: an enabled filter with nothing chosen counts here, though Filter and
// EnabledFilters leave it out.
int TBilFilterPanel::FiltersItemsSelectedCount() const
{
    return static_cast<int>(
        std::count_if(m_items.begin(), m_items.end(), [](const TFilterItem& i) { return i.Enable; }));
}

bool TBilFilterPanel::ItemEnabled(TFiltreType type) const
{
    const TFilterItem* item = Find(type);
    return item && item->Enable;
}

// Changes flag, page and check mark together and does nothing when the state is already right. It
// doesn't refresh the memo; that is left to the callers, which can do it once after several
// changes.
void TBilFilterPanel::SetEnable(TFiltreType type, bool enable)
{
    for (TFilterItem& item : m_items)
        if (item.Typ == type && item.Enable != enable) {
            item.Enable = enable;
            item.Page->setEnabled(enable);
            // Without the block the new check mark would come back through OnTreeItemChanged and
            // refresh the memo, which SetFilter and the Space key must avoid at this point.
            const QSignalBlocker blocker(m_tree);
            item.Node->setCheckState(0, enable ? Qt::Checked : Qt::Unchecked);
        }
}

void TBilFilterPanel::SetAllEnabled(bool enable)
{
    for (const TFilterItem& item : m_items)
        SetEnable(item.Typ, enable);
    RefreshMemo();
}

std::optional<TFiltreType> TBilFilterPanel::CurrentType() const
{
    for (const TFilterItem& item : m_items)
        if (item.Node && item.Node == m_tree->currentItem())
            return item.Typ;
    return std::nullopt;
}

void TBilFilterPanel::SetCurrentEnabled(bool enable)
{
    if (const std::optional<TFiltreType> type = CurrentType()) {
        SetEnable(*type, enable);
        RefreshMemo();
    }
}

void TBilFilterPanel::OnTreeItemChanged(QTreeWidgetItem* node)
{
    for (const TFilterItem& item : m_items)
        if (item.Node == node) {
            SetEnable(item.Typ, node->checkState(0) == Qt::Checked);
            RefreshMemo();
        }
}

// Reads the controls whether or not the filter is enabled; Filter and EnabledFilters test Enable
// themselves. An empty string means nothing is chosen. Lists give their IDs joined by CommaText,
// and the period gives both dates with a bar between them.
QString TBilFilterPanel::ComputeFilter(TFiltreType type) const
{
    QStringList texts;
    switch (type) {
    case ftAgenda: {
        const QList<int> ids = CheckedIDs(m_agendas, &texts);
        return ids.isEmpty() ? QString() : CommaText(NumbersText(ids));
    }
    case ftPeriod:
        return FilterDateText(m_from->date()) + u'|' + FilterDateText(m_to->date());
    case ftWorker: {
        const QList<int> ids = CheckedIDs(m_workers, &texts);
        return ids.isEmpty() ? QString() : CommaText(NumbersText(ids));
    }
    case ftUtvar:
    case ftVozidlo:
    case ftStroj: {
        const QTreeWidget* grid = type == ftUtvar ? m_units : type == ftVozidlo ? m_vehicles : m_machines;
        const QList<int> ids = SelectedIDs(grid, &texts);
        return ids.isEmpty() ? QString() : CommaText(NumbersText(ids));
    }
    }
    return {};
}

// The readable counterpart of ComputeFilter: texts instead of IDs, and empty when nothing is
// chosen in a list. Units with the codes KO and ST selected give the item's caption, an equals
// sign, two spaces and KO,ST.
QString TBilFilterPanel::ComputeFilterText(TFiltreType type) const
{
    QStringList texts;
    switch (type) {
    case ftAgenda:
        CheckedIDs(m_agendas, &texts);
        break;
    case ftPeriod:
        return QStringLiteral("%1=  Od:%2  Do:%3")
            .arg(FilterItemCaption(type), FilterDateText(m_from->date()), FilterDateText(m_to->date()));
    case ftWorker:
        CheckedIDs(m_workers, &texts);
        break;
    case ftUtvar:
        SelectedIDs(m_units, &texts);
        break;
    case ftVozidlo:
        SelectedIDs(m_vehicles, &texts);
        break;
    case ftStroj:
        SelectedIDs(m_machines, &texts);
        break;
    }
    return texts.isEmpty() ? QString()
                           : QStringLiteral("%1=  %2").arg(FilterItemCaption(type), texts.join(u','));
}

QString TBilFilterPanel::FilterValues(TFiltreType type) const
{
    return ComputeFilter(type);
}

// Writes one name=value line for each enabled filter that has a value, in the form SetFilter
// reads. An enabled filter with nothing chosen leaves no line, so after a round trip it is
// switched off.
QString TBilFilterPanel::Filter() const
{
    QString filter;
    for (const TFilterItem& item : m_items)
        if (const QString value = ComputeFilter(item.Typ); item.Enable && !value.isEmpty())
            filter += FilterItemName(item.Typ) + u'=' + value + QStringLiteral("\r\n");
    return filter;
}

QStringList TBilFilterPanel::FilterText() const
{
    QStringList lines;
    for (const TFilterItem& item : m_items)
        if (const QString text = ComputeFilterText(item.Typ); item.Enable && !text.isEmpty())
            lines << text;
    return lines;
}

// The controls' text is parsed back into a value, so callers get the same typed form SetFilter
// works from. A filter whose text doesn't parse is left out, and the reason is dropped.
std::vector<TBilEnabledFilter> TBilFilterPanel::EnabledFilters() const
{
    std::vector<TBilEnabledFilter> filters;
    for (const TFilterItem& item : m_items) {
        if (!item.Enable || ComputeFilterText(item.Typ).isEmpty())
            continue;
        TBilFilterValue value;
        QString ignored;
        if (ParseFilterValue(item.Typ, ComputeFilter(item.Typ), &value, &ignored))
            filters.emplace_back(item.Typ, value);
    }
    return filters;
}

// Switches all filters off, then takes the lines in turn. Lines with an unknown type or one the
// panel doesn't have are skipped, and the first line of a type wins. A value that doesn't parse
// ends the loop and its reason is returned; filters set before it stay, and its own type is
// already enabled.
std::optional<QString> TBilFilterPanel::SetFilter(const QString& filter)
{
    m_updating = true;
    for (const TFilterItem& item : m_items)
        SetEnable(item.Typ, false);
    QStringList done;
    std::optional<QString> failure;
    for (const QString& line :
         QString(filter).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        const std::optional<TFiltreType> type = FilterTypeByName(line.section(u'=', 0, 0).trimmed());
        if (!type || !Find(*type) || done.contains(FilterItemName(*type)))
            continue;
        done << FilterItemName(*type);
        SetEnable(*type, true);
        TBilFilterValue value;
        QString reason;
        if (!ParseFilterValue(*type, TrimFilterName(line).trimmed(), &value, &reason)) {
            failure = reason;
            break;
        }
        DecompileFilter(*type, value);
    }
    m_updating = false;
    // Runs after a failure too, so the memo shows what was applied up to that line, and Changed is
    // emitted once for the whole text.
    RefreshMemo();
    return failure;
}

// Puts a parsed value into the type's controls, the reverse of ComputeFilter. IDs are matched
// against the loaded entries, so CreateFilters must have filled the lists; an ID without an entry
// is ignored.
void TBilFilterPanel::DecompileFilter(TFiltreType type, const TBilFilterValue& value)
{
    const auto checkIDs = [&](QListWidget* list) {
        for (int id : value.IDs)
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toInt() == id) {
                    list->item(i)->setCheckState(Qt::Checked);
                    break;
                }
    };
    const auto selectIDs = [&](QTreeWidget* grid) {
        grid->clearSelection();
        for (int id : value.IDs)
            for (int i = 0; i < grid->topLevelItemCount(); ++i)
                if (grid->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) {
                    grid->topLevelItem(i)->setSelected(true);
                    // Makes the row current without touching the selection; the default would
                    // select this row alone and lose the ones selected before it.
                    grid->setCurrentItem(grid->topLevelItem(i), 0, QItemSelectionModel::NoUpdate);
                }
    };
    switch (type) {
    case ftAgenda:
        checkIDs(m_agendas);
        break;
    case ftPeriod:
        m_from->setDate(value.From);
        m_to->setDate(value.To);
        break;
    case ftWorker:
        checkIDs(m_workers);
        break;
    case ftUtvar:
        selectIDs(m_units);
        break;
    case ftVozidlo:
        selectIDs(m_vehicles);
        break;
    case ftStroj:
        selectIDs(m_machines);
        break;
    }
}

// Emits Changed on every call, also when the text is the same. It doesn't look at m_updating
// itself; the handlers of the controls test it before calling.
void TBilFilterPanel::RefreshMemo()
{
    m_memo->setPlainText(FilterText().join(u'\n'));
    emit Changed();
}

bool TBilFilterPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the tree goes on to the chosen page's first control.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space switches the item only: the memo and the data stay until the filter is used.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (const std::optional<TFiltreType> type = CurrentType()) {
                SetEnable(*type, !ItemEnabled(*type));
                m_tree->viewport()->update();
                emit EnabledChanged();
            }
            // Swallowed even when no node is current, so the tree doesn't toggle the check box
            // itself, which would lead to OnTreeItemChanged and a memo refresh.
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && m_pages->currentWidget()) {
            // Goes from the visible page to its type and on to that type's first control. A
            // control on a disabled page doesn't take the focus, so the filter has to be enabled
            // for this to move it.
            for (const TFilterItem& item : m_items)
                if (item.Page == m_pages->currentWidget())
                    FirstControl(item.Typ)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

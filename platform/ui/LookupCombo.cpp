/*
 * Keeps one value chosen from a list model and shows it through a combo whose drop-down is a
 * multi-column tree. The source model feeds a sorting and filtering proxy, and both the combo and
 * the tree read that proxy, so row numbers from the combo must be mapped back before the source is
 * read. A user's choice travels through RowActivated to SetEditValue, while a change in the list
 * or its columns ends in Synchronise, which finds the row for the stored value again. The stored
 * value is the authority and the combo's current row only follows it.
 */
#include "LookupCombo.h"

#include "Values.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QTreeView>

namespace kis::ui {

namespace {

// Null equals only null, so an empty field never matches 0 or an empty text that is not null. As
// soon as one side is a string both are compared as text without regard to case: the number 5
// matches "5", and "ks" matches "KS". Row search, list filter and change detection all rest on
// this rule.
bool SameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

} // namespace

// The list as the drop-down shows it: sorted, optionally filtered on one field, with the captions
// of the declared columns.
class LookupListProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetCaptions(QHash<int, QString> captions) { m_captions = std::move(captions); }
    // The column is numbered as in the source model, and a negative one turns the filter off.
    // Refiltering makes the proxy report rows inserted or removed, which leads the lookup to
    // Synchronise.
    void SetEqualFilter(int column, const QVariant& value)
    {
        m_filterColumn = column;
        m_filterValue = value;
        invalidateFilter();
    }
    bool EqualFiltered() const { return m_filterColumn >= 0; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && sourceModel()) {
            // Captions are keyed by source column, so the section is mapped through a cell of the
            // first row. With no row shown the index is invalid and its column -1 finds no
            // caption; the proxy's own header text is then used.
            const auto caption = m_captions.constFind(mapToSource(index(0, section)).column());
            if (caption != m_captions.constEnd())
                return *caption;
        }
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

protected:
    // Czech order: "Česká republika" after "Čad" and before "Dánsko", not after "Žádná".
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        return CompareValues(NormalValue(left.data(sortRole())), NormalValue(right.data(sortRole()))) < 0;
    }

    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (m_filterColumn < 0)
            return true;
        // The edit value is compared, not the displayed text, and a null filter value keeps the
        // rows whose field is null.
        return SameValue(sourceModel()->index(row, m_filterColumn, parent).data(Qt::EditRole), m_filterValue);
    }

private:
    QHash<int, QString> m_captions;
    int m_filterColumn = -1;
    QVariant m_filterValue;
};

// The drop-down's list. The combo measures the drop-down by the cells of its model column, which
// the list hides when it shows other columns: such a cell stands in the row's first column shown.
class LookupListView : public QTreeView
{
public:
    // The combo is held by reference and asked for its model column at each search, so a display
    // column changed later is followed without telling the view.
    LookupListView(const QComboBox& combo, QWidget* parent) : QTreeView(parent), m_combo(combo) {}

    // Typed letters choose the row whose shown text begins with them, also while nothing is
    // chosen yet and the list is closed, where the tree's own search looks in no column shown.
    void keyboardSearch(const QString& search) override
    {
        // An empty search makes the next letters start anew, as in every item view.
        if (search.isEmpty()) {
            m_typing.invalidate();
            return;
        }
        const QAbstractItemModel* rows = model();
        if (!rows || rows->rowCount() == 0)
            return;
        const bool continuing =
            m_typing.isValid() && m_typing.elapsed() < QApplication::keyboardInputInterval();
        m_typed = continuing ? m_typed + search : search;
        m_typing.start();
        // One letter again and again steps through the rows that begin with it.
        const bool sameLetter = m_typed.count(m_typed.front()) == m_typed.size();
        const QString wanted = sameLetter ? QString(m_typed.front()) : m_typed;
        const QModelIndex current = currentIndex();
        // With row 3 current, a fresh "s" starts at row 4, so the next match is taken. A "k" soon
        // after makes "sk" and starts at the current row itself, which stays chosen if it still
        // fits. With no current row the search starts at 0.
        const int from = !current.isValid() ? 0 : current.row() + (continuing && !sameLetter ? 0 : 1);
        const int count = rows->rowCount();
        for (int step = 0; step < count; ++step) {
            // The remainder wraps the search past the last row: with 5 rows and a start at 4, the
            // rows tried are 4, 0, 1, 2, 3.
            const QModelIndex candidate = rows->index((from + step) % count, m_combo.modelColumn());
            if (RowBeginsWith(candidate, wanted)) {
                setCurrentIndex(candidate);
                return;
            }
        }
    }

    // The combo's own text or any column shown (a unit's code "ks" as well as its name).
    bool RowBeginsWith(const QModelIndex& row, const QString& wanted) const
    {
        if (row.data().toString().startsWith(wanted, Qt::CaseInsensitive))
            return true;
        for (int column = 0; column < model()->columnCount(); ++column)
            if (!isColumnHidden(column) &&
                row.siblingAtColumn(column).data().toString().startsWith(wanted, Qt::CaseInsensitive))
                return true;
        return false;
    }

    QRect visualRect(const QModelIndex& index) const override
    {
        if (!index.isValid() || !isColumnHidden(index.column()))
            return QTreeView::visualRect(index);
        // Columns are walked in the order the header shows them, which ApplyColumns may have made
        // different from the model's order.
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int column = header()->logicalIndex(visual);
            if (!isColumnHidden(column))
                return QTreeView::visualRect(index.siblingAtColumn(column));
        }
        return QTreeView::visualRect(index);
    }

private:
    const QComboBox& m_combo;
    QString m_typed;
    QElapsedTimer m_typing;
};

// The combo part: asks its owner before the drop-down opens and tells it when it closed.
class LookupComboBox : public QComboBox
{
public:
    explicit LookupComboBox(LookupCombo& owner) : QComboBox(&owner), m_owner(owner) {}

    // The owner is asked first and prepares the list in PopupOpening before the base class lays
    // the drop-down out, so changes made there already count for its size. An owner that refuses
    // gets neither PopupOpening nor a drop-down.
    void showPopup() override
    {
        if (!m_owner.CanDropDown())
            return;
        m_owner.PopupOpening();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        m_owner.PopupClosed();
    }

private:
    LookupCombo& m_owner;
};

// The view's initialiser dereferences m_combo, so the header must go on declaring m_combo before
// m_view: members are initialised in the order of declaration.
LookupCombo::LookupCombo(QWidget* parent)
    : QWidget(parent), m_proxy(new LookupListProxy(this)), m_combo(new LookupComboBox(*this)),
      m_view(new LookupListView(*m_combo, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_combo, 1);
    m_combo->setEditable(false);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->header()->setStretchLastSection(true);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_combo->setModel(m_proxy);
    m_combo->setView(m_view); // after the model, so the view shows the proxy
    m_combo->installEventFilter(this);
    setFocusProxy(m_combo);
    setFocusPolicy(Qt::StrongFocus);
    // The combo emits activated only for a choice by the user, so rows set by Synchronise do not
    // come back as new values.
    connect(m_combo, &QComboBox::activated, this, &LookupCombo::RowActivated);
    // A list read again may bring its columns only now: the shown and declared ones are found anew.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &LookupCombo::ApplyColumns);
    // Sorting, filtering and changes in the source move rows, so the current row is worked out
    // again from the value instead of being kept by number.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &LookupCombo::Synchronise);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &LookupCombo::Synchronise);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &LookupCombo::Synchronise);
}

LookupCombo::~LookupCombo() = default;

void LookupCombo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowEditColour();
}

void LookupCombo::FollowEditColour()
{
    // A closed combo paints its face in the button colour, so an edit colour given to the lookup
    // (a required or focused field) would not show: the face takes it.
    const QColor base = palette().color(QPalette::Base);
    // When the lookup's base colour is the application's usual one, an empty palette removes the
    // earlier override and the combo inherits its colours again.
    if (base == QApplication::palette(this).color(QPalette::Base)) {
        m_combo->setPalette(QPalette());
        return;
    }
    QPalette face = palette();
    face.setColor(QPalette::Button, base);
    m_combo->setPalette(face);
}

QComboBox* LookupCombo::Combo() const
{
    return m_combo;
}

void LookupCombo::SetListSource(QAbstractItemModel* model)
{
    // Stored before the proxy gets the model, because setSourceModel resets the proxy and the
    // reset already runs ApplyColumns, which looks the fields up in m_source.
    m_source = model;
    m_proxy->setSourceModel(model);
    ApplyColumns();
}

void LookupCombo::SetKeyFieldNames(const QString& names)
{
    m_keyFieldNames = names;
    Synchronise();
}

// Blank parts are dropped and spaces trimmed: "ID; Code;" gives "ID" and "Code".
QStringList LookupCombo::KeyFields() const
{
    QStringList fields;
    for (const QString& name : m_keyFieldNames.split(u';', Qt::SkipEmptyParts))
        if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
            fields << trimmed;
    return fields;
}

QString LookupCombo::KeyFieldFor(const QString& fieldName) const
{
    for (const QString& key : KeyFields())
        if (fieldName.isEmpty() || key.compare(fieldName, Qt::CaseInsensitive) == 0)
            return key;
    return {};
}

void LookupCombo::SetListFieldName(const QString& name)
{
    m_listFieldName = name;
    ApplyColumns();
}

void LookupCombo::SetListColumns(const QList<LookupColumn>& columns)
{
    m_columns = columns;
    ApplyColumns();
}

void LookupCombo::SetDropDownRows(int rows)
{
    m_combo->setMaxVisibleItems(rows);
}

void LookupCombo::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_combo->setEnabled(!readOnly);
    ReadOnlyChanged();
}

void LookupCombo::SetEditValue(const QVariant& value)
{
    const QVariant normalised = value.isValid() && !value.isNull() ? value : QVariant();
    // A change of type counts as a change although SameValue treats the number 5 and the text "5"
    // as equal. A text that differs only in case is stored but not announced.
    const bool changed = !SameValue(normalised, m_value) || normalised.typeId() != m_value.typeId();
    m_value = normalised;
    // The combo is brought into line before the signal, so a listener that reads DisplayText gets
    // the text of the new value.
    Synchronise();
    if (!changed)
        return;
    // Announced first, so that a bound field holds the value before what follows it is changed:
    // a follower writing its own field shows the record again, which would put the old value back.
    emit EditValueChanged(m_value);
    EditValueSet();
}

QString LookupCombo::DisplayText() const
{
    return m_combo->currentIndex() >= 0 ? m_combo->currentText() : m_combo->placeholderText();
}

// The first matching column wins. The result is -1 also when there is no source or it has been
// destroyed, so callers that check the column first may then use m_source without a test of their
// own.
int LookupCombo::FieldColumn(const QString& fieldName) const
{
    if (!m_source || fieldName.isEmpty())
        return -1;
    for (int column = 0; column < m_source->columnCount(); ++column) {
        QVariant name = m_source->headerData(column, Qt::Horizontal, data::DataSetModel::FieldNameRole);
        if (!name.isValid())
            name = m_source->headerData(column, Qt::Horizontal, Qt::DisplayRole);
        if (name.toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

// Searches the source rather than the proxy, so a row hidden by the list filter is still found. A
// null value finds no row, even where a row's key is null.
int LookupCombo::FindRow(const QString& fieldName, const QVariant& value) const
{
    const int column = FieldColumn(fieldName);
    if (column < 0 || value.isNull())
        return -1;
    for (int row = 0; row < m_source->rowCount(); ++row)
        if (SameValue(m_source->index(row, column).data(Qt::EditRole), value))
            return row;
    return -1;
}

// The row is one of the source model; a row taken from the combo must pass through
// SourceRowOfProxyRow first.
QVariant LookupCombo::ListValue(int row, const QString& fieldName) const
{
    const int column = FieldColumn(fieldName);
    return column >= 0 ? m_source->index(row, column).data(Qt::EditRole) : QVariant();
}

int LookupCombo::ListRowCount() const
{
    return m_proxy->rowCount();
}

// A field the list lacks gives column -1, which leaves the list unfiltered.
void LookupCombo::SetListFilter(const QString& fieldName, const QVariant& value)
{
    m_proxy->SetEqualFilter(FieldColumn(fieldName), value);
}

void LookupCombo::ClearListFilter()
{
    m_proxy->SetEqualFilter(-1, {});
}

bool LookupCombo::ListFiltered() const
{
    return m_proxy->EqualFiltered();
}

int LookupCombo::AddButton(const QIcon& icon, const QString& text, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setToolTip(toolTip);
    button->setText(text);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // Without focus of its own, a clicked button leaves the keyboard with the combo.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(m_combo->sizeHint().height());
    static_cast<QHBoxLayout*>(layout())->addWidget(button);
    m_buttons << button;
    connect(button, &QToolButton::clicked, this, [this, button] {
        // The number is looked up at the click because removing a button renumbers those after it:
        // once button 1 is removed, the former button 2 reports 1.
        if (const int index = m_buttons.indexOf(button); index >= 0)
            emit ButtonClicked(index + 1);
    });
    return static_cast<int>(m_buttons.size());
}

void LookupCombo::RemoveButton(int index)
{
    if (index < 1 || index > m_buttons.size())
        return;
    // Taken out of the list before it is deleted; deleting the widget also removes it from the
    // layout and ends its click connection.
    delete m_buttons.takeAt(index - 1).data();
}

QToolButton* LookupCombo::Button(int index) const
{
    return index >= 1 && index <= m_buttons.size() ? m_buttons.at(index - 1).data() : nullptr;
}

void LookupCombo::ShowPopup()
{
    m_combo->showPopup();
}

bool LookupCombo::CanDropDown() const
{
    return ListRowCount() > 0;
}

QString LookupCombo::MissingValueText(const QVariant&) const
{
    return {};
}

// Modifiers are part of the comparison, so Ctrl+F5 does not match a refresh key of F5. An empty
// RefreshKey matches nothing, though the added keys still count.
bool LookupCombo::IsRefreshKey(const QKeyEvent& event) const
{
    const QKeySequence pressed(event.keyCombination());
    return (!m_refreshKey.isEmpty() && pressed == m_refreshKey) || m_otherRefreshKeys.contains(pressed);
}

bool LookupCombo::KeyPressed(QKeyEvent* event)
{
    const QKeySequence pressed(event->keyCombination());
    if (IsRefreshKey(*event)) {
        emit RefreshKeyPressed();
        return true;
    }
    if (!m_readOnly && !m_clearKey.isEmpty() && pressed == m_clearKey) {
        // Clearing goes the same way as choosing a row, so it is announced and passed to
        // EditValueSet too.
        SetEditValue({});
        return true;
    }
    return false;
}

bool LookupCombo::eventFilter(QObject* watched, QEvent* event)
{
    // The list's reload key is no shortcut of the window while the lookup has the keyboard.
    if (watched == m_combo && event->type() == QEvent::ShortcutOverride &&
        IsRefreshKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which the next
        // test then hands to KeyPressed.
        event->accept();
        return true;
    }
    // Keys that KeyPressed does not consume go on to the combo, so arrows and typed letters keep
    // working.
    if (watched == m_combo && event->type() == QEvent::KeyPress && KeyPressed(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Works out the columns afresh from the declarations and the source, and may run any number of
// times. The displayed column is the list field if the source has it, else the first declared
// column found there, else column 0.
void LookupCombo::ApplyColumns()
{
    QHash<int, QString> captions;
    int displayColumn = FieldColumn(m_listFieldName);
    int popupWidth = 0;
    if (m_source) {
        QHeaderView* header = m_view->header();
        // Everything is hidden first, so a column from an earlier declaration or an undeclared one
        // does not stay visible.
        for (int column = 0; column < m_source->columnCount(); ++column)
            m_view->setColumnHidden(column, true);
        int visual = 0;
        for (const LookupColumn& declared : m_columns) {
            const int column = FieldColumn(declared.FieldName);
            if (column < 0)
                continue;
            if (displayColumn < 0)
                displayColumn = column;
            captions.insert(column, declared.Caption);
            // The proxy sorts by one column at a time, so if several are declared ascending the
            // last one found decides.
            if (declared.SortAscending)
                m_proxy->sort(column, Qt::AscendingOrder);
            // A column without width has already given its caption, its sorting and possibly the
            // displayed text; only its place in the grid is skipped.
            if (declared.Width <= 0)
                continue;
            m_view->setColumnHidden(column, false);
            // The position advances only for shown columns, so they stand in declared order from 0
            // without gaps, even when a declared field is missing from the source.
            header->moveSection(header->visualIndex(column), visual++);
            // The header has a single minimum for all its columns, so it is only ever lowered:
            // from 30, a MinWidth of 40 leaves 30 and one of 20 makes it 20. It is not set below
            // 1.
            header->setMinimumSectionSize(
                std::min(header->minimumSectionSize(), std::max(declared.MinWidth, 1)));
            // The larger figure wins: Width 80 with MinWidth 100 gives 100, and the same figure is
            // added to the list's minimum width.
            m_view->setColumnWidth(column, std::max(declared.Width, declared.MinWidth));
            popupWidth += std::max(declared.Width, declared.MinWidth);
        }
    }
    m_proxy->SetCaptions(std::move(captions));
    m_combo->setModelColumn(std::max(displayColumn, 0));
    m_view->setMinimumWidth(popupWidth);
    Synchronise();
}

void LookupCombo::Synchronise()
{
    const QStringList keys = KeyFields();
    // Only the first key field is searched. FindRow gives -1 without a source, so the next line
    // does not touch m_source in that case.
    const int sourceRow = keys.isEmpty() ? -1 : FindRow(keys.first(), m_value);
    // A source row 7 may stand at proxy row 2 after sorting. A row that the filter hides maps to
    // an invalid index with row -1, so its value is shown as a missing one although the source has
    // it.
    const int row = sourceRow < 0 ? -1 : m_proxy->mapFromSource(m_source->index(sourceRow, 0)).row();
    // Signals of the combo are held back while its row is set, since the value itself has not
    // changed here.
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(row);
    m_combo->setPlaceholderText(row < 0 && !m_value.isNull() ? MissingValueText(m_value) : QString());
}

int LookupCombo::SourceRowOfProxyRow(int row) const
{
    return m_proxy->mapToSource(m_proxy->index(row, 0)).row();
}

void LookupCombo::RowActivated(int row)
{
    const QStringList keys = KeyFields();
    if (m_readOnly || keys.isEmpty() || row < 0) {
        // The combo has already moved to the activated row, so a refused choice must be undone by
        // showing the row of the stored value again.
        Synchronise();
        return;
    }
    // SetEditValue looks the row up again by key, so where several rows share a key the combo ends
    // on the first of them in the source, whichever was clicked.
    SetEditValue(ListValue(SourceRowOfProxyRow(row), keys.first()));
}

} // namespace kis::ui

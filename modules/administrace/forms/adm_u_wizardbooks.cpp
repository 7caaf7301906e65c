/*
 * Shows the wizard's document books in a three-column grid and reads them back. The type column
 * leads a double life: the cell displays a description, while the table name that identifies the
 * type sits in a data role of the same item. The combo delegate, SetRow and SetBookType write both
 * together, and Books returns the role, so the displayed text never decides the type.
 */
#include "adm_u_wizardbooks.h"

#include "appframe/runtime/ac_Utils.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// The role that holds the table name in a type cell; code that changes the type has to set it as
// well as the text.
constexpr int TableNameRole = Qt::UserRole + 1;

// An unknown or empty table name gives an empty text, so the cell looks blank while the role still
// holds the name.
QString TypeDescription(const QString& tableName)
{
    for (const TAdmBookType& type : AdmWizardBookTypes())
        if (type.TableName == tableName)
            return type.Description;
    return {};
}

// The type of a book is chosen from the offered kinds; the empty first entry chooses none.
class BookTypeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cbTyp"));
        combo->addItem(QString(), QString());
        for (const TAdmBookType& type : AdmWizardBookTypes())
            combo->addItem(type.Description, type.TableName);
        // The parent given by the view owns the combo, and the view disposes of it when editing
        // ends.
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // findData gives -1 for a table name that is not offered; max turns that into 0, the empty
        // entry.
        combo->setCurrentIndex(std::max(0, combo->findData(index.data(TableNameRole).toString())));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* combo = static_cast<QComboBox*>(editor);
        // The default delegate would not store the combo's item data, so the table name and the
        // visible text are written separately. Entry 0 writes an empty string to both.
        model->setData(index, combo->currentData().toString(), TableNameRole);
        model->setData(index, combo->currentIndex() > 0 ? combo->currentText() : QString(), Qt::DisplayRole);
    }
};

} // namespace

// The order here is the order in the combo, moved by one for the empty entry: TEL_PLATBY is at
// index 1.
const std::vector<TAdmBookType>& AdmWizardBookTypes()
{
    static const std::vector<TAdmBookType> types{
        {QStringLiteral("TEL_PLATBY"), QStringLiteral("Telefonní platby")},
        {QStringLiteral("VPR_VYKAZ_D_P"), QStringLiteral("Průběžné výkazy práce")},
        {QStringLiteral("VPR_VYKAZ_M_P"), QStringLiteral("Mesíční výkazy práce")},
        {QStringLiteral("VST_FORMULARE"), QStringLiteral("Výkazy strojů")},
        {QStringLiteral("VVO_FORMULARE"), QStringLiteral("Výkazy vozidel")},
    };
    return types;
}

// Each table name here also occurs in AdmWizardBookTypes; one that did not would show a blank type
// cell.
std::vector<TAdmWizardBook> AdmWizardDefaultBooks()
{
    return {
        {QStringLiteral("TPL"), QStringLiteral("Telefonní platby"), QStringLiteral("TEL_PLATBY")},
        {QStringLiteral("VPR_D"), QStringLiteral("Výkazy práce - průběžné"), QStringLiteral("VPR_VYKAZ_D_P")},
        {QStringLiteral("VPR_M"), QStringLiteral("Výkazy práce - měsíční"), QStringLiteral("VPR_VYKAZ_M_P")},
        {QStringLiteral("VST"), QStringLiteral("Výkazy strojů"), QStringLiteral("VST_FORMULARE")},
        {QStringLiteral("VVO"), QStringLiteral("Výkazy vozidel"), QStringLiteral("VVO_FORMULARE")},
    };
}

TAdmWizardBooks::TAdmWizardBooks(QWidget* parent) : QTableWidget(0, 3, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Kód"), QStringLiteral("Popis"), QStringLiteral("Typ")});
    // The table does not take ownership of a column delegate, so the parent given here is what
    // frees it.
    setItemDelegateForColumn(colTYP, new BookTypeDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers include a change of the current cell, so moving to a cell, by Enter too,
    // opens its editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // With sorting on, a row could move between the setItem calls of SetRow and the later cells
    // would land in another row.
    setSortingEnabled(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(colKOD, QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(colPOPIS, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(colTYP, QHeaderView::Interactive);
    setColumnWidth(colKOD, 80);
    setColumnWidth(colTYP, 170);
    verticalHeader()->hide();
    setTabKeyNavigation(true);
}

// The row must already exist. The table takes ownership of the new items and deletes those they
// replace.
void TAdmWizardBooks::SetRow(int row, const TAdmWizardBook& book)
{
    auto* code = new QTableWidgetItem(book.Code);
    code->setBackground(clRequiredColor);
    setItem(row, colKOD, code);
    setItem(row, colPOPIS, new QTableWidgetItem(book.Description));
    auto* type = new QTableWidgetItem(TypeDescription(book.TableName));
    type->setData(TableNameRole, book.TableName);
    type->setBackground(clRequiredColor);
    setItem(row, colTYP, type);
}

void TAdmWizardBooks::SetBooks(const std::vector<TAdmWizardBook>& books)
{
    setRowCount(0);
    for (const TAdmWizardBook& book : books) {
        const int row = rowCount();
        insertRow(row);
        SetRow(row, book);
    }
}

std::vector<TAdmWizardBook> TAdmWizardBooks::Books() const
{
    std::vector<TAdmWizardBook> books;
    for (int row = 0; row < rowCount(); ++row) {
        // A cell may have no item, which reads as empty. Blank rows are returned as well, so the
        // result has one book per row.
        const auto text = [&](int column) {
            return item(row, column) ? item(row, column)->text().trimmed() : QString();
        };
        books.push_back({text(colKOD), text(colPOPIS),
                         item(row, colTYP) ? item(row, colTYP)->data(TableNameRole).toString() : QString()});
    }
    return books;
}

int TAdmWizardBooks::AddBook()
{
    const int row = rowCount();
    insertRow(row);
    // An empty book still creates all three items, which EditCell needs to open the code and
    // SetBookType needs to set a type.
    SetRow(row, {});
    EditCell(row, colKOD);
    return row;
}

void TAdmWizardBooks::DeleteFocusedBook()
{
    // The current row is -1 when no cell is current.
    if (currentRow() >= 0)
        removeRow(currentRow());
}

void TAdmWizardBooks::SetBookType(int row, const QString& tableName)
{
    // A row outside the table has no item, so the call then does nothing.
    if (QTableWidgetItem* type = item(row, colTYP)) {
        type->setData(TableNameRole, tableName);
        type->setText(TypeDescription(tableName));
    }
}

void TAdmWizardBooks::EditCell(int row, int column)
{
    setFocus();
    setCurrentCell(row, column);
    // Needed when the cell was already current: setCurrentCell then changes nothing and opens no
    // editor.
    editItem(item(row, column));
}

void TAdmWizardBooks::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState) {
        // Cells are numbered row by row. With 3 columns, row 1 column 2 gives 1 * 3 + 2 + 1 = 6,
        // which is row 2 column 0; in a table of two rows 6 is past the end and the current cell
        // stays.
        const int next = currentRow() * columnCount() + currentColumn() + 1;
        if (next < rowCount() * columnCount())
            setCurrentCell(next / columnCount(), next % columnCount());
        // Returns at the last cell too, so Enter is used up here and does not go on to press a
        // dialog's default button.
        return;
    }
    QTableWidget::keyPressEvent(event);
}

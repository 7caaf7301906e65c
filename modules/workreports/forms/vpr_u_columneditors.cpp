/*
 * Gives grid columns their texts and their typed editing. TVprTextColumnEditor holds a column's
 * rules as callbacks, and the delegate it creates applies them: the shown text goes into a line
 * edit, the typed text through the conversion, and the result into the grid. The show, read and
 * refusal functions are ready-made rules for hours, times and dates. Columns that need no typing
 * get a text per row through VprShowColumnAs, and the unit columns come as a linked pair that is
 * activated once the grid is built.
 */
#include "vpr_u_columneditors.h"

#include "../vpr_u_hodiny.h"
#include "../vpr_u_utils.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_UnitsComboBox.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/TypedNumbers.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTime>

#include <cmath>

namespace {

// Carries one column's editing between the view and TVprTextColumnEditor. It keeps no values
// itself: each call maps the view's index to a source row and asks the grid again, so sorting or
// filtering does not mislead it.
class TextColumnDelegate : public QStyledItemDelegate
{
public:
    TextColumnDelegate(kis::ui::Grid& grid, int column, TVprTextColumnEditor& editor)
        : m_grid(grid), m_column(column), m_editor(editor)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        // An index with no source row behind it has no value to edit, so no editor opens.
        if (m_grid.SourceRowOf(index) < 0)
            return nullptr;
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setMaxLength(m_editor.MaxLength());
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        const QVariant value = m_grid.CellValue(m_grid.SourceRowOf(index), m_column);
        // setText clears the line edit's modified flag, so after this only the user's own typing
        // lets setModelData write.
        edit->setText(m_editor.Text(value).value_or(value.toString()));
        edit->selectAll();
    }

    // Writes in stages, each of which may end the call: unchanged text, refused text, equal value,
    // then the write itself. Text goes through the column's conversion and not straight into the
    // model.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const int sourceRow = m_grid.SourceRowOf(index);
        auto* edit = static_cast<QLineEdit*>(editor);
        const QString typed = edit->text();
        const QVariant current = m_grid.CellValue(sourceRow, m_column);
        // Only what the user typed is written: an editor left over from a row read again writes
        // nothing into the row now in its place.
        if (sourceRow < 0 || !edit->isModified() ||
            typed == m_editor.Text(current).value_or(current.toString()))
            return;
        const std::optional<QVariant> value = m_editor.Convert()(typed, sourceRow);
        if (!value) {
            // A refusal is reported only when the column can say why the text does not read;
            // otherwise the cell just keeps its value.
            if (const QString reason = m_editor.Refusal ? m_editor.Refusal(typed) : QString();
                !reason.isEmpty())
                acErrorMessage(CentreMessage(QStringLiteral("messages.errors.field_value_invalid"))
                                   .arg(m_editor.RefusalCaption.isEmpty() ? m_grid.Column(m_column).Caption
                                                                          : m_editor.RefusalCaption) +
                               QLatin1Char('\n') + reason);
            return;
        }
        // Another spelling of the same value, such as 1.2.2030 typed over 01.02.2030, causes no
        // write and no OnWritten.
        if (*value == current)
            return;
        try {
            // OnWritten is told only when the grid reports that it took the value.
            if (m_grid.SetCellValue(sourceRow, m_column, *value) && m_editor.OnWritten)
                m_editor.OnWritten(m_grid, sourceRow, *value);
        } catch (const std::exception& error) {
            // Caught here because Qt calls this from its event handling, which exceptions must not
            // cross. An exception from OnWritten is reported here too.
            acShowDatabaseException(
                error, CentreMessage(QStringLiteral("messages.errors.cannot_post_record")), editor);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

protected:
    // The view installs the delegate as event filter on its editors, so Enter can be taken here
    // before the line edit sees it. Columns without OnEnter keep Qt's usual handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor && m_editor.OnEnter && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Commit has to come before close: the view reads the text out of the editor while
                // it still exists.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // Moved on once the view has let the editor go.
                QMetaObject::invokeMethod(
                    this,
                    [this, grid = QPointer<QWidget>(&m_grid)] {
                        // The call is queued, so the grid may be gone by now; the QPointer then
                        // reads null. If the delegate itself is destroyed first, Qt drops the
                        // call.
                        if (grid)
                            m_editor.OnEnter(m_grid);
                    },
                    Qt::QueuedConnection);
                // Stops the base class from handling the same key and committing and closing a
                // second time.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int sourceRow = m_grid.SourceRowOf(index);
        if (sourceRow < 0 || !m_editor.Background)
            return;
        // Text is forced to black together with the background, so a mark stays readable under a
        // palette with light text.
        if (const std::optional<QColor> colour = m_editor.Background(sourceRow)) {
            option->backgroundBrush = *colour;
            option->palette.setColor(QPalette::Text, Qt::black);
            // The mark of the day stays in the chosen row too: the selection shows in its other cells.
            option->palette.setColor(QPalette::Highlight, *colour);
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        }
    }

private:
    // The grid and the editor are held by reference, so both must outlive the delegate.
    kis::ui::Grid& m_grid;
    int m_column;
    TVprTextColumnEditor& m_editor;
};

} // namespace

// Only the field is checked. The row must already be in range, as the callers in VprShowColumnAs
// and the entry source column make sure.
kis::Variant VprRowValue(const kis::data::DataSet& rows, int row, const char* field)
{
    const kis::data::Field* column = rows.FindField(QLatin1String(field));
    return column ? rows.ValueAt(row, column->FieldNo()) : kis::Variant::Null();
}

void VprShowColumnAs(kis::ui::Grid& grid, const QString& field, TVprRowText text)
{
    // The text goes with the column's declaration, which stays the field's when the window sets its
    // columns anew (the record-state columns added), where a delegate would stay at a position.
    const int column = grid.ColumnOfField(field);
    if (column < 0)
        return;
    kis::ui::GridColumn declaration = grid.Column(column);
    // The callback is kept in the grid's own column and refers to that grid. It looks up the model
    // and data set on each call, so it follows a change of data; with none open it gives no text
    // of its own.
    declaration.RowText = [&grid, text = std::move(text)](int sourceRow) -> std::optional<QString> {
        const auto* model = qobject_cast<const kis::data::DataSetModel*>(grid.SourceModel());
        const kis::data::DataSet* rows = model ? model->GetDataSet() : nullptr;
        if (!rows || !rows->Active() || sourceRow < 0 || sourceRow >= rows->RecordCount())
            return std::nullopt;
        return text(*rows, sourceRow);
    };
    // The change above was made to a copy; without this call the grid would not learn of it.
    grid.UpdateColumn(column, declaration);
}

void VprShowColumnAsHours(kis::ui::Grid& grid, const QString& field)
{
    // The lambda keeps its own copy of the bytes, because VprRowValue takes a bare pointer and the
    // caller's string may be gone when a cell is drawn.
    const QByteArray name = field.toLatin1();
    VprShowColumnAs(grid, field, [name](const kis::data::DataSet& rows, int row) {
        return VprShowHours(VprRowValue(rows, row, name.constData()).ToQVariant());
    });
}

TVprTextColumnEditor::TVprTextColumnEditor(QString kind, int maxLength, TConvert convert, TShow show)
    : m_kind(std::move(kind)), m_maxLength(maxLength), m_convert(std::move(convert)), m_show(std::move(show))
{}

// The delegate is created without a parent, so the caller has to take it over.
QAbstractItemDelegate* TVprTextColumnEditor::CreateDelegate(kis::ui::Grid& grid, int column)
{
    return new TextColumnDelegate(grid, column, *this);
}

// Without a show function there is no text from here, and the delegate falls back to the value's
// own toString.
std::optional<QString> TVprTextColumnEditor::Text(const QVariant& value) const
{
    if (!m_show)
        return std::nullopt;
    return m_show(value);
}

// The value counts days, so 0.3125 stands for seven and a half hours. Null and anything that is
// not a number give an empty text.
QString VprShowHours(const QVariant& days)
{
    bool ok = false;
    const double value = days.toDouble(&ok);
    return days.isNull() || !ok ? QString() : VprHoursText(value);
}

QString VprShowTime(const QVariant& time)
{
    return time.isNull() ? QString() : kis::ui::TimeOfDayText(time.toTime());
}

QString VprShowDate(const QVariant& date)
{
    return date.isNull() ? QString() : date.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

std::optional<QVariant> VprReadTime(const QString& typed)
{
    return kis::ui::ReadTimeOfDay(typed);
}

// Asks the same reader as VprReadTime, so a text that reads there gets no reason here.
QString VprTimeRefusal(const QString& typed)
{
    return kis::ui::ReadTimeOfDay(typed) ? QString() : kis::ui::NotATimeText(typed);
}

QString VprHoursRefusal(const QString& typed)
{
    return kis::ui::ReadHours(typed) ? QString() : kis::ui::NotHoursText(typed);
}

QString VprDateRefusal(const QString& typed)
{
    return VprReadDate(typed) ? QString() : QStringLiteral("„%1“ není datum.").arg(typed.trimmed());
}

// Tries the formats in turn and takes the first that gives a valid date; surrounding spaces do not
// matter.
std::optional<QVariant> VprReadDate(const QString& typed)
{
    // A null of the date type clears the cell. It differs from returning nothing, which refuses
    // the text.
    if (typed.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QDate));
    for (const QString& format :
         {QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(typed.trimmed(), format);
        // Qt places a two-digit year in the 1900s, so 5.3.24 first reads as 1924 and is moved to
        // 2024; in the same way 99 becomes 2099.
        if (date.isValid())
            return QVariant(format == QLatin1String("d.M.yy") ? date.addYears(100) : date);
    }
    return std::nullopt;
}

// Each call makes its own pair of editors, so lists do not share them; copies of the returned
// columns do.
std::pair<kis::ui::GridColumn, kis::ui::GridColumn> VprUnitColumns(int unitWidth, int itemWidth)
{
    auto units = std::make_shared<TrpsUnitsColumnEditor>();
    auto items = std::make_shared<TrpsUnitItemsColumnEditor>();
    // Each editor learns the other's field, because the items on offer depend on the unit in the
    // same row.
    units->SetUnitItemsColumn(items, QStringLiteral("ID_POLOZKY_UTVARU"));
    items->SetUnitsField(QStringLiteral("ID_UTVARU"));
    units->Properties()->SetModuleName(QString::fromLatin1(csVprModuleName));
    kis::ui::GridColumn unit(QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar"), unitWidth);
    unit.Editor = units;
    kis::ui::GridColumn item(QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka útvaru"),
                             itemWidth);
    item.Editor = items;
    // Their codes and names read as texts, though the fields hold numbers.
    unit.Alignment = item.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return {unit, item};
}

void VprActivateUnitColumns(kis::ui::Grid& grid)
{
    const int column = grid.ColumnOfField(QStringLiteral("ID_UTVARU"));
    if (column < 0)
        return;
    // A column with no editor or one of another kind gives a null pointer here and is left as it
    // is.
    if (auto units = std::dynamic_pointer_cast<TrpsUnitsColumnEditor>(grid.Column(column).Editor))
        units->SetActive(true);
}

/*
 * Shows a data set's buffered records to Qt views as a table and lets the current row of each side
 * follow the other. The constructor relays the data set's about-to and done signals to Qt's
 * matching begin and end calls, and m_columns, refilled at each reset, maps columns to visible
 * fields. Cell values are read from the record buffer on request and edits pass through the data
 * set's own edit state, so no values are kept here. m_syncing marks moves that the model itself
 * set off, so that they are not echoed back.
 */
#include "DataSetModel.h"

#include "DataSet.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPixmapCache>

namespace kis::data {

namespace {

// A stored picture (a logo, a photo) as the icon a cell shows, decoded once per picture; none for
// bytes that are no picture.
QVariant PictureOf(const Variant& value)
{
    if (value.Type() != VariantType::Bytes)
        return {};
    const QByteArray bytes = value.AsBytes();
    // The key depends on the bytes alone, so the same picture in several rows or fields is decoded
    // once and shared.
    const QString key = QStringLiteral("kis-picture-%1-%2").arg(qHash(bytes)).arg(bytes.size());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap::fromImage(QImage::fromData(bytes));
        if (picture.isNull())
            return {};
        QPixmapCache::insert(key, picture);
    }
    return QIcon(picture);
}

bool IsNumeric(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

} // namespace

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    // A view moves its current index along with inserted and removed rows; that is no choice of
    // the user and must not move the data set.
    auto quietly = [this](auto step) {
        // The earlier value is put back instead of false, so a structural change arriving inside
        // SetCurrentRow leaves the flag set until that move is over.
        const bool syncing = std::exchange(m_syncing, true);
        step();
        m_syncing = syncing;
    };
    connect(dataSet, &DataSet::ModelAboutToReset, this,
            [this, quietly] { quietly([this] { beginResetModel(); }); });
    connect(dataSet, &DataSet::ModelReset, this, [this, quietly] {
        // The columns change between begin and end of the reset, the only time views accept a new
        // column count.
        Rebuild();
        quietly([this] { endResetModel(); });
    });
    connect(dataSet, &DataSet::RowsAboutToBeInserted, this,
            [this, quietly](int first, int last) { quietly([&] { beginInsertRows({}, first, last); }); });
    connect(dataSet, &DataSet::RowsInserted, this, [this, quietly] { quietly([this] { endInsertRows(); }); });
    connect(dataSet, &DataSet::RowsAboutToBeRemoved, this,
            [this, quietly](int first, int last) { quietly([&] { beginRemoveRows({}, first, last); }); });
    connect(dataSet, &DataSet::RowsRemoved, this, [this, quietly] { quietly([this] { endRemoveRows(); }); });
    connect(dataSet, &DataSet::RowChanged, this, [this](int row) {
        // Without a visible field the last column would be 0 - 1 = -1, which gives no valid index
        // to report.
        if (row >= 0 && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
    });
    connect(dataSet, &DataSet::AllRowsChanged, this, [this] {
        if (rowCount() > 0 && !m_columns.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, static_cast<int>(m_columns.size()) - 1));
    });
    connect(dataSet, &DataSet::CurrentRowChanged, this, [this](int row) {
        // During SetCurrentRow the view is already on the new row, so telling it again is
        // needless.
        if (!m_syncing)
            emit CurrentRowChanged(row);
    });
    // Fields may exist before the model does, and no reset signal would then announce them.
    Rebuild();
}

void DataSetModel::Rebuild()
{
    m_columns.clear();
    if (!m_dataSet)
        return;
    // With fields 0, 1 and 2 and field 1 hidden, m_columns becomes {0, 2}, so column 1 shows field
    // 2. A later change of visibility takes effect at the next reset.
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (m_dataSet->Fields(i).Visible())
            m_columns.push_back(i);
}

Field* DataSetModel::FieldOfColumn(int column) const
{
    if (!m_dataSet || column < 0 || column >= static_cast<int>(m_columns.size()))
        return nullptr;
    return &m_dataSet->Fields(m_columns[static_cast<std::size_t>(column)]);
}

// A hidden field gives -1, just as an unknown name does.
int DataSetModel::ColumnOfField(const QString& fieldName) const
{
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        if (FieldOfColumn(static_cast<int>(c))->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, hence 0 under a valid parent. The count covers the records
    // fetched so far and grows through fetchMore.
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    const Field* field = FieldOfColumn(index.column());
    // An invalid index has column -1 and a destroyed data set yields no field either, so past this
    // test m_dataSet can be used.
    if (!field || index.row() >= m_dataSet->RecordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A picture's bytes are no text.
        if (field->DataType() == FieldType::Blob)
            return QString();
        return m_dataSet->ValueAt(index.row(), field->FieldNo()).AsString();
    case Qt::DecorationRole:
        return field->DataType() == FieldType::Blob
                   ? PictureOf(m_dataSet->ValueAt(index.row(), field->FieldNo()))
                   : QVariant();
    case Qt::EditRole:
        // Editors get the typed value here, where DisplayRole gives its text.
        return m_dataSet->ValueAt(index.row(), field->FieldNo()).ToQVariant();
    case Qt::TextAlignmentRole:
        return IsNumeric(field->DataType()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Field* field = FieldOfColumn(index.column());
    if (role != Qt::EditRole || !field || field->ReadOnly() || !m_dataSet || !m_dataSet->Active() ||
        !m_dataSet->CanModify() || index.row() >= m_dataSet->RecordCount())
        return false;
    // Rows count from 0 and RecNo from 1, so row 4 is record 5. A pending change on another record
    // is posted before moving; if that throws, neither the move nor the new value happens.
    if (m_dataSet->RecNo() != index.row() + 1) {
        m_dataSet->CheckBrowseMode();
        m_dataSet->SetRecNo(index.row() + 1);
    }
    // A record already in edit or insert state takes the value into its pending change.
    if (m_dataSet->State() == DataSetState::Browse)
        m_dataSet->Edit();
    field->SetValue(Variant::FromQVariant(value));
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == FieldNameRole))
        if (const Field* field = FieldOfColumn(section))
            return role == FieldNameRole ? field->FieldName() : field->DisplayLabel();
    // Row headers and other roles get Qt's defaults, such as section numbers counted from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    // A view may ask for rows while a long read lets events run; refusing then keeps a second read
    // from starting.
    return !parent.isValid() && m_dataSet && m_dataSet->Active() && !m_dataSet->AllFetched() &&
           !m_dataSet->Reading();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        m_dataSet->FetchMore(m_fetchBlock);
}

void DataSetModel::SetCurrentRow(int row)
{
    // A row that is already current ends the round trip when the view has just followed the data
    // set: row 7 coming back while RecNo is 8 does nothing.
    if (m_syncing || !m_dataSet || !m_dataSet->Active() || row < 0 || row + 1 == m_dataSet->RecNo())
        return;
    m_syncing = true;
    // The flag must be cleared when the move throws too, or every later row change would be
    // ignored in both directions.
    try {
        m_dataSet->SetRecNo(row + 1);
    } catch (...) {
        m_syncing = false;
        throw;
    }
    m_syncing = false;
}

void DataSetModel::AttachView(QAbstractItemView* view)
{
    // The model is set first because this gives the view a new selection model, the one to connect
    // to.
    view->setModel(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    SetCurrentRow(current.row());
            });
    const QPointer<QAbstractItemView> target(view);
    connect(this, &DataSetModel::CurrentRowChanged, view, [this, target](int row) {
        if (!target || row < 0 || row >= rowCount())
            return;
        // The user's column is kept while the row moves; a view without a current index reports
        // -1, which becomes column 0.
        const int column = std::max(0, target->currentIndex().column());
        target->setCurrentIndex(index(row, column));
    });
}

} // namespace kis::data

#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractItemView;

namespace kis::data {

class DataSet;
class Field;

// An item model over a data set: one row per buffered record, one column per visible field.
// Records are fetched in blocks as the view scrolls, and the view's current row and the data
// set's current record follow each other.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Header role that names a column's field, so that views can bind declared columns by name.
    static constexpr int FieldNameRole = Qt::UserRole + 1;

    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* GetDataSet() const { return m_dataSet; }
    int FetchBlock() const { return m_fetchBlock; }
    void SetFetchBlock(int rows) { m_fetchBlock = std::max(1, rows); }

    Field* FieldOfColumn(int column) const;
    int ColumnOfField(const QString& fieldName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Edits the record of the row (the data set moves to it); posting is the data set owner's.
    // Throws the data set's error when the value is refused. The model does not mark its items
    // editable: a view that edits in place decides that itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Keeps the view's current row and the data set's current record in step.
    void AttachView(QAbstractItemView* view);

public slots:
    // Moves the data set to the record of that row.
    void SetCurrentRow(int row);

signals:
    void CurrentRowChanged(int row);

private:
    void Rebuild();

    QPointer<DataSet> m_dataSet;
    std::vector<int> m_columns; // field index of each column
    int m_fetchBlock = 500;
    bool m_syncing = false;
};

} // namespace kis::data

#pragma once

#include <QAbstractTableModel>

class TacRecordsModel;

// The columns of the notations grid over a record's notations: "Poznámka" (the text, written in
// the grid), and "Datum" and "Čas" of its creation.
class TrpsNotationColumns : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        clValue,
        clDate,
        clTime,
        clCount
    };

    explicit TrpsNotationColumns(TacRecordsModel& notations, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    // The notation's cell of the text or of the creation time.
    QModelIndex SourceIndex(const QModelIndex& index) const;

    TacRecordsModel& m_notations;
};

/*
 * Presents the rows of a notations model as a three-column table, one source row to one table row.
 * Nothing is copied: reads, flags and edits go through SourceIndex to the source cell, and the
 * date and time columns both map to the one creation field, which data() splits into two texts.
 * The constructor repeats the source's change signals as this model's own, so an attached view
 * follows the source. The source is held by reference and must outlive the use of this table.
 */
#include "rps_NotationColumns.h"

#include "appframe/db/ac_RecordsModel.h"

#include <QDateTime>

namespace {

const QString ValueField = QStringLiteral("VALUE");
const QString CreatedField = QStringLiteral("CREATE_DATE_TIME");

} // namespace

TrpsNotationColumns::TrpsNotationColumns(TacRecordsModel& notations, QObject* parent)
    : QAbstractTableModel(parent), m_notations(notations)
{
    // The rows are the notations' rows: every change of theirs is one of these.
    connect(&notations, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&notations, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // The source's parent index is dropped because this table is flat; the row range passes
    // unchanged, since row n here is row n there.
    connect(&notations, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&notations, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&notations, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&notations, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&notations, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // The change is widened to the full row because source columns do not line up with
                // these: one creation value feeds two cells. A change in source row 3 is reported
                // for columns 0 to 2 of row 3.
                emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), clCount - 1));
            });
    connect(&notations, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
}

int TrpsNotationColumns::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_notations.rowCount();
}

int TrpsNotationColumns::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : clCount;
}

QModelIndex TrpsNotationColumns::SourceIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return m_notations.index(index.row(),
                             m_notations.ColumnOf(index.column() == clValue ? ValueField : CreatedField));
}

QVariant TrpsNotationColumns::data(const QModelIndex& index, int role) const
{
    const QModelIndex source = SourceIndex(index);
    if (!source.isValid())
        return {};
    if (index.column() == clValue)
        return source.data(role);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The edit role gives the value itself rather than its display text, so it can be formatted
    // here; without a valid creation time both cells stay empty.
    const QDateTime created = source.data(Qt::EditRole).toDateTime();
    if (!created.isValid())
        return {};
    // Neither format pads the leading part: the fifth of March begins "5.3." and five past nine in
    // the morning gives "9:05".
    return index.column() == clDate ? created.date().toString(QStringLiteral("d.M.yyyy"))
                                    : created.time().toString(QStringLiteral("H:mm"));
}

QVariant TrpsNotationColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case clValue:
        return QStringLiteral("Poznámka");
    case clDate:
        return QStringLiteral("Datum");
    case clTime:
        return QStringLiteral("Čas");
    default:
        return {};
    }
}

Qt::ItemFlags TrpsNotationColumns::flags(const QModelIndex& index) const
{
    // An invalid index has column -1, so it misses this branch and ends with no flags.
    if (index.column() == clValue)
        return m_notations.flags(SourceIndex(index));
    // The creation is the database's: read, never typed.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TrpsNotationColumns::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The column test comes first, so an edit of a date or time cell is refused before the source
    // is touched. No dataChanged is emitted here; views hear of the edit through the source's
    // signal.
    return index.column() == clValue && m_notations.setData(SourceIndex(index), value, role);
}

/*
 * Stores the state of a running database update as one JSON object and reads it back. Write
 * replaces the whole record, and Read accepts it only if its step is known. The two share the key
 * names and the table of step names, so a change to either has to fit records already on disk.
 */
#include "ac_UpdateJournal.h"

#include "appframe/runtime/ac_Utils.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>

namespace {

// Indexed by the value of TacUpdateStep, so order and number must match the enumeration: Replace
// is 3 and gives "replace". Changing a name makes records that hold the old one unreadable.
constexpr std::array StepNames{"shutdown", "backup",   "testrestore", "replace",
                               "scripts",  "rollback", "online"};

std::optional<TacUpdateStep> StepOf(const QString& name)
{
    for (std::size_t i = 0; i < StepNames.size(); ++i)
        if (name == QLatin1String(StepNames[i]))
            return static_cast<TacUpdateStep>(i);
    return std::nullopt;
}

} // namespace

bool TacUpdateJournal::Exists() const
{
    return QFileInfo::exists(m_fileName);
}

std::optional<TacUpdateState> TacUpdateJournal::Read() const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Broken JSON yields an empty object, whose missing step is an unknown name, so Read returns
    // nothing. Other missing keys do not fail; they leave empty texts or an invalid time. Exists
    // tells an unreadable record from an absent one.
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const std::optional<TacUpdateStep> step = StepOf(record.value(QLatin1String("step")).toString());
    if (!step)
        return std::nullopt;
    TacUpdateState state;
    state.Step = *step;
    state.Database = record.value(QLatin1String("database")).toString();
    state.FromVersion = record.value(QLatin1String("from")).toString();
    state.ToVersion = record.value(QLatin1String("to")).toString();
    state.BackupFile = record.value(QLatin1String("backup")).toString();
    state.TestDatabase = record.value(QLatin1String("test")).toString();
    state.Started = QDateTime::fromString(record.value(QLatin1String("started")).toString(), Qt::ISODate);
    return state;
}

bool TacUpdateJournal::Write(const TacUpdateState& state) const
{
    const QJsonObject record{
        {QLatin1String("step"), QLatin1String(StepNames[static_cast<std::size_t>(state.Step)])},
        {QLatin1String("database"), state.Database},
        {QLatin1String("from"), state.FromVersion},
        {QLatin1String("to"), state.ToVersion},
        {QLatin1String("backup"), state.BackupFile},
        {QLatin1String("test"), state.TestDatabase},
        {QLatin1String("started"), state.Started.toString(Qt::ISODate)},
    };
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QFileInfo(folder).isDir() && !MakePrivateFolder(folder))
        return false;
    // Written beside and renamed over the old record after it reached the disk: a record is whole.
    QSaveFile file(m_fileName);
    // The rights are narrowed before the content goes in. Any failure in the chain skips the
    // commit, and the previous record stays as it was.
    return file.open(QIODevice::WriteOnly) &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(QJsonDocument(record).toJson()) > 0 && file.commit();
}

bool TacUpdateJournal::Remove() const
{
    // Removing a file that is not there fails, yet the aim is reached, so absence counts as
    // success.
    return QFile::remove(m_fileName) || !Exists();
}

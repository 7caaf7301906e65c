// The database version test of the application centre.
#include "ac_AppCentrePrivate.h"

#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_Dialogs.h"

#include "kis/BuildInfo.h"

namespace {

// The user texts that differ between the two databases, picked once at the start of a test. The
// kind fills the second placeholder of the update question, so its Czech ending must fit that
// sentence.
struct DatabaseTexts
{
    QString checking;
    QString cannotCheck;
    QString kind; // "systémové databáze" / "datové databáze"
};

DatabaseTexts TextsOf(TDatabaseType type)
{
    // Any type other than dbtSettings gets the data database texts, the same split
    // TestAndUpdateDatabaseVersion makes when it picks the reader and stores the result.
    if (type == dbtSettings)
        return {QStringLiteral("Kontroluji verzi systémové databáze.."),
                QStringLiteral("Nepodařilo se ověřit verzi systémové databáze!"),
                QStringLiteral("systémové databáze")};
    return {QStringLiteral("Kontroluji verzi datové databáze.."),
            QStringLiteral("Nepodařilo se ověřit verzi datové databáze!"), QStringLiteral("datové databáze")};
}

} // namespace

QString TacAppCentre::ProgramVersion() const
{
    // A version set in the private data wins; the build's constant serves only while that is
    // empty.
    return d->programVersion.isEmpty() ? QStringLiteral(KIS_VERSION) : d->programVersion;
}

// Compares part by part as numbers, and the first difference from the left decides. For "5.10.0"
// against "5.9.3" the second parts give 10 > 9, so the result is 1, where a text comparison would
// say the opposite. The result is 0 for equal, 1 for a newer program, -1 for a newer database and
// 2 when the number of parts differs; only equality returns true.
bool TacAppCentre::CompareVersions(const QString& programVersion, const QString& dbVersion, int& result)
{
    const QStringList program = programVersion.split(u'.');
    const QStringList database = dbVersion.split(u'.');
    // "5.1" against "5.1.0" ends here with 2, as missing parts are not taken as zeros. An empty
    // version still splits into one empty part.
    if (program.size() != database.size()) {
        result = 2;
        return false;
    }
    for (qsizetype i = 0; i < program.size(); ++i) {
        // Text that is no number converts to 0, so "5.x" compares equal to "5.0".
        const qlonglong p = program[i].trimmed().toLongLong();
        const qlonglong d = database[i].trimmed().toLongLong();
        if (p != d) {
            result = p > d ? 1 : -1;
            return false;
        }
    }
    result = 0;
    return true;
}

namespace {

// Runs the procedure and takes the version and date from its first row. Without a database or a
// row it returns false and leaves both outputs as they were. Database errors are not caught here
// and pass through to the caller.
bool ReadVersion(TacAppCentre* centre, TacDatabase* database, const QString& procedure, const QString& name,
                 QString& version, QDateTime& date)
{
    if (!database)
        return false;
    TacSelectProc reader(centre);
    reader.setObjectName(name);
    reader.SetTransaction(database->DefaultTransaction());
    reader.SetProcName(procedure);
    reader.Open();
    const bool found = !reader.IsEmpty();
    if (found) {
        version = reader.FieldByName(QStringLiteral("DBVERSION")).AsString().trimmed();
        const kis::Variant when = reader.FieldByName(QStringLiteral("DBDATE")).Value();
        // A missing date becomes an invalid QDateTime and does not count as a failed read.
        date = when.IsEmptyOrNull() ? QDateTime() : when.AsDateTime();
    }
    reader.Close();
    return found;
}

} // namespace

bool TacAppCentre::GetSettingsDBVesion(QString& version, QDateTime& date)
{
    return ReadVersion(this, d->settingsDatabase.get(), QStringLiteral("P_DB_VERSION_READ"),
                       QStringLiteral("spSettingsDBVersion"), version, date);
}

bool TacAppCentre::GetBaseDBVesion(QString& version, QDateTime& date)
{
    return ReadVersion(this, d->baseDatabase.get(), QStringLiteral("P_SYS$DB_VERSION_READ"),
                       QStringLiteral("spGetBaseDBVersion"), version, date);
}

// Reads the version, compares it with the program's and ends in one of four ways: equal, newer
// database, incomparable or newer program. Only the last can lead to an update, and then only for
// an administrator who agrees.
TUpdateDatabaseResult TacAppCentre::TestAndUpdateDatabaseVersion(TDatabaseType type)
{
    const DatabaseTexts texts = TextsOf(type);
    Announce(texts.checking);
    QString version;
    QDateTime date;
    try {
        const bool read =
            type == dbtSettings ? GetSettingsDBVesion(version, date) : GetBaseDBVesion(version, date);
        // Thrown so that a missing database or an empty result takes the same path as a database
        // error.
        if (!read)
            throw EacException(texts.cannotCheck);
    } catch (const std::exception& error) {
        // The general dialog follows only when the first handler reports that it did not deal with
        // the error.
        if (!HandleDatabaseError(error, texts.cannotCheck))
            acShowDatabaseException(error, texts.cannotCheck);
        return udrError;
    }
    const QString program = ProgramVersion();
    int comparison = 0;
    // The return value is not needed, as the comparison result already tells the four cases apart.
    CompareVersions(program, version, comparison);
    switch (comparison) {
    case 0:
        // Version and date are recorded here only once they are known to match the program.
        if (type == dbtSettings) {
            SetVersionSettingsDatabase(version);
            d->dateSettingsDatabase = date;
        } else {
            SetVersionBaseDatabase(version);
            d->dateBaseDatabase = date;
        }
        return udrNoUpdate;
    case -1:
        ShowErrorMessage(type == dbtSettings
                             ? QStringLiteral("Systémová databáze má vyyšší verzi než program!")
                             : QStringLiteral("Databáze %1 má vyyšší verzi než program!").arg(version));
        return d->testModul ? udrNoUpdate : udrError;
    case 2:
        return udrNoUpdate;
    // Only 1 is left at this point: the program is newer than the database.
    default:
        break;
    }
    // Unlike the other mismatches, this one gives an error even when testModul is set.
    if (!d->userIsAdministrator) {
        acMessageDlg(QStringLiteral(
                         "Verze programu %1 neodpovídá verzi databáze %2!\rKontaktujte svého administrátora.")
                         .arg(program, version),
                     mtConfirmation, {mbOK}, 0);
        return udrError;
    }
    if (acMessageDlg(
            QStringLiteral("Verze programu %1 neodpovídá verzi %2 %3! Chcete provést aktualizaci databáze?")
                .arg(program, texts.kind, version),
            mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return d->testModul ? udrNoUpdate : udrError;
    return UpdateDatabaseInPlace(type, program, version);
}

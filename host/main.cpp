// Until the desktop window exists: create (first time) and open the settings database in the
// user's data folder and print its version.
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/DatabaseBuilder.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrovan"));
    QCoreApplication::setApplicationName(QStringLiteral("KestrovanIS"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIS_VERSION));
    kis::fb::Client::PrepareEnvironment(QCoreApplication::applicationDirPath());
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    kis::fb::ConnectionParams params;
    params.Database = QDir(dataDir).filePath(QStringLiteral("Settings.fdb"));
    try {
        if (!QFileInfo::exists(params.Database)) {
            out << "Vytvářím databázi nastavení " << params.Database << "..." << Qt::endl;
            const kis::fb::UpdateArchive archive(
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("UpdateScripts.zip")));
            kis::fb::DatabaseBuilder(archive, kis::fb::DatabaseKind::Settings).Create(params);
        }
        kis::fb::Attachment database;
        database.Attach(params);
        kis::fb::Transaction transaction(database, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                                    QStringLiteral("rec_version"), QStringLiteral("nowait")});
        transaction.Start();
        kis::fb::Statement version(database, transaction,
                                   QStringLiteral("SELECT DBVERSION, DBDATE FROM P_DB_VERSION_READ"));
        version.Execute();
        if (!version.Fetch()) {
            err << "Databáze nastavení nemá uloženou verzi." << Qt::endl;
            return 1;
        }
        out << "Databáze nastavení: " << params.Database << Qt::endl
            << "Verze databáze: " << version.Value(0).AsString() << " (" << version.Value(1).AsString() << ")"
            << Qt::endl
            << "Verze programu: " << KIS_VERSION << Qt::endl;
    } catch (const std::exception& e) {
        err << "Chyba: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}

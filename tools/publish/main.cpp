// kestrovan-publish DATABASE FOLDER: replaces the program files listed in the settings database by
// those of FOLDER, in one transaction. The user is an administrator of the settings database
// (--user, SYSDBA unless given); the password comes from the environment variable KIS_PASSWORD,
// never from the command line, where other users could read it.
#include "ProgramFiles.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace fb = kis::fb;

namespace {

// Reads the file as raw bytes and throws with the system's reason when it cannot be opened, which
// ends the publishing before its commit.
QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Soubor %1 nelze přečíst: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

// Checks the whole list of files first and connects only then, so an empty or refused folder
// leaves the database untouched. After that the old list is cleared and the new files are stored
// one by one in the same transaction.
void Publish(const QString& database, const QString& user, const QString& folder, QTextStream& out)
{
    const QStringList files = PublishedFiles(folder);
    // An empty folder has to stop here: going on would clear the published files and commit with
    // nothing in their place.
    if (files.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Ve složce %1 nejsou žádné soubory.").arg(folder).toStdString());
    // The names are compared with the folder this tool runs from, where a published file must not
    // be named like an existing folder.
    if (const QString refused = RefusedNames(files, QCoreApplication::applicationDirPath());
        !refused.isEmpty())
        throw std::runtime_error((refused + QStringLiteral(" Nic nebylo zveřejněno.")).toStdString());
    fb::ConnectionParams params;
    params.Database = database;
    params.User = user;
    params.Password = qEnvironmentVariable("KIS_PASSWORD");
    params.Role = QStringLiteral("USERS");
    fb::Attachment attachment;
    attachment.Attach(params);
    fb::Transaction transaction(attachment);
    transaction.Start();
    // Clearing comes before the first store, so files that the new build no longer has do not stay
    // listed.
    fb::Statement clear(attachment, transaction, QStringLiteral("EXECUTE PROCEDURE P_CLIENT_BINARIES_CLEAR"));
    clear.Execute();
    // One statement serves all files; its three parameters are set again before each Execute.
    fb::Statement store(attachment, transaction,
                        QStringLiteral("EXECUTE PROCEDURE P_CLIENT_BINARIES_STORE(:AFILE_NAME, :AHASH, "
                                       ":AFILE_CONTENT)"));
    const QDir root(folder);
    for (const QString& relative : files) {
        // The hash and the stored content come from the same bytes in memory, so they agree even
        // if the file changes on disk meanwhile.
        const QByteArray content = ReadWhole(root.filePath(relative));
        store.SetParam(QStringLiteral("AFILE_NAME"), relative);
        store.SetParam(
            QStringLiteral("AHASH"),
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex()));
        store.SetParam(QStringLiteral("AFILE_CONTENT"), content);
        store.Execute();
        // Shows progress only: the names appear before the commit, and the count after it is the
        // sign that the files are published.
        out << relative << Qt::endl;
    }
    transaction.Commit();
    out << QStringLiteral("Zveřejněno souborů: %1").arg(files.size()) << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Uloží programové soubory sestavení do systémové databáze (heslo v KIS_PASSWORD)."));
    parser.addHelpOption();
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Uživatel (správce)."),
                                        QStringLiteral("jméno"), QStringLiteral("SYSDBA"));
    parser.addOption(userOption);
    parser.addPositionalArgument(QStringLiteral("databáze"), QStringLiteral("Systémová databáze."));
    parser.addPositionalArgument(QStringLiteral("složka"), QStringLiteral("Složka programu sestavení."));
    // Prints the help or an error about an unknown option and ends the program by itself in those
    // cases.
    parser.process(application);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2) {
        err << parser.helpText();
        return 2;
    }
    try {
        Publish(arguments[0], parser.value(userOption), arguments[1], out);
        return 0;
    } catch (const std::exception& error) {
        // The messages were turned into UTF-8 by toStdString, so they are read back as UTF-8 to
        // keep the Czech letters.
        err << QString::fromUtf8(error.what()) << Qt::endl;
        return 1;
    }
}

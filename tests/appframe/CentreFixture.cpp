/*
 * Gives each test a centre on temporary folders: the program folder gets the messages and the
 * update archive, the data folder gets copies of template databases. Helpers read and change those
 * databases through short attachments of their own, so they see what was committed and not what
 * the centre still holds in a transaction. Others turn a whole database into comparable text,
 * press the buttons of modal dialogs from a timer, and rewrite the update archive to offer a
 * further version. StopCentre also takes up the quit request that a terminated centre leaves
 * behind.
 */
#include "CentreFixture.h"

#include "kis/BuildInfo.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "zip/Zip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace kis::test {

QString ProgramVersion()
{
    return QStringLiteral(KIS_VERSION);
}

// Raises the last part as a number and carries nothing over: 1.0.9 becomes 1.0.10.
QString NextVersion()
{
    QStringList parts = ProgramVersion().split(u'.');
    parts.last() = QString::number(parts.last().toInt() + 1);
    return parts.join(u'.');
}

namespace {

// Sets the path alone and leaves the other connection parameters at their defaults.
fb::ConnectionParams Administrator(const QString& file)
{
    fb::ConnectionParams params;
    params.Database = file;
    return params;
}

// Lets isql write the structure as a script, cuts it into blocks at the empty lines and sorts
// them. Raises when the tool is missing, fails or takes longer than 60 seconds, so that a failed
// extract is not compared as an empty one.
QString MetadataExtract(const QString& file)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        throw std::runtime_error("isql-fb is missing: install the package firebird3.0-utils");
    QProcess process;
    process.start(isql, {QStringLiteral("-x"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), file});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error("isql-fb -x failed: " + process.readAllStandardError().toStdString());
    // Objects in their order of creation, which a restore changes: compared as a set.
    QStringList blocks = QString::fromUtf8(process.readAllStandardOutput()).split(QStringLiteral("\n\n"));
    // This block names the file of the database, so two equal databases under different paths
    // would differ in it.
    blocks.removeIf([](const QString& block) { return block.contains(QLatin1String("/* CREATE DATABASE")); });
    blocks.sort();
    return blocks.join(QStringLiteral("\n\n"));
}

// Writes the rows of every user table as text. Views are left out, as their rows come from the
// tables anyway.
QString Rows(const QString& file)
{
    fb::Attachment database;
    database.Attach(Administrator(file));
    fb::Transaction transaction(database);
    transaction.Start();
    QStringList tables;
    {
        fb::Statement list(
            database, transaction,
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                           "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
        list.Execute();
        while (list.Fetch())
            tables << list.Value(0).AsString();
    }
    QString text;
    for (const QString& table : tables) {
        // The quotes keep the name exactly as the system table gives it, including small letters
        // and reserved words.
        fb::Statement rows(database, transaction, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        rows.Execute();
        QStringList lines;
        while (rows.Fetch()) {
            QStringList values;
            // A null gets a mark of its own, or it would look the same as an empty text.
            for (int i = 0; i < rows.ColumnCount(); ++i)
                values << (rows.IsNull(i) ? QStringLiteral("<null>") : rows.Value(i).AsString());
            lines << values.join(u'|');
        }
        // A SELECT without ORDER BY promises no order, and a restore may store rows differently,
        // so the lines are sorted before they are compared.
        lines.sort();
        text += table + u'\n' + lines.join(u'\n') + u'\n';
    }
    transaction.Commit();
    return text;
}

} // namespace

// The function gets the text of a dialog and returns the object name of the button to press.
DialogAnswers::DialogAnswers(std::function<QString(const QString&)> answer) : m_answer(std::move(answer))
{
    // A modal dialog runs an event loop of its own, in which this timer keeps firing. That is how
    // a box gets answered while the code that opened it is still waiting.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("Message"));
        // A dialog without a label named Message is recorded by its window title.
        const QString text = label ? label->text() : box->windowTitle();
        texts << text;
        // If the box lacks the wanted button, OK is pressed instead. If it has neither it stays
        // open and is recorded again at the next tick.
        const QString button = m_answer(text);
        if (auto* control = box->findChild<QAbstractButton*>(button))
            control->click();
        else if (auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("OK")))
            ok->click();
    });
    m_timer.start(5);
}

DialogAnswers::DialogAnswers() : DialogAnswers([](const QString&) { return QStringLiteral("Yes"); }) {}

DialogAnswers::~DialogAnswers()
{
    m_timer.stop();
}

// Two databases are equal in structure and rows when these texts are equal, whatever order their
// objects and rows were created in.
QString DatabaseContent(const QString& file)
{
    return MetadataExtract(file) + QStringLiteral("\n--- rows ---\n") + Rows(file);
}

// Firebird reports shutdown mode 0 for a database that is online. Whatever prevents the connection
// or the query, a missing file included, counts as not online.
bool IsOnline(const QString& file)
{
    try {
        fb::Attachment database;
        database.Attach(Administrator(file));
        fb::Transaction transaction(database);
        transaction.Start();
        fb::Statement mode(database, transaction,
                           QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
        mode.Execute();
        return mode.Fetch() && mode.Value(0).AsInt() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Keeps the permission bits with setuid, setgid and sticky and drops the file type, so a plain
// file with rw-r--r-- gives 0644. A file that cannot be examined gives -1.
int FileMode(const QString& file)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

void CentreFixture::SetUp()
{
    QFile::copy(QDir(ProgramDir()).filePath(QStringLiteral("messages.xml")),
                QDir(program.path()).filePath(QStringLiteral("messages.xml")));
    QFile::copy(UpdateArchivePath(), QDir(program.path()).filePath(QStringLiteral("UpdateScripts.zip")));
    QFile::copy(TestDatabase::Template(fb::DatabaseKind::Settings), SettingsFile());
    // The copy takes over the permissions of the template, so the right to write is set
    // explicitly.
    QFile(SettingsFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    StartAgain();
}

void CentreFixture::TearDown()
{
    StopCentre();
}

void CentreFixture::StopCentre()
{
    // Asked before the reset, because the answer goes away with the centre.
    const bool terminated = centre && centre->Terminated();
    centre.reset();
    // A terminated centre told the event loop to quit; that loop runs here, not in what follows.
    if (terminated)
        QCoreApplication::exec();
}

// Plays a restart of the program. Both folders keep their files, so the new centre finds what the
// previous one stored.
void CentreFixture::StartAgain()
{
    StopCentre();
    centre = std::make_unique<TacAppCentre>(nullptr, program.path());
    centre->SetDataFolder(data.path());
}

QString CentreFixture::DataFile(const QString& name) const
{
    return QDir(data.path()).filePath(name);
}

// Returns the first column of the first row, or an empty value when there is no row. Nothing is
// committed here, so statements that write belong in Execute.
kis::Variant CentreFixture::Query(const QString& sql, const QString& file)
{
    fb::Attachment database;
    database.Attach(Administrator(DataFile(file)));
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement statement(database, transaction, sql);
    statement.Execute();
    return statement.Fetch() ? statement.Value(0) : kis::Variant();
}

// Runs one statement in a transaction of its own and commits it, so that the centre and later
// queries can see it. If the statement raises, the commit is not reached.
void CentreFixture::Execute(const QString& file, const QString& sql)
{
    fb::Attachment database;
    database.Attach(Administrator(DataFile(file)));
    fb::Transaction transaction(database);
    transaction.Start();
    database.ExecuteImmediate(transaction, sql);
    transaction.Commit();
}

// Copies the template under the given name and enters it in the settings, which is where
// ConnectBase looks up the id. Without withUser there is no person for SYSDBA and the centre
// refuses the connection.
int CentreFixture::AddCompanyDatabase(int id, const QString& name, bool withUser)
{
    const QString file = name + QStringLiteral(".fdb");
    QFile::copy(TestDatabase::Template(fb::DatabaseKind::Base), DataFile(file));
    QFile(DataFile(file)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The companies' databases share company 7, so a second call finds its row and must not insert
    // the key again.
    if (Query(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE ID = 7")).AsInt() == 0)
        Execute(QStringLiteral("Settings.fdb"),
                QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (7, 'Firma s.r.o.')"));
    Execute(QStringLiteral("Settings.fdb"),
            QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) VALUES (%1, 7, '%2')")
                .arg(id)
                .arg(name));
    if (withUser)
        Execute(file, QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) VALUES (1, "
                                     "'Správce', 'Jan', 'SYSDBA')"));
    return id;
}

void CentreFixture::AddOrdinaryUser(const QString& user, const QString& companyFile, const QString& surname,
                                    const QString& firstName)
{
    // Membership in USERS is checked when the settings are connected, and the person below when
    // the company database is. An ordinary user needs both to get in.
    Execute(QStringLiteral("Settings.fdb"), QStringLiteral("GRANT USERS TO ") + user);
    // The key from the persons' generator, first moved past any key a test gave by hand.
    Execute(companyFile, QStringLiteral("EXECUTE BLOCK AS DECLARE M INTEGER; BEGIN "
                                        "SELECT COALESCE(MAX(ID), 0) FROM GLO_OSOBY_VSECHNY INTO M; "
                                        "IF (GEN_ID(G_GLO_OSOBY, 0) < M) THEN "
                                        "M = GEN_ID(G_GLO_OSOBY, M - GEN_ID(G_GLO_OSOBY, 0)); END"));
    // The three texts are put in by one call, so a percent sign inside a name is not taken for a
    // placeholder.
    Execute(companyFile, QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (ID, PRIJMENI, JMENO, USER_NAME) "
                                        "VALUES (NEXT VALUE FOR G_GLO_OSOBY, '%1', '%2', '%3')")
                             .arg(surname, firstName, user));
}

// Writes a new archive with the entries of the old one, then adds the structure script, the data
// script and an empty blob file for the folder.
void CentreFixture::AddVersion(const QString& folder, fb::DatabaseKind kind, const QByteArray& structure,
                               const QByteArray& data)
{
    const QString path = QDir(program.path()).filePath(QStringLiteral("UpdateScripts.zip"));
    const QString rebuilt = path + QStringLiteral(".new");
    const QStringList files{fb::UpdateArchive::StructureScript(kind), fb::UpdateArchive::DataScript(kind),
                            fb::UpdateArchive::BlobFile(kind)};
    {
        zip::Reader old(path);
        zip::Writer archive(rebuilt);
        for (qsizetype i = 0; i < old.Entries().size(); ++i) {
            const QString entry = old.Entries()[i];
            // Entries about to be written again are skipped, so a second call for the same folder
            // and kind replaces the scripts instead of doubling them.
            const bool replaced = std::any_of(files.begin(), files.end(), [&](const QString& file) {
                return entry == folder + u'/' + file;
            });
            if (!replaced)
                archive.Add(entry, old.Read(i));
        }
        archive.Add(folder + u'/' + files[0], structure);
        archive.Add(folder + u'/' + files[1], data);
        archive.Add(folder + u'/' + files[2], {});
        archive.Close();
    }
    // Rename does not overwrite an existing file, so the old archive goes first. The block above
    // has closed both archives by now.
    QFile::remove(path);
    QFile::rename(rebuilt, path);
}

// Adds a version one above that of the program for the settings database. The data script stores
// the new version number and commits it.
void CentreFixture::AddNextSettingsVersion(const QByteArray& structure, bool failingData)
{
    QByteArray data = "UPDATE OR INSERT INTO DB_VERSION (ID, DBVERSION, DBDATE) VALUES (1, '" +
                      NextVersion().toLatin1() +
                      "', CURRENT_TIMESTAMP) MATCHING (ID);\n"
                      "COMMIT WORK;\n";
    // Comes after the commit, so the script breaks off when the new version number is already
    // stored.
    if (failingData)
        data += "INSERT INTO NO_SUCH_TABLE (ID) VALUES (1);\n";
    AddVersion(fb::UpdateArchive::FolderOfVersion(NextVersion()), fb::DatabaseKind::Settings, structure,
               data);
}

// The table of the version has another name in a company database than in the settings, and the
// file name decides which one is meant.
void CentreFixture::SetDatabaseVersion(const QString& file, const QString& version)
{
    const QString table = file == QLatin1String("Settings.fdb") ? QStringLiteral("DB_VERSION")
                                                                : QStringLiteral("SYS$DB_VERSION");
    Execute(file, QStringLiteral("UPDATE %1 SET DBVERSION = '%2'").arg(table, version));
}

} // namespace kis::test

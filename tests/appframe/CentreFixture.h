#pragma once

#include "CentreTestSupport.h"

#include "appframe/centre/ac_AppCentre.h"

#include "core/Variant.h"
#include "fb/UpdateArchive.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QWidget;

namespace kis::test {

// Answers every message box that opens while it lives: `answer` gets the box's text and names the
// button to press ("Yes", "No", "OK"); every text is kept in order.
class DialogAnswers
{
public:
    explicit DialogAnswers(std::function<QString(const QString& text)> answer);
    // Yes to every question, OK to everything else.
    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    QStringList texts;

private:
    std::function<QString(const QString&)> m_answer;
    QTimer m_timer;
};

// What a database holds: its metadata as isql extracts it (without the line naming the file and page
// size, and without the order of the objects, which a restore changes) and the rows of every table.
QString DatabaseContent(const QString& file);
// The database is online: not shut down for maintenance.
bool IsOnline(const QString& file);
// The file's permission bits as an octal number (0600).
int FileMode(const QString& file);

// The program's version, which a new database has, and the next one, whose version folder a test
// puts into the archive ("1.0.1" and "1.0.2").
QString ProgramVersion();
QString NextVersion();

// A program folder with the texts and scripts of the build, and a data folder holding the settings
// database "Settings" for the embedded engine; a centre on both.
class CentreFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Ends the centre as the program would end.
    void StopCentre();
    // A new centre on the same folders (the next start of the program).
    void StartAgain();
    QString DataFile(const QString& name) const;
    QString SettingsFile() const { return DataFile(QStringLiteral("Settings.fdb")); }
    // The first value of a select on a database file of the data folder.
    kis::Variant Query(const QString& sql, const QString& file = QStringLiteral("Settings.fdb"));
    // Runs a statement on a database file of the data folder as the system administrator.
    void Execute(const QString& file, const QString& sql);
    // A company "Firma" with its database of that name (the file <name>.fdb) and, unless told
    // otherwise, the user SYSDBA as a known person there; the database's ID.
    int AddCompanyDatabase(int id = 70, const QString& name = QStringLiteral("Firma"), bool withUser = true);
    // An ordinary user of the program: a member of USERS (the centre copies the membership into the
    // company databases) who is a known person of the company database in the file.
    void AddOrdinaryUser(const QString& user, const QString& companyFile,
                         const QString& surname = QStringLiteral("Referent"),
                         const QString& firstName = QStringLiteral("Jan"));
    // Puts a version folder with the scripts of one kind of database into the program's archive.
    void AddVersion(const QString& folder, fb::DatabaseKind kind, const QByteArray& structure,
                    const QByteArray& data);
    // The next version's folder for the settings database: a table NEW_IN_NEXT, the version and,
    // when given, a data script that ends in a failing statement.
    void AddNextSettingsVersion(const QByteArray& structure = "CREATE TABLE NEW_IN_NEXT (ID INTEGER);\n",
                                bool failingData = false);
    // Sets the version that a database of the data folder says it has.
    void SetDatabaseVersion(const QString& file, const QString& version);
    QString Errors() const { return shown.texts.join(u'\n'); }

    QTemporaryDir program;
    QTemporaryDir data;
    ShownErrors shown;
    std::unique_ptr<TacAppCentre> centre;
};

} // namespace kis::test

// The uninstall launcher: its question, and a real installation removed again.
#include "ModalDriver.h"

#include "uni_Uninstall.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The dialog blocks its caller until it is answered, so the answer is prepared first and given
// from inside the handler. Title, text and captions are copied out there and compared once the
// call has returned.
TEST(Uninstall, TheQuestionOffersAnoAndNe)
{
    // Both answers are tried, as a function with a fixed result would pass with just one of them.
    for (const bool yes : {true, false}) {
        QString title;
        QString text;
        QStringList buttons;
        kis::test::WhenModal([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            // The button is picked by its standard role, not by its caption, so a wrong caption
            // shows in the comparison below and not as a missing button.
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(ShowConfirmDialog(), yes);
        EXPECT_EQ(title, QStringLiteral("Odinstalace produktu Kestrovan IS"));
        EXPECT_EQ(text,
                  QStringLiteral("Opravdu chcete odinstalovat aplikaci Kestrovan IS z vašeho počítače?"));
        // Sorting makes the check independent of the order in which the box lists its buttons.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Ano"), QStringLiteral("Ne")}));
    }
}

TEST(Uninstall, AnInstallationIsRemovedWhole)
{
    QTemporaryDir prefix;
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    // Installing copies what is already built, so KIS_BUILD_DIR has to hold a finished build
    // before this test runs.
    install.start(QStringLiteral(KIS_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KIS_BUILD_DIR), QStringLiteral("--prefix"),
                   prefix.path()});
    // The limit is in milliseconds, here two minutes. QProcess would give up after 30 seconds by
    // default.
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0);

    const QDir programFolder(prefix.filePath(QStringLiteral("lib/kestrovan")));
    for (const char* name : {"kestrovan", "update", "kestrovan-uninstall", "kestrovan-publish",
                             "libappframe.so", "messages.xml", "UpdateScripts.zip", "firebird/firebird.conf",
                             "firebird/intl/libfbintl.so", "install_manifest.txt"})
        EXPECT_TRUE(QFileInfo::exists(programFolder.filePath(QLatin1String(name)))) << name;
    EXPECT_FALSE(QFileInfo::exists(programFolder.filePath(QStringLiteral("firebird/lock"))));
    EXPECT_FALSE(QFileInfo::exists(programFolder.filePath(QStringLiteral("Update"))));
    QFile desktop(prefix.filePath(QStringLiteral("share/applications/kestrovan.desktop")));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    // The entry must name the program by its full path under this prefix, a temporary folder whose
    // name is not known before the installation.
    EXPECT_TRUE(desktop.readAll().contains(
        "Exec=\"" + QFile::encodeName(programFolder.filePath(QStringLiteral("kestrovan"))) + '"'));
    // The installed updater finds its libraries.
    QProcess updater;
    // Without parameters the updater ends by itself with code 0. If a library were not found, the
    // loader would end it with another code.
    updater.start(programFolder.filePath(QStringLiteral("update")), {});
    ASSERT_TRUE(updater.waitForFinished(20000));
    EXPECT_EQ(updater.exitCode(), 0);

    // Something beside the installation that a bad manifest line names.
    QTemporaryDir outside;
    const QString foreign = QDir(outside.path()).filePath(QStringLiteral("keep"));
    QFile(foreign).open(QIODevice::WriteOnly);
    QFile manifest(programFolder.filePath(QStringLiteral("install_manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::Append));
    // The line leads out of the prefix: with the prefix /tmp/a and the other folder /tmp/b it
    // reads "../b/keep".
    manifest.write(QDir(prefix.path()).relativeFilePath(foreign).toUtf8() + '\n');
    // Closing writes out the buffered line, so it is on the disk before Uninstall() runs.
    manifest.close();

    QString said;
    kis::test::WhenModal([&said](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        said = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The program folder is passed, not the prefix, yet share/applications beside lib must be
    // emptied as well.
    Uninstall(programFolder.path());
    EXPECT_TRUE(said.startsWith(QStringLiteral("Některé soubory programu se nepodařilo odstranit:")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("/keep")));
    QStringList left;
    // Folders and hidden entries are listed too, so an empty folder left behind also fails the
    // test.
    QDirIterator it(prefix.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next();
    EXPECT_EQ(left, QStringList()) << "the prefix is empty again";
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

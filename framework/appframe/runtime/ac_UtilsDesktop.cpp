// Programs, documents and their applications: the desktop routines of ac_Utils.
#include "ac_ShellUtils.h"
#include "ac_Utils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>

namespace {

// The values of one key in one group of a desktop-style ini file ("[Group]", "key=a;b;").
QStringList DesktopFileValues(const QString& fileName, const QString& group, const QString& key)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString header = u'[' + group + u']';
    bool inGroup = false;
    // The first matching line in the group ends the search, so a later repeat of the key is not
    // read.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == header;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // SkipEmptyParts drops the piece after the last semicolon:
        // "text/plain=a.desktop;b.desktop;" gives two ids, not three.
        if (inGroup && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed().split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// The program of a desktop entry's Exec line, found on the PATH when it is not absolute.
QString ProgramOfDesktopEntry(const QString& desktopId)
{
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (entry.isEmpty())
        return {};
    const QStringList exec =
        DesktopFileValues(entry, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    if (exec.isEmpty())
        return {};
    // Exec is a command, not a list, so the pieces cut at semicolons are joined again before it is
    // split into words.
    const QStringList words = QProcess::splitCommand(exec.join(u';'));
    if (words.isEmpty())
        return {};
    // Placeholders such as %f and the other words of the line are dropped; StartApp passes the
    // file itself.
    const QString program = words.first();
    // An unknown program gives an empty string, which sends FindExecutabeApp on to the next entry.
    return QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
}

// Where the desktop keeps the chosen applications of each type, most important first.
QStringList MimeAppsLists()
{
    QStringList lists;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/defaults.list");
    return lists;
}

// The types to look up for a file, exact one first and ancestors last, so an HTML file can end at
// a program for text/plain. An unrecognised type gives an empty list.
QStringList CandidateTypes(const QString& fileName)
{
    const QMimeDatabase mimes;
    const QFileInfo file(fileName);
    // A missing file has no content to examine, so its extension alone decides.
    const QMimeType mime = file.exists() ? mimes.mimeTypeForFile(file)
                                         : mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return {};
    return QStringList{mime.name()} + mime.aliases() + mime.allAncestors();
}

} // namespace

QString FindExecutabeApp(const QString& documentFileName)
{
    const QStringList types = CandidateTypes(documentFileName);
    const QStringList lists = MimeAppsLists();
    // The type is the outermost loop: a program for the exact type in the last list wins over one
    // for an ancestor type in the first.
    for (const QString& type : types) {
        for (const QString& list : lists) {
            for (const QString& group :
                 {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
                for (const QString& desktopId : DesktopFileValues(list, group, type)) {
                    const QString program = ProgramOfDesktopEntry(desktopId);
                    if (!program.isEmpty())
                        return program;
                }
            }
        }
    }
    return {};
}

QIcon GetShellIcon(const QString& fileNameOrExtension)
{
    QString name = fileNameOrExtension;
    if (name.startsWith(u'.'))
        name.prepend(QStringLiteral("file"));
    return GetAssociatedIcon(name);
}

// Tries three ways in turn: the file as a program, the program registered for its type, then the
// desktop's own handler. True means that the start succeeded; nothing waits for the program to
// end.
bool StartApp(const QString& file, const QStringList& arguments, const QString& workingFolder)
{
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), arguments, workingFolder);
    const QString program = FindExecutabeApp(file);
    if (!program.isEmpty())
        return QProcess::startDetached(program, QStringList{file} + arguments, workingFolder);
    // A relative name is resolved against the working folder. openUrl takes no arguments, so they
    // are not passed on here.
    return QDesktopServices::openUrl(QUrl::fromUserInput(file, workingFolder, QUrl::AssumeLocalFile));
}

// Blocks the calling thread until the program ends, without a time limit. A failed start and a
// crash both give -1.
int WinExecAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The child starts with no signal blocked, whatever this program blocks for itself.
    process.setChildProcessModifier([] {
        // This runs in the child between fork and exec, so only async-signal-safe calls belong
        // here. The signal mask survives exec, hence the reset.
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
    });
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

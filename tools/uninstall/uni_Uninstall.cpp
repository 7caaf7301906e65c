/*
 * Removes an installed program in one of two ways, chosen by whether the install manifest lies in
 * the program folder. With a manifest, its paths are resolved below the installation prefix, the
 * files are deleted and the emptied folders after them. Without one, the package owning the
 * program file is looked up and its removal handed to apt-get through pkexec. Uninstall does not
 * ask the user itself, so ShowConfirmDialog has to be called first.
 */
#include "uni_Uninstall.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <set>

namespace {

// One path per line; blank lines are skipped, and a file that cannot be opened gives an empty
// list.
QStringList ReadManifest(const QString& fileName)
{
    QFile file(fileName);
    QStringList paths;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return paths;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty())
            paths << line;
    }
    return paths;
}

// The path below the prefix, or empty when the name would leave it.
QString Below(const QString& prefix, const QString& relative)
{
    if (relative.startsWith(u'/') || relative.split(u'/').contains(QStringLiteral("..")))
        return {};
    const QString root = QDir::cleanPath(prefix);
    const QString path = QDir::cleanPath(root + u'/' + relative);
    // The slash after the root matters: it keeps out a sibling such as "/usr2" for the root
    // "/usr", and also the root itself, which an entry "." would give.
    return path.startsWith(root + u'/') ? path : QString();
}

void ShowMessage(const QString& text, QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kestrovan IS"), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

bool ShowConfirmDialog(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Odinstalace produktu Kestrovan IS"),
                    QStringLiteral("Opravdu chcete odinstalovat aplikaci Kestrovan IS z vašeho počítače?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ano"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
    // Pressing Enter at once keeps the program installed.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString InstallPrefix(const QString& programFolder)
{
    // Two levels up: "/usr/lib/kestrovan" gives "/usr".
    return QDir::cleanPath(programFolder + QStringLiteral("/../.."));
}

QStringList RemoveInstalledFiles(const QString& prefix, const QStringList& relativePaths)
{
    QStringList failed;
    std::set<QString> folders;
    for (const QString& relative : relativePaths) {
        const QString path = Below(prefix, relative);
        if (path.isEmpty()) {
            failed << relative;
            continue;
        }
        const QFileInfo info(path);
        // A link whose target is gone does not exist for QFileInfo, so links are asked about
        // separately. A file that is already missing is no failure, and its folders are still
        // tried below.
        if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
            failed << path;
        // Gathers every folder between the file and the prefix, without the prefix:
        // "lib/app/plugins/a.so" adds "lib/app/plugins", "lib/app" and "lib". The set keeps each
        // folder once.
        for (QString folder = info.path(); folder.startsWith(QDir::cleanPath(prefix) + u'/');
             folder = QFileInfo(folder).path())
            folders.insert(folder);
    }
    // Deepest first, so that a folder is emptied before its parent is tried; a folder that still
    // holds something not installed stays.
    std::vector<QString> ordered(folders.begin(), folders.end());
    // The number of slashes in a path serves as its depth.
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString& folder : ordered)
        QDir().rmdir(folder);
    return failed;
}

QString OwningPackage(const QString& fileName)
{
    const QString dpkgQuery = QStandardPaths::findExecutable(QStringLiteral("dpkg-query"));
    if (dpkgQuery.isEmpty())
        return {};
    QProcess query;
    query.start(dpkgQuery, {QStringLiteral("--search"), fileName});
    // Waits at most 30 seconds; dpkg-query ends with a non-zero code when no package owns the
    // file.
    if (!query.waitForFinished(30000) || query.exitCode() != 0)
        return {};
    // "package: /path" (or "package:arch: /path").
    const QString line = QString::fromUtf8(query.readAllStandardOutput()).section(u'\n', 0, 0);
    // From "kestrovan:amd64: /usr/lib/..." this keeps "kestrovan:amd64", because the colon before
    // the architecture has no space after it.
    const int colon = line.lastIndexOf(QStringLiteral(": "));
    return colon > 0 ? line.left(colon).trimmed() : QString();
}

void Uninstall(const QString& programFolder, QWidget* parent)
{
    const QString manifest = QDir(programFolder).filePath(QLatin1String(InstallManifestName));
    if (QFileInfo::exists(manifest)) {
        const QStringList failed = RemoveInstalledFiles(InstallPrefix(programFolder), ReadManifest(manifest));
        if (!failed.isEmpty())
            ShowMessage(QStringLiteral("Některé soubory programu se nepodařilo odstranit:\n%1")
                            .arg(failed.join(u'\n')),
                        parent);
        // With a manifest present the package manager is not tried, even when some files could not
        // be removed.
        return;
    }
    const QString package = OwningPackage(QDir(programFolder).filePath(QStringLiteral("kestrovan")));
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    const QString aptGet = QStandardPaths::findExecutable(QStringLiteral("apt-get"));
    // The tests run from left to right, so pkexec starts only when the package and both tools were
    // found; the message covers a failed start too, but not how apt-get ends.
    if (package.isEmpty() || pkexec.isEmpty() || aptGet.isEmpty() ||
        !QProcess::startDetached(pkexec,
                                 {aptGet, QStringLiteral("remove"), QStringLiteral("--yes"), package}))
        ShowMessage(QStringLiteral("Nelze spustit aplikaci apt-get nutnou k odinstalovani programu"), parent);
}

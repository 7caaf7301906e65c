/*
 * Keeps the table of reader classes by name and finds and loads the packages that may hold further
 * ones. Registering and looking up share one table under one mutex. ReaderPackagePath turns a bare
 * package name into a full path inside the plugin folder, which LoadReaderPackage can then load.
 */
#include "tel_u_readerclasses.h"

#include "tel_u_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <utility>
#include <vector>

namespace telefony {

namespace {

struct ReaderClasses
{
    QMutex Mutex;
    std::vector<std::pair<QString, TTelReaderFactory>> Classes;
};

ReaderClasses& Registry()
{
    // Built on first use, so classes may also be registered while other static objects are still
    // being initialised.
    static ReaderClasses registry;
    return registry;
}

} // namespace

bool RegisterReaderClass(const QString& className, TTelReaderFactory factory)
{
    ReaderClasses& registry = Registry();
    const QMutexLocker lock(&registry.Mutex);
    for (const auto& entry : registry.Classes) {
        // Names differing only in case are the same class; the first registration stays.
        if (entry.first.compare(className, Qt::CaseInsensitive) == 0)
            return false;
    }
    registry.Classes.emplace_back(className, std::move(factory));
    return true;
}

TTelReaderFactory FindReaderClass(const QString& className)
{
    ReaderClasses& registry = Registry();
    const QMutexLocker lock(&registry.Mutex);
    for (const auto& [name, factory] : registry.Classes) {
        // Hands out a copy, so the factory runs after the lock is released.
        if (name.compare(className, Qt::CaseInsensitive) == 0)
            return factory;
    }
    return {};
}

QString ReaderPluginFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

std::optional<QString> ReaderPackagePath(const QString& pluginFolder, const QString& package)
{
    if (pluginFolder.isEmpty() || package.isEmpty() || package.contains(QLatin1Char('/')) ||
        package.contains(QLatin1Char('\\')) || package == QLatin1String(".") ||
        package == QLatin1String(".."))
        return std::nullopt;
    const QString folder = QDir(pluginFolder).canonicalPath();
    const QFileInfo file(QDir(pluginFolder).filePath(package));
    if (folder.isEmpty() || !file.isFile())
        return std::nullopt;
    const QString path = file.canonicalFilePath();
    // Both paths have their links resolved, so a link that leads out of the folder is refused. The
    // added slash keeps "plugins2" from passing as "plugins".
    if (!path.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

void LoadReaderPackage(const QString& path)
{
    QLibrary library(path);
    // The library stays loaded when the QLibrary object goes, so factories from it remain
    // callable.
    if (!library.load())
        throw ETelReaderError(
            QStringLiteral("Balíček čtečky „%1“ nelze načíst: %2").arg(path, library.errorString()));
}

} // namespace telefony

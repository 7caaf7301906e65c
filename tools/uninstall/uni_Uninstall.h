#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The uninstall launcher's work: asks, then removes the installation the way it was installed.

// The confirmation: true only when the user answered "Ano".
bool ShowConfirmDialog(QWidget* parent = nullptr);

// The file that lists what the installation put on the disk (paths relative to the installation
// prefix), in the program folder.
inline constexpr char InstallManifestName[] = "install_manifest.txt";

// The installation prefix of a program folder installed as "<prefix>/lib/kestrovan".
QString InstallPrefix(const QString& programFolder);

// Removes the listed files below the prefix and then the folders they leave empty; a path that
// would leave the prefix is not touched. The names of the files that could not be removed.
QStringList RemoveInstalledFiles(const QString& prefix, const QStringList& relativePaths);

// The distribution package that owns a file, empty when none does.
QString OwningPackage(const QString& fileName);

// Removes the installation of the program folder: its manifest's files, else its distribution
// package through the package manager (started, not waited for). Shows what went wrong.
void Uninstall(const QString& programFolder, QWidget* parent = nullptr);

/*
 * Prepares an attached document for being written to disk and opened: a temporary folder, a plain
 * file name and a check for programs. The functions are independent of each other; the caller
 * joins folder and name and runs the check before launching.
 */
#include "ac_DocumentFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int MaxFileNameLength = 200;

} // namespace

QString acDocumentsTempFolder()
{
    // Made on the first call and removed with its content at static destruction. A failed creation
    // is kept as well, so later calls go on returning an empty string.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrovan-docs-XXXXXX"));
        return dir->isValid() ? std::move(dir) : nullptr;
    }();
    return folder ? folder->path() : QString();
}

QString acSafeDocumentFileName(const QString& name)
{
    QString safe;
    // Only the part after the last "/" counts: "a/b:c.txt" becomes "b_c.txt".
    for (const QChar c : name.section(u'/', -1)) {
        static const QString special = QStringLiteral("\\:*?\"<>|");
        safe += c.category() == QChar::Other_Control || special.contains(c) ? QChar(u'_') : c;
    }
    safe = safe.trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    // A 300-character name ending in ".pdf" keeps 196 characters, which with the dot and "pdf"
    // make 200.
    if (safe.size() > MaxFileNameLength) {
        // Keep the type, shorten the name.
        const QString suffix = QFileInfo(safe).suffix().left(20);
        safe = safe.left(MaxFileNameLength - suffix.size() - 1) + u'.' + suffix;
    }
    // A name such as ".." or "a/" has nothing left by now.
    return safe.isEmpty() ? QStringLiteral("dokument") : safe;
}

bool acIsExecutableDocument(const QString& name, const QByteArray& content)
{
    static const QSet<QString> types{
        QStringLiteral("exe"),      QStringLiteral("com"),     QStringLiteral("bat"),  QStringLiteral("cmd"),
        QStringLiteral("scr"),      QStringLiteral("pif"),     QStringLiteral("msi"),  QStringLiteral("msp"),
        QStringLiteral("cpl"),      QStringLiteral("hta"),     QStringLiteral("lnk"),  QStringLiteral("reg"),
        QStringLiteral("vbs"),      QStringLiteral("vbe"),     QStringLiteral("js"),   QStringLiteral("jse"),
        QStringLiteral("wsf"),      QStringLiteral("wsh"),     QStringLiteral("ps1"),  QStringLiteral("psm1"),
        QStringLiteral("jar"),      QStringLiteral("sh"),      QStringLiteral("bash"), QStringLiteral("csh"),
        QStringLiteral("ksh"),      QStringLiteral("zsh"),     QStringLiteral("run"),  QStringLiteral("bin"),
        QStringLiteral("appimage"), QStringLiteral("desktop"), QStringLiteral("py"),   QStringLiteral("pyw"),
        QStringLiteral("pl"),       QStringLiteral("rb"),      QStringLiteral("php"),  QStringLiteral("deb"),
        QStringLiteral("rpm")};
    if (types.contains(QFileInfo(name).suffix().toLower()))
        return true;
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    return content.startsWith("#!") ||
           content.startsWith("\x7f"
                              "ELF") ||
           content.startsWith("MZ");
}

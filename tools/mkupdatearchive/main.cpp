// Assembles UpdateScripts.zip from db/: for every version folder and kind of database the files
// <kind>/structure/*.sql and <kind>/data/*.sql are joined in name order; {{blob:path}} in a data
// file is replaced by a reference into the folder's blob file, which receives that file's bytes.
#include "zip/Zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

// One kind of database: folder is its subfolder in a version's source folder, prefix begins the
// names of its three archive entries.
struct Kind
{
    const char* folder;
    const char* prefix;
};
constexpr Kind Kinds[] = {{"settings", "Settings"}, {"base", "Base"}};

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

// blobs and blobFileName are given for a data script.
QString JoinScripts(const QDir& dir, QByteArray* blobs, const QString& blobFileName = {})
{
    // The path runs to the first closing brace; spaces around it are trimmed where the match is
    // used.
    static const QRegularExpression blobReference(QStringLiteral("\\{\\{blob:([^}]+)\\}\\}"));
    QString script;
    // This line is written even when the folder does not exist, so a data script always names its
    // blob file.
    if (blobs)
        script += QStringLiteral("SET BLOBFILE '") + blobFileName + QStringLiteral("';\n");
    if (!dir.exists())
        return script;
    // Names sort as text, so "10.sql" comes before "2.sql"; numbered scripts need leading zeros to
    // run in numeric order.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QString text = ReadText(dir.filePath(name));
        if (blobs) {
            QString replaced;
            qsizetype last = 0;
            // Copies the text between references unchanged and puts a position in the blob buffer
            // in place of each reference; last marks the end of the part already copied.
            for (auto it = blobReference.globalMatch(text); it.hasNext();) {
                const auto match = it.next();
                QFile blob(dir.filePath(QStringLiteral("blobs/") + match.captured(1).trimmed()));
                if (!blob.open(QIODevice::ReadOnly))
                    throw std::runtime_error("missing blob " + blob.fileName().toStdString());
                const QByteArray content = blob.readAll();
                replaced += QStringView(text).mid(last, match.capturedStart() - last);
                // Offset and length as eight hex digits each. With a first blob of 26 bytes and a
                // second of 10, the references are :h00000000_0000001a and :h0000001a_0000000a.
                replaced += QStringLiteral(":h%1_%2")
                                .arg(blobs->size(), 8, 16, QLatin1Char('0'))
                                .arg(content.size(), 8, 16, QLatin1Char('0'));
                // Appended only after the reference is built, because the size before appending is
                // this blob's offset. A file referenced twice is stored twice.
                blobs->append(content);
                last = match.capturedEnd();
            }
            replaced += QStringView(text).mid(last);
            text = replaced;
        }
        script += QStringLiteral("\n-- %1\n").arg(name);
        script += text;
        // Without a closing line break the next script's header comment would lose the empty line
        // before it.
        if (!script.endsWith(u'\n'))
            script += u'\n';
    }
    return script;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s <db folder> <UpdateScripts.zip>\n", argv[0]);
        return 2;
    }
    try {
        const QDir source(args[1]);
        kis::zip::Writer archive(args[2]);
        const QStringList versions = source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& version : versions) {
            // A version folder has at least two underscores in its name, such as "1_2_3", or is
            // called "unstable" in any case; other folders are skipped.
            if (version.count(u'_') < 2 &&
                version.compare(QLatin1String("unstable"), Qt::CaseInsensitive) != 0)
                continue;
            for (const Kind& kind : Kinds) {
                const QDir root(source.filePath(version + u'/' + QLatin1String(kind.folder)));
                const QString prefix = version + u'/' + QLatin1String(kind.prefix);
                // A new buffer for each version and kind, so the offsets in every data script
                // count from the start of its own blob file.
                QByteArray blobs;
                // Joined before anything is added, since this call also fills blobs for the
                // Data.blo entry below.
                const QString data = JoinScripts(QDir(root.filePath(QStringLiteral("data"))), &blobs,
                                                 QLatin1String(kind.prefix) + QStringLiteral("Data.blo"));
                archive.Add(prefix + QStringLiteral("Structure.sql"),
                            JoinScripts(QDir(root.filePath(QStringLiteral("structure"))), nullptr).toUtf8());
                archive.Add(prefix + QStringLiteral("Data.sql"), data.toUtf8());
                archive.Add(prefix + QStringLiteral("Data.blo"), blobs);
            }
        }
        // Inside the try block, so that an exception while the archive is being finished also
        // gives exit code 1.
        archive.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkupdatearchive: %s\n", e.what());
        return 1;
    }
    return 0;
}

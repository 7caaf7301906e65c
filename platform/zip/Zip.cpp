/*
 * Wraps libzip in a Reader, which lists the entry names on opening and reads contents on demand,
 * and a Writer, which gathers contents in memory and produces the archive in Close. Each owns its
 * libzip handle through an Archive struct whose destructor discards a handle still open, so an
 * exception leaves no handle behind. For a Writer the order is Add or AddFile as often as needed,
 * then Close.
 */
#include "Zip.h"

#include <QFile>

#include <zip.h>

#include <list>

namespace kis::zip {

namespace {

QString LastError(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

} // namespace

struct Reader::Archive
{
    zip_t* handle = nullptr;
    ~Archive()
    {
        if (handle)
            zip_discard(handle);
    }
};

Reader::Reader(const QString& path) : m_archive(std::make_unique<Archive>())
{
    int code = 0;
    m_archive->handle = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_archive->handle) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw ZipError(QStringLiteral("Archiv \"%1\" nelze otevřít: %2").arg(path, text));
    }
    const zip_int64_t count = zip_get_num_entries(m_archive->handle, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // An entry without a readable name is still listed, as an empty string, so that a position
        // in m_entries remains the libzip index that Read needs.
        const char* name = zip_get_name(m_archive->handle, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        m_entries.append(name ? QString::fromUtf8(name) : QString());
    }
}

Reader::~Reader() = default;

QByteArray Reader::Read(qsizetype index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive->handle, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw ZipError(LastError(m_archive->handle));
    zip_file_t* file = zip_fopen_index(m_archive->handle, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        throw ZipError(LastError(m_archive->handle));
    QByteArray content(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
    // A short read counts as a failure too: the buffer was allocated uninitialized, so its tail
    // would hold arbitrary bytes.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        throw ZipError(QStringLiteral("Položku \"%1\" archivu nelze přečíst.").arg(m_entries.value(index)));
    return content;
}

std::optional<QByteArray> Reader::Read(const QString& name) const
{
    const qsizetype index = m_entries.indexOf(name);
    if (index < 0)
        return std::nullopt;
    return Read(index);
}

struct Writer::Archive
{
    zip_t* handle = nullptr;
    std::list<QByteArray> buffers; // libzip reads the added contents only when closing
    // The body runs before the members are destroyed, so the archive lets go of its sources while
    // the buffers they point into still exist.
    ~Archive()
    {
        if (handle)
            zip_discard(handle);
    }
};

Writer::Writer(const QString& path) : m_archive(std::make_unique<Archive>())
{
    int code = 0;
    m_archive->handle = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_archive->handle)
        throw ZipError(QStringLiteral("Archiv \"%1\" nelze vytvořit.").arg(path));
}

Writer::~Writer() = default;

void Writer::Add(const QString& name, const QByteArray& content)
{
    // The source keeps a bare pointer into this copy. A list never moves its elements as it grows,
    // and the final 0 in the next call leaves freeing the bytes to us.
    const QByteArray& stored = m_archive->buffers.emplace_back(content);
    zip_source_t* source = zip_source_buffer(m_archive->handle, stored.constData(), stored.size(), 0);
    if (!source)
        throw ZipError(LastError(m_archive->handle));
    if (zip_file_add(m_archive->handle, name.toUtf8().constData(), source,
                     ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it is
        // still ours to free.
        zip_source_free(source);
        throw ZipError(LastError(m_archive->handle));
    }
}

void Writer::AddFile(const QString& name, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZipError(QStringLiteral("Soubor \"%1\" nelze přečíst.").arg(path));
    Add(name, file.readAll());
}

// After a success the handle is null, so a second Close does nothing and the destructor has
// nothing to discard. After a failure the handle and the buffers stay until the destructor
// discards them.
void Writer::Close()
{
    if (!m_archive->handle)
        return;
    if (zip_close(m_archive->handle) != 0)
        throw ZipError(LastError(m_archive->handle));
    m_archive->handle = nullptr;
    m_archive->buffers.clear();
}

} // namespace kis::zip

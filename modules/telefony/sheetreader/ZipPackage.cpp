/*
 * Opens a zip archive held in memory and hands out its entries as sequentially read Qt devices,
 * each with a cap on its unpacked size. Open returns null for a missing entry and throws for one
 * that cannot be opened.
 */
#include "ZipPackage.h"

#include "CellWriter.h"

#include <zip.h>

#include <algorithm>

namespace sheetreader {

ZipPart::ZipPart(zip_file* file, qint64 maxBytes) : m_file(file), m_left(maxBytes)
{
    open(QIODevice::ReadOnly);
}

ZipPart::~ZipPart()
{
    zip_fclose(m_file);
}

qint64 ZipPart::readData(char* data, qint64 maxSize)
{
    if (m_left <= 0) {
        // One byte more than allowed tells a part that ends here from one that goes on.
        char probe;
        // The flag lets the XML reader's owner tell an oversized part from a damaged one, as both
        // end in -1.
        m_tooLarge = zip_fread(m_file, &probe, 1) > 0;
        return m_tooLarge ? -1 : 0;
    }
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(std::min(maxSize, m_left)));
    if (n > 0)
        m_left -= n;
    return n; // -1 for a damaged part
}

void ZipPackage::Closer::operator()(zip* archive) const
{
    zip_discard(archive);
}

ZipPackage::ZipPackage(const QByteArray& bytes) : m_bytes(bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer's ownership here: libzip reads from m_bytes while the archive is
    // open, so the bytes must stay in place.
    zip_source_t* source =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // An opened archive owns its source; after a failed open it is still ours to free.
        if (source)
            zip_source_free(source);
        throw SheetError{telefony::TTelSheetFailure::Damaged};
    }
    m_archive.reset(archive);
}

ZipPackage::~ZipPackage() = default;

std::unique_ptr<ZipPart> ZipPackage::Open(const QString& name, qint64 maxBytes) const
{
    const zip_int64_t index = zip_name_locate(m_archive.get(), name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return nullptr;
    zip_file_t* file = zip_fopen_index(m_archive.get(), zip_uint64_t(index), 0);
    if (!file)
        throw SheetError{telefony::TTelSheetFailure::Damaged};
    return std::make_unique<ZipPart>(file, maxBytes);
}

} // namespace sheetreader

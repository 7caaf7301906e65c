#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

struct zip;
struct zip_file;

namespace sheetreader {

// One part of a zip archive, decompressed as it is read. Reading fails once more than the
// allowed bytes come out; TooLarge() then tells that from a damaged part.
class ZipPart : public QIODevice
{
public:
    ZipPart(zip_file* file, qint64 maxBytes);
    ~ZipPart() override;

    bool isSequential() const override { return true; }
    bool TooLarge() const { return m_tooLarge; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file* m_file;
    qint64 m_left;
    bool m_tooLarge = false;
};

// A zip archive held in memory. Throws SheetError (Damaged) when the bytes are no zip archive.
class ZipPackage
{
public:
    explicit ZipPackage(const QByteArray& bytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // The part of that name (compared without regard to case, as package part names are), or
    // nullptr when the archive has none.
    std::unique_ptr<ZipPart> Open(const QString& name, qint64 maxBytes) const;

private:
    struct Closer
    {
        void operator()(zip* archive) const;
    };

    QByteArray m_bytes; // libzip reads from this buffer
    std::unique_ptr<zip, Closer> m_archive;
};

} // namespace sheetreader

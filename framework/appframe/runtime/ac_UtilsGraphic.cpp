// Picture formats by their first bytes: the graphic routines of ac_Utils.
#include "ac_Utils.h"

#include "core/BoundedFile.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImage>

namespace {

// Long enough for the JPEG test: in a JFIF file the four letters take bytes 6 to 9.
constexpr qsizetype SignatureSize = 10;

bool StartsWith(const QByteArray& data, std::initializer_list<unsigned char> bytes)
{
    if (data.size() < qsizetype(bytes.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char b : bytes) {
        // Plain char may be signed, so without the cast a byte such as 0xD7 would compare as
        // negative and not match.
        if (static_cast<unsigned char>(data[i++]) != b)
            return false;
    }
    return true;
}

std::optional<TGraphicClass> Classify(const QByteArray& data)
{
    const QByteArray head = data.left(SignatureSize);
    if (head.contains("JFIF"))
        return TGraphicClass::Jpeg;
    if (StartsWith(head, {0xD7, 0xCD, 0xC6, 0x9A})) // placeable metafile key
        return TGraphicClass::Metafile;
    // GIF has no class of its own here, so it gets the same answer as unknown data.
    if (head.startsWith("GIF"))
        return std::nullopt;
    if (StartsWith(head, {0x89, 0x50, 0x4E, 0x47}))
        return TGraphicClass::Png;
    if (head.startsWith("BM"))
        return TGraphicClass::Bitmap;
    // Only bytes 2 and 3 are tested, the type number 1 in little-endian order, as in 00 00 01 00.
    if (head.size() >= 4 && head[2] == 1 && head[3] == 0) // icon directory
        return TGraphicClass::Icon;
    if (StartsWith(head, {0x01, 0x00, 0x00, 0x00})) // enhanced-metafile header record
        return TGraphicClass::Metafile;
    return std::nullopt;
}

} // namespace

std::optional<TGraphicClass> DetectGraphicClass(const kis::Variant& blob)
{
    if (blob.IsEmptyOrNull())
        return std::nullopt;
    try {
        return Classify(blob.AsBytes());
    } catch (const kis::VariantError&) {
        // A value that cannot be given as bytes counts as no picture instead of raising an error.
        return std::nullopt;
    }
}

std::optional<TGraphicClass> DetectGraphicClass(QIODevice* stream)
{
    // The test reads from the start and then returns to the old position, which a sequential
    // device cannot do.
    if (!stream || stream->isSequential() || stream->size() < SignatureSize)
        return std::nullopt;
    const qint64 position = stream->pos();
    std::optional<TGraphicClass> result;
    if (stream->seek(0)) {
        const QByteArray head = stream->read(SignatureSize);
        if (head.size() == SignatureSize)
            result = Classify(head);
    }
    stream->seek(position);
    return result;
}

std::optional<QByteArray> ReadPictureFile(const QString& fileName, QString& error)
{
    const QString name = QFileInfo(fileName).fileName();
    std::optional<QByteArray> bytes = kis::ReadFileWithin(fileName, MaxPictureBytes, error);
    if (!bytes) {
        // Both texts go in by a single arg call, so a percent sign in the file name is not taken
        // for a placeholder.
        error = QStringLiteral("Obrázek \"%1\" nelze načíst. %2").arg(name, error);
        return std::nullopt;
    }
    // Decoding serves only as a test; the caller gets the bytes of the file unchanged, in whatever
    // format Qt could read.
    if (QImage::fromData(*bytes).isNull()) {
        error = QStringLiteral("Soubor \"%1\" není obrázek.").arg(name);
        return std::nullopt;
    }
    return bytes;
}

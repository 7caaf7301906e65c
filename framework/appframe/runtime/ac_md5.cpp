/*
 * Computes MD5 digests through Qt's QCryptographicHash. Bytes, text and streams all go through the
 * same cycle on a local context, in which updates add data and the final step copies out the
 * result and resets the hash. Files are opened here and then read as streams.
 */
#include "ac_md5.h"

#include "core/Cp1250.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

void MD5Init(MD5Context& context)
{
    context.m_hash.reset();
}

void MD5Update(MD5Context& context, const void* bytes, qsizetype count)
{
    if (count > 0)
        context.m_hash.addData(QByteArrayView(static_cast<const char*>(bytes), count));
}

void MD5Final(MD5Context& context, MD5Digest& digest)
{
    const QByteArray result = context.m_hash.result();
    // An MD5 result is 16 bytes, exactly the size of the digest array.
    std::copy_n(reinterpret_cast<const std::uint8_t*>(result.constData()), digest.size(), digest.begin());
    context.m_hash.reset();
}

MD5Digest MD5Bytes(const QByteArray& bytes)
{
    MD5Context context;
    MD5Update(context, bytes.constData(), bytes.size());
    MD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

MD5Digest MD5String(const QString& text)
{
    return MD5Bytes(kis::ToCp1250(text));
}

MD5Digest MD5Stream(QIODevice& stream)
{
    MD5Context context;
    constexpr qint64 ChunkSize = 1 << 16;
    while (!stream.atEnd()) {
        const QByteArray chunk = stream.read(ChunkSize);
        // A read that yields nothing before the end stops the loop; the digest then covers what
        // was read so far.
        if (chunk.isEmpty())
            break;
        MD5Update(context, chunk.constData(), chunk.size());
    }
    MD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

MD5Digest MD5File(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return MD5Bytes({});
    return MD5Stream(file);
}

QString MD5Print(const MD5Digest& digest)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), qsizetype(digest.size())).toHex());
}

bool MD5Match(const MD5Digest& a, const MD5Digest& b)
{
    return a == b;
}

#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

using MD5Digest = std::array<std::uint8_t, 16>;

// A digest being computed: MD5Init, any number of MD5Update calls, MD5Final.
class MD5Context
{
public:
    MD5Context() : m_hash(QCryptographicHash::Md5) {}

private:
    friend void MD5Init(MD5Context& context);
    friend void MD5Update(MD5Context& context, const void* bytes, qsizetype count);
    friend void MD5Final(MD5Context& context, MD5Digest& digest);
    QCryptographicHash m_hash;
};

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const void* bytes, qsizetype count);
// Writes the digest and makes the context ready for a new one.
void MD5Final(MD5Context& context, MD5Digest& digest);

// The digest of the text's code page 1250 bytes (the character set of the system's files and
// databases), so texts digest as they always have.
MD5Digest MD5String(const QString& text);
MD5Digest MD5Bytes(const QByteArray& bytes);
// The digest of what the stream holds from its current position to its end.
MD5Digest MD5Stream(QIODevice& stream);
// The digest of the file's whole content; of empty input when it cannot be read.
MD5Digest MD5File(const QString& fileName);
// 32 lower-case hexadecimal digits.
QString MD5Print(const MD5Digest& digest);
bool MD5Match(const MD5Digest& a, const MD5Digest& b);

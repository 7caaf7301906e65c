/*
 * Checks that DecodeText gives back the same Czech text from nine byte forms of it: UTF-8, CP1250
 * and UTF-16 in both byte orders, with and without a byte-order mark, and files that mix two
 * encodings line by line.
 */
#include "telefony/core/tel_u_textfile.h"

#include "core/Cp1250.h"

#include "QtPrinters.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace telefony;

namespace {

QByteArray Encoded(QStringConverter::Encoding encoding, const QString& text, bool bom)
{
    // Without WriteBom no mark is written, so those UTF-16 cases can be recognised only by their
    // bytes.
    QStringEncoder encoder(encoding,
                           bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

} // namespace

TEST(TelTextFile, EncodingIsFoundFromTheBytes)
{
    // Kept as two lines because the mixed cases encode each of them differently.
    const QString first = QStringLiteral("601111111;Žďár nad Sázavou\r\n");
    const QString second = QStringLiteral("602222222;Brno-Líšeň\r\n");
    const QString text = first + second;
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a byte-order mark", Encoded(QStringConverter::Utf8, text, true)},
        {"CP1250", kis::ToCp1250(text)},
        {"UTF-16LE with a byte-order mark", Encoded(QStringConverter::Utf16LE, text, true)},
        {"UTF-16LE", Encoded(QStringConverter::Utf16LE, text, false)},
        {"UTF-16BE with a byte-order mark", Encoded(QStringConverter::Utf16BE, text, true)},
        {"UTF-16BE", Encoded(QStringConverter::Utf16BE, text, false)},
        // One line written in CP1250 into a UTF-8 file spoils neither that line nor the others.
        {"UTF-8 with a CP1250 line", first.toUtf8() + kis::ToCp1250(second)},
        {"CP1250 with a UTF-8 line", kis::ToCp1250(first) + second.toUtf8()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), text) << c.name;
}

#include "core/Cp1250.h"

#include <gtest/gtest.h>

TEST(Cp1250, RoundTripsCzechAndMarksForeignCharacters)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy – ŠČŘŽÝÁÍÉ €");
    bool lossless = false;
    const QByteArray bytes = kis::ToCp1250(czech, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes.size(), czech.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xF8); // ř
    EXPECT_EQ(kis::FromCp1250(bytes), czech);
    // A zero byte stays; a byte the code page leaves undefined becomes the replacement character.
    const QChar decoded[] = {QChar(u'a'), QChar(0), QChar(QChar::ReplacementCharacter)};
    EXPECT_EQ(kis::FromCp1250(QByteArray("a\0\x81", 3)), QString(decoded, 3));

    kis::ToCp1250(QStringLiteral("日本"), &lossless);
    EXPECT_FALSE(lossless);
}

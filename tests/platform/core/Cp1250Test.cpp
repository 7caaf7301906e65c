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

    kis::ToCp1250(QStringLiteral("日本"), &lossless);
    EXPECT_FALSE(lossless);
}

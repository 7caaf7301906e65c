/*
 * Checks the MD5 functions with known digests and makes sure that every way of feeding data, at
 * once, in pieces, from a stream or from a file, ends in the same digest. The piecewise way needs
 * its calls in order: init, updates, final.
 */
#include "TestFolders.h"
#include "appframe/runtime/ac_md5.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Md5, Rfc1321TestSuite)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors)
        EXPECT_EQ(MD5Print(MD5String(QString::fromLatin1(text))), QLatin1String(digest)) << text;
}

TEST(Md5, CzechTextIsDigestedInCodePage1250)
{
    // The expected digest belongs to the bytes of code page 1250; hashing the same text as UTF-8
    // would give another.
    EXPECT_EQ(MD5Print(MD5String(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"))),
              QStringLiteral("aaa237276849ea6293c1b1b20f91a948"));
}

TEST(Md5, PiecewiseStreamAndFileDigestsEqualTheWholeOne)
{
    const QByteArray data = QByteArray("0123456789abcdef").repeated(20) + "tail";
    const MD5Digest whole = MD5Bytes(data);

    MD5Context context;
    MD5Init(context);
    // Cuts the 324 bytes around MD5's 64-byte block: 63 leave it one short, 1 fills it, and the
    // remaining 260 make four whole blocks and 4 bytes.
    MD5Update(context, data.constData(), 63);
    MD5Update(context, data.constData() + 63, 1);
    MD5Update(context, data.constData() + 64, data.size() - 64);
    MD5Digest pieces;
    MD5Final(context, pieces);
    EXPECT_TRUE(MD5Match(pieces, whole));

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(MD5Match(MD5Stream(buffer), whole));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.bin"));
    kis::test::WriteFile(path, data);
    EXPECT_TRUE(MD5Match(MD5File(path), whole));
    // A missing file raises no error but gives the digest of empty input.
    EXPECT_TRUE(MD5Match(MD5File(dir.filePath(QStringLiteral("missing"))), MD5String({})));
    EXPECT_FALSE(MD5Match(MD5String(QStringLiteral("a")), MD5String(QStringLiteral("b"))));
}

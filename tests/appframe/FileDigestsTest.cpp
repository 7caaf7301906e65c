#include "TestFolders.h"

#include "appframe/runtime/ac_FileDigests.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kis::test;

namespace {

QString Md5(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

} // namespace

// A remembered digest stands for a file only as long as the file is the one it was read from.
TEST(FileDigests, ARememberedDigestHoldsOnlyForTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("data/digests"));
    const QString a = dir.filePath(QStringLiteral("a.so"));
    const QString b = dir.filePath(QStringLiteral("with space.so"));
    WriteFile(a, "a");
    WriteFile(b, "b");
    {
        TacFileDigests digests(store, 0);
        EXPECT_EQ(digests.Digest(a), Md5("a"));
        EXPECT_EQ(digests.Digest(b), Md5("b"));
        EXPECT_EQ(digests.Digest(dir.filePath(QStringLiteral("missing.so"))), QString());
        EXPECT_TRUE(digests.Save());
    }
    EXPECT_EQ(QFileInfo(store).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // What the store says is believed for an unchanged file: a digest put there by hand comes back.
    const QString marked = QString(32, u'0');
    WriteFile(store, ReadFile(store)
                         .replace(Md5("a").toLatin1(), marked.toLatin1())
                         .replace(Md5("b").toLatin1(), QByteArray(32, '1')));
    {
        TacFileDigests digests(store, 0);
        EXPECT_EQ(digests.Digest(a), marked);
        // Another file in its place is read anew.
        QSaveFile replaced(b);
        ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
        replaced.write("b");
        ASSERT_TRUE(replaced.commit());
        EXPECT_EQ(digests.Digest(b), Md5("b"));
        EXPECT_TRUE(digests.Save());
    }
    // A file changed a moment ago is not remembered, and what was not asked for is forgotten.
    {
        TacFileDigests digests(store);
        WriteFile(a, "c");
        EXPECT_EQ(digests.Digest(a), Md5("c"));
        EXPECT_TRUE(digests.Save());
    }
    EXPECT_EQ(ReadFile(store), QByteArray());
}

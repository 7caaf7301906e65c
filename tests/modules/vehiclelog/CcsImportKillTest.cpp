#include "CcsImportFixture.h"

#include <QFile>

namespace {

// The engines of this test and of the child it kills share a lock folder of their own: a process
// killed inside the engine may leave a shared mutex there locked, which must stop no other test.
const QTemporaryDir LockFolder;
const bool PrivateLockFolder = qputenv("KIS_TEST_FIREBIRD_LOCK", QFile::encodeName(LockFolder.path()));

using namespace kis;
using namespace kis::test;
using namespace kis::test::ccs;

using CcsImportKillTest = CcsImportTest;

} // namespace

// An import killed while the user is asked whether to keep the matched rows leaves no row and no
// trace of the statement: the next import of the same file goes in whole. Killed after the commit,
// every row stays and the same file is refused.
TEST_F(CcsImportKillTest, KilledImportLeavesTheStatementWholeOrNotAtAll)
{
    const QStringList lines{Diesel(), Washer(), Diesel(StrangeCard)};
    const QString path = File("vypis.csv", lines);
    const kis::test::KilledChild asked = kis::test::KillWhenStopped(
        QStringLiteral(KIS_CCS_IMPORT_CHILD), {db.Path(), path, QStringLiteral("question")});
    ASSERT_TRUE(asked.Stopped) << asked.Output.toStdString();
    EXPECT_TRUE(Expenses().empty());

    const QString whole = File("vypis-cely.csv", {Diesel(), Washer()});
    const kis::test::KilledChild told = kis::test::KillWhenStopped(
        QStringLiteral(KIS_CCS_IMPORT_CHILD), {db.Path(), whole, QStringLiteral("told")});
    ASSERT_TRUE(told.Stopped) << told.Output.toStdString();
    EXPECT_EQ(Expenses().size(), 2u);
    RecordedPrompts again;
    EXPECT_FALSE(Import(whole, again));
    EXPECT_EQ(Expenses().size(), 2u);

    // The statement killed at the question was never recorded: it goes in now, its unmatched line aside.
    RecordedPrompts first;
    first.Answer = true;
    EXPECT_TRUE(Import(path, first)) << first.Errors.join(u'\n').toStdString();
    EXPECT_EQ(Expenses().size(), 4u);
}

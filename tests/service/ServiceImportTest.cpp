// The service's imports: in the caller's transaction, of complete lines only, and nothing at all
// where the database cannot tell a stored call.
#include "ServiceFixture.h"
#include "tel_u_ImportHovoru.h"

#include "telefony/import/tel_u_importerrors.h"

#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QFile>

using namespace servicetest;

namespace {

class ServiceImportTest : public ServiceDbTest
{
protected:
    ServiceImportTest() { database.Attach(db.Params(QStringLiteral("SYSDBA"), QStringLiteral("USERS"))); }

    QString Import(int pbx, const QByteArray& content, qint64 completeLength = -1)
    {
        QFile file(rawFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            ADD_FAILURE() << "cannot write the raw data file";
        file.close();
        kis::fb::Transaction transaction(database);
        const QString report = isservice::ImportPbx(database, transaction, pbx, rawFile, completeLength);
        EXPECT_FALSE(transaction.IsActive()) << "the import commits";
        return report;
    }

    QByteArray Lines(int from, int to)
    {
        QByteArray lines;
        for (int i = from; i < to; ++i)
            lines += PbxLine(i);
        return lines;
    }

    kis::fb::Attachment database;
    QString rawFile = db.Dir() + QStringLiteral("/PBX_ttyS0.dat");
};

} // namespace

TEST_F(ServiceImportTest, OnlyCompleteLinesAreReadAndAGrownFileAddsItsNewCalls)
{
    const int pbx = AddPbx(AddPbxType(PbxDescription), 0, QStringLiteral("ttyS0"));
    const QByteArray ten = Lines(0, 10);

    // The reader told that eight lines were complete when the rest was still coming.
    const QByteArray eight = Lines(0, 8);
    EXPECT_EQ(Import(pbx, ten.left(eight.size() + 20), eight.size()), "Bylo naimportovano: 8 hovorů\n\r");
    // Half of the ninth line: it is not read as a call of its own.
    EXPECT_EQ(Import(pbx, ten.left(eight.size() + 20)), "Bylo naimportovano: 0 hovorů\n\r");
    EXPECT_EQ(CallStarts().size(), 8);
    // Then the file holds ten calls: calls ten and nine are stored, call eight stops the walk.
    EXPECT_EQ(Import(pbx, ten), "Bylo naimportovano: 2 hovorů\n\r");

    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << PbxLineStart(i);
    EXPECT_EQ(StartDifferences(CallStarts(), expected), "");
}

TEST_F(ServiceImportTest, FailuresLeaveTheTransactionToTheCaller)
{
    const int bare = AddPbx(AddPbxType(QByteArray()), 0, QStringLiteral("ttyS0"));
    kis::fb::Transaction transaction(database);
    try {
        isservice::ImportPbx(database, transaction, bare, rawFile);
        ADD_FAILURE() << "a PBX type without a description imports nothing";
    } catch (const telefony::ETelImportError& error) {
        EXPECT_EQ(error.Failure(), telefony::TTelImportFailure::ConfigMissing);
    }
    EXPECT_TRUE(transaction.IsActive());
}

TEST_F(ServiceImportTest, ADatabaseThatCannotTellAStoredCallGetsNothing)
{
    // A database without the exception E_TEL_HOVORY_INS_ALREADY_EXIST (nor anything else).
    kis::fb::Attachment bare;
    kis::fb::ConnectionParams params;
    params.Database = db.Dir() + QStringLiteral("/bare.fdb");
    bare.Create(params);
    kis::fb::Transaction transaction(bare);
    EXPECT_EQ(isservice::ImportPbx(bare, transaction, 1, rawFile), QString());
    EXPECT_EQ(isservice::ImportPbxDB(bare, transaction, 1), QString());
    EXPECT_TRUE(transaction.IsActive()) << "left open for the caller";
    transaction.Rollback();
    bare.Drop();
}

// The recalculation killed inside its transaction, in a child program with a Firebird lock folder of
// its own.
#include "TelDbTest.h"

#include "telefony/import/tel_u_calculatethread.h"

#include "TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace teltest;

namespace {

// A process killed inside the engine may leave a shared mutex of the lock folder locked, which must
// stop no other test.
const QTemporaryDir LockFolder;
const bool PrivateLockFolder = qputenv("KIS_TEST_FIREBIRD_LOCK", QFile::encodeName(LockFolder.path()));

const kis::Variant Null = kis::Variant::Null();

// A worker with a company mobile and two calls from it in an operator's statement.
class RecalculationKillTest : public TelDbTest
{
protected:
    void SetUp() override
    {
        TelDbTest::SetUp();
        ActForOthers();
        DbSession& s = Novak();
        worker = SubjectOfPerson(NewPerson(s, "Novák", "Jan"));
        s.Commit();
        Assign(CompanyNumber("603000001"), worker);
        const int statement =
            s.Execute("EXECUTE PROCEDURE P_TEL_DATOVE_VYUCTOVANI_INS_IMP(1, :O, NULL, :D)",
                      {{"O", AddOperator("<operator/>")}, {"D", QDateTime::currentDateTime()}})["ID"]
                .AsInt();
        for (const char* start : {"2024-01-08 09:00:00", "2024-01-09 10:00:00"})
            Call(s, "P_TEL_HOVORY_INSERT",
                 {{"AID", Null},
                  {"V", statement},
                  {"T", 3},
                  {"D",
                   QDateTime::fromString(QString::fromLatin1(start), QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                  {"L", 2.0},
                  {"CIL", Null},
                  {"C", *kis::Currency::FromDouble(4)},
                  {"VC", Null},
                  {"Z", "+420603000001"},
                  {"NA", "+420777000009"},
                  {"ZZ", Null},
                  {"ZN", Null},
                  {"CZ", Null},
                  {"CN", Null},
                  {"S", 0},
                  {"P", Null}});
        s.Commit();
    }

    std::vector<Row> CallRows()
    {
        const std::vector<Row> rows =
            Sysdba().Select("SELECT ZMENA, VOLANO_ZE_ZEME, ID_VOLAJICIHO_SUBJEKTU, ID_DATOVEHO_VYUCTOVANI, "
                            "PRAVIDLO FROM TEL_HOVORY ORDER BY ID");
        Sysdba().Commit();
        return rows;
    }

    int worker = 0;
};

} // namespace

// Killed after any step, the run leaves every call as it was imported, still marked for the next
// run; that run then completes.
TEST_F(RecalculationKillTest, AKilledRunLeavesTheCallsAsImportedAndTheNextRunCompletes)
{
    // After the steps that keep values for later, that write the calls, and that end the run.
    for (const int step : {2, 5, 8}) {
        SCOPED_TRACE(step);
        const kis::test::KilledChild killed = kis::test::KillWhenStopped(
            QStringLiteral(TEL_RECALCULATION_CHILD), {db.Path(), QString::number(step)});
        ASSERT_TRUE(killed.Stopped) << killed.Output.toStdString();
        for (const Row& call : CallRows()) {
            EXPECT_EQ(call["ZMENA"].AsInt(), 1);
            EXPECT_TRUE(call["VOLANO_ZE_ZEME"].IsNull());
            EXPECT_TRUE(call["ID_VOLAJICIHO_SUBJEKTU"].IsNull());
            EXPECT_TRUE(call["ID_DATOVEHO_VYUCTOVANI"].IsNull());
            EXPECT_TRUE(call["PRAVIDLO"].IsNull());
        }
    }
    telefony::TCalculateThread thread(false, db.Params(QStringLiteral("NOVAK"), QStringLiteral("USERS")));
    thread.start();
    thread.wait();
    ASSERT_TRUE(thread.Succeeded()) << thread.Failure()->Message.toStdString();
    for (const Row& call : CallRows()) {
        EXPECT_EQ(call["ZMENA"].AsInt(), 0);
        EXPECT_FALSE(call["VOLANO_ZE_ZEME"].IsNull());
        EXPECT_EQ(call["ID_VOLAJICIHO_SUBJEKTU"].AsInt(), worker);
        EXPECT_FALSE(call["ID_DATOVEHO_VYUCTOVANI"].IsNull());
        EXPECT_EQ(call["PRAVIDLO"].AsInt(), 6); // the worker has no billing template
    }
}

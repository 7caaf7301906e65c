/*
 * Checks the shared model of periods and their segments against a test database: loading, writing,
 * refusals and changes made by others. Tests act through the model on one connection, while a
 * second one, logged in as SYSDBA, writes rows behind its back and reads back what was stored.
 * Rows from the second connection count only after its commit, and the model learns of them
 * through database events, so tests wait for them rather than checking at once. Results are judged
 * by the model's contents, by the listener calls a probe records and by the error texts shown.
 */
#include "CentreTestSupport.h"
#include "OrgModelsSupport.h"

#include "appframe/models/ac_Periods.h"

#include <gtest/gtest.h>

#include <optional>

using kis::test::DbSession;
using kis::test::WaitFor;

namespace {

// Reads by index, so a comparison with a list checks the model's order as well as its contents.
QStringList Names(const TacPeriods& periods)
{
    QStringList names;
    for (int i = 0; i < periods.GetCount(); ++i)
        names << periods.GetItems(i)->Name();
    return names;
}

// Walks the period's own segments, so it also shows that a segment hangs on the right period,
// which the count in the common segment list cannot tell.
QStringList SegmentNames(const TacPeriod& period)
{
    QStringList names;
    for (int i = 0; i < period.GetSegmentsCount(); ++i)
        names << period.GetSegments(i)->Name();
    return names;
}

// A company database with two periods of 2024 and 2025, the first with two segments; the
// administrator SPRAVCE works through the model, SYSDBA behind its back.
class TacPeriodsTest : public ::testing::Test
{
protected:
    UnpacedEvents unpaced;
    void SetUp() override
    {
        GrantTestUsers(db);
        y2024 = InsertPeriod(QStringLiteral("Rok 2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        y2025 = InsertPeriod(QStringLiteral("Rok 2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        h1 = InsertSegment(y2024, QStringLiteral("1. pololetí"), QDate(2024, 1, 1), QDate(2024, 6, 30));
        h2 = InsertSegment(y2024, QStringLiteral("2. pololetí"), QDate(2024, 7, 1), QDate(2024, 12, 31));
        // Until this commit the rows are visible to this session alone, and a model loading on
        // another connection would find no periods.
        other.Commit();
        // Connects last, which is why the member is an optional: a plain member would connect
        // while the fixture is constructed, before the roles are granted and the rows exist.
        admin.emplace(db, QStringLiteral("SPRAVCE"));
    }

    int InsertPeriod(const QString& name, QDate from, QDate to)
    {
        // The leading :: is needed because the method hides the free function of the same name;
        // without it the four arguments would be matched against this method and the call would
        // not compile.
        return ::InsertPeriod(other, name, from, to);
    }

    int InsertSegment(int period, const QString& name, QDate from, QDate to)
    {
        // GROUP is a reserved word of SQL and has to stay in quotes. Segments made here share the
        // group 'Pololetí', which the loading test reads back.
        return other
            .Execute(QStringLiteral("INSERT INTO SYS$PERIOD_SEGMENTS (ID_PERIOD, NAME, \"GROUP\", DATE_FROM, "
                                    "DATE_TO) VALUES (:P, :N, 'Pololetí', :F, :T) RETURNING ID"),
                     {{"P", period}, {"N", name}, {"F", from}, {"T", to}})["ID"]
            .AsInt();
    }

    // Registers the probe before activating, so the call made by the activation is already
    // recorded when a test starts; tests that judge later calls clear the probe first. The check
    // is an EXPECT because the ASSERT macros return no value and cannot be used in a function that
    // returns one. The connection has to outlive the model, which works on its transaction.
    std::unique_ptr<TacPeriods> Model(TestConnection& connection)
    {
        auto model = std::make_unique<TacPeriods>();
        model->setObjectName(QStringLiteral("Periods"));
        model->SetTransaction(&connection.transaction);
        model->RegisterForMsg(&probe);
        model->SetActive(true);
        EXPECT_TRUE(model->Active());
        return model;
    }

    // Members are destroyed in reverse order of declaration, so the sessions below are closed
    // before the database object goes.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    DbSession other{db, QStringLiteral("SYSDBA"), {}};
    std::optional<TestConnection> admin;
    TPeriodsProbe probe;
    int y2024 = 0, y2025 = 0, h1 = 0, h2 = 0;
};

TEST_F(TacPeriodsTest, ActivationLoadsPeriodsWithTheirSegments)
{
    auto model = Model(*admin);
    EXPECT_EQ(probe.calls, QStringList{"OnPeriodsChange"});
    // Loading must not leave its read transaction open.
    EXPECT_FALSE(admin->transaction.InTransaction());
    EXPECT_EQ(Names(*model), (QStringList{"Rok 2024", "Rok 2025"}));
    const TacPeriod* first = model->PeriodByID(y2024);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DateFrom(), QDate(2024, 1, 1));
    EXPECT_EQ(first->DateTo(), QDate(2024, 12, 31));
    EXPECT_EQ(SegmentNames(*first), (QStringList{"1. pololetí", "2. pololetí"}));
    // A period without segments gives an empty list. An index past the end gives a null pointer
    // for segments, both here and in the common list, whereas the list of periods throws
    // std::out_of_range.
    EXPECT_EQ(SegmentNames(*model->PeriodByID(y2025)), QStringList());
    EXPECT_EQ(first->GetSegments(2), nullptr);

    const TacPeriodsSegments* segments = model->GetPeriodsSegments();
    EXPECT_EQ(segments->GetCount(), 2);
    EXPECT_EQ(segments->GetItemsByID(h2)->Group(), QStringLiteral("Pololetí"));
    EXPECT_EQ(segments->GetItemsByID(h2)->DateFrom(), QDate(2024, 7, 1));
    EXPECT_EQ(segments->PeriodIDBySegmentID(h2), y2024);
    EXPECT_EQ(segments->PeriodIDBySegmentID(9999), -1);
    EXPECT_EQ(segments->GetItem(2), nullptr);

    // Names and dates of IDs that are loaded, negative or unknown.
    struct Case
    {
        int id;
        QString name;
        QDate from;
        bool found;
    };
    // Both negative IDs carry the name "Vše" but no dates, so the date lookup fails for them just
    // as for the unknown 9999, whose name is empty.
    for (const Case& c : {Case{y2025, "Rok 2025", QDate(2025, 1, 1), true}, Case{-1, "Vše", QDate(), false},
                          Case{-7, "Vše", QDate(), false}, Case{9999, "", QDate(), false}}) {
        EXPECT_EQ(model->PeriodNameByID(c.id), c.name) << c.id;
        EXPECT_EQ(model->GetPeriodFromByID(c.id), c.from) << c.id;
        // Both variables start with a valid date to show that a failed lookup overwrites them: for
        // 9999, `from` has to end as a null date and not as 1 January 2000.
        QDate from(2000, 1, 1), to(2000, 1, 1);
        EXPECT_EQ(model->GetPeriodDatesByID(c.id, from, to), c.found) << c.id;
        EXPECT_EQ(from, c.from) << c.id;
        EXPECT_EQ(to.isValid(), c.found) << c.id;
    }
    EXPECT_THROW(model->GetItems(2), std::out_of_range);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacPeriodsTest, ARecordBelongsToThePeriodOfItsDayWhateverItsTime)
{
    auto model = Model(*admin);
    struct Case
    {
        QDateTime moment;
        int period;
    };
    // A period ends with a day, not with that day's midnight. The last day of 2024 at 14:30 and at
    // 23:59:59 still belongs to 2024, midnight of the next day already to 2025, and moments just
    // outside both periods give -1.
    for (const Case& c : {Case{QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), y2024},
                          Case{QDateTime(QDate(2024, 12, 31), QTime(14, 30)), y2024},
                          Case{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), y2025},
                          Case{QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), -1},
                          Case{QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)), -1}})
        EXPECT_EQ(model->GetIDPeriodFromDate(c.moment), c.period) << c.moment.toString().toStdString();
    EXPECT_EQ(model->GetIDPeriodFromDate(QDate()), -1);
}

// Makes six writes through the model, checks them in memory without waiting and then reads them
// through the other connection, which sees them only if they were committed.
TEST_F(TacPeriodsTest, OwnWritesReachTheDatabaseAndMemoryAtOnce)
{
    auto model = Model(*admin);
    TacPeriodsSegments& segments = *model->GetPeriodsSegments();
    probe.calls.clear();

    const int y2026 = model->AddPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("Rok 2026"));
    ASSERT_GT(y2026, 0);
    EXPECT_EQ(Names(*model), (QStringList{"Rok 2024", "Rok 2025", "Rok 2026"}));
    EXPECT_TRUE(
        model->Update(y2025, QDate(2025, 1, 1), QDate(2025, 12, 31), QStringLiteral("Účetní rok 2025")));
    const int q1 = segments.AddPeriodSegment(y2026, QDate(2026, 1, 1), QDate(2026, 3, 31),
                                             QStringLiteral("1. čtvrtletí"), QStringLiteral("Čtvrtletí"));
    ASSERT_GT(q1, 0);
    EXPECT_EQ(SegmentNames(*model->PeriodByID(y2026)), QStringList{"1. čtvrtletí"});
    EXPECT_TRUE(segments.Update(q1, QDate(2026, 1, 1), QDate(2026, 3, 31), QStringLiteral("Q1"),
                                QStringLiteral("Kvartály")));
    EXPECT_EQ(segments.GetItemsByID(q1)->Group(), QStringLiteral("Kvartály"));
    EXPECT_TRUE(segments.DeletePeriodSegmentByID(h1));
    // The period goes with its segments.
    EXPECT_TRUE(model->DeletePeriodByID(y2024));
    // Three segments existed: h1 was deleted by itself and h2 went with its period, so q1 alone
    // remains.
    EXPECT_EQ(segments.GetCount(), 1);
    EXPECT_FALSE(model->Changing());
    EXPECT_FALSE(admin->transaction.InTransaction());
    // One call for each of the six writes: a period added, changed and deleted, and a segment
    // added, changed and deleted.
    EXPECT_EQ(probe.calls.size(), 6);

    const auto stored = other.Select(QStringLiteral("SELECT NAME FROM SYS$PERIODS ORDER BY DATE_FROM"));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].value("NAME").AsString(), QStringLiteral("Účetní rok 2025"));
    EXPECT_TRUE(
        other.Select(QStringLiteral("SELECT 1 FROM SYS$PERIOD_SEGMENTS WHERE ID_PERIOD = :P"), {{"P", y2024}})
            .empty());
    const auto q1Row = other.Select(
        QStringLiteral("SELECT NAME, \"GROUP\" FROM SYS$PERIOD_SEGMENTS WHERE ID = :Q"), {{"Q", q1}});
    ASSERT_EQ(q1Row.size(), 1u);
    EXPECT_EQ(q1Row[0].value("GROUP").AsString(), QStringLiteral("Kvartály"));

    // The events of these writes find nothing new: a later change of another client is the only
    // one told.
    probe.calls.clear();
    const int y2027 = InsertPeriod(QStringLiteral("Rok 2027"), QDate(2027, 1, 1), QDate(2027, 12, 31));
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return model->PeriodExist(y2027); }));
    // A single call is expected, so the events caused by the model's own writes must not have been
    // passed on as changes.
    EXPECT_EQ(probe.calls, QStringList{"OnPeriodsChange"});
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacPeriodsTest, RefusedAndImpossibleWritesChangeNothing)
{
    // NOVAK holds no administrator role, so the database itself turns down the three writes that
    // follow, and the model reports each with -1 or false.
    TestConnection user(db, QStringLiteral("NOVAK"));
    auto model = Model(user);
    probe.calls.clear();

    EXPECT_EQ(model->AddPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("Rok 2026")), -1);
    EXPECT_FALSE(model->DeletePeriodByID(y2025));
    EXPECT_EQ(model->GetPeriodsSegments()->AddPeriodSegment(y2025, QDate(2025, 1, 1), QDate(2025, 1, 31),
                                                            QStringLiteral("Leden"), QString()),
              -1);
    // The database's refusal, in its own words.
    ASSERT_EQ(shown.texts.size(), 3);
    for (const QString& text : shown.texts)
        EXPECT_EQ(text, QStringLiteral("Uživatel \"NOVAK\" není administrátorem databáze."));
    EXPECT_EQ(Names(*model), (QStringList{"Rok 2024", "Rok 2025"}));
    // A refused write must also end its transaction, or the next one would start inside it.
    EXPECT_FALSE(user.transaction.InTransaction());

    // Unknown targets fail without asking the database.
    shown.texts.clear();
    EXPECT_FALSE(model->Update(9999, QDate(2026, 1, 1), QDate(2026, 1, 2), QStringLiteral("X")));
    EXPECT_FALSE(model->DeletePeriod(5));
    EXPECT_FALSE(model->GetPeriodsSegments()->DeletePeriodSegment(-1));
    // NOVAK's writes are refused with a message, so an empty list here shows that the three calls
    // never got as far as the database.
    EXPECT_TRUE(shown.texts.isEmpty());
    EXPECT_TRUE(probe.calls.isEmpty());

    // A segment outside its period is refused by the database.
    auto adminModel = Model(*admin);
    // The segment starts on 1 December 2024, a month before its period. The administrator is used
    // so that the range is the reason for the refusal, not missing rights.
    EXPECT_EQ(adminModel->GetPeriodsSegments()->AddPeriodSegment(
                  y2025, QDate(2024, 12, 1), QDate(2025, 1, 31), QStringLiteral("Přes rok"), QString()),
              -1);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0],
              QStringLiteral("Členění období \"Přes rok\" musí ležet v rozsahu svého období."));
}

TEST_F(TacPeriodsTest, ChangesOfAnotherClientArriveThroughEvents)
{
    auto model = Model(*admin);
    probe.calls.clear();

    // A period with its segment in one commit: the segment finds its period whatever the order
    // in which the two events arrive.
    const int y2026 = InsertPeriod(QStringLiteral("Rok 2026"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    const int march = InsertSegment(y2026, QStringLiteral("Březen"), QDate(2026, 3, 1), QDate(2026, 3, 31));
    other.Commit();
    // Waits for the segment, not the period, because the segment can be attached only once its
    // period is known; after that both can be checked without another wait.
    ASSERT_TRUE(WaitFor([&] { return model->GetPeriodsSegments()->SegmentExist(march); }));
    EXPECT_EQ(Names(*model), (QStringList{"Rok 2024", "Rok 2025", "Rok 2026"}));
    EXPECT_EQ(SegmentNames(*model->PeriodByID(y2026)), QStringList{"Březen"});
    EXPECT_FALSE(probe.calls.isEmpty());

    // A rename and a deleted segment.
    other.Execute(QStringLiteral("UPDATE SYS$PERIODS SET NAME = 'Rok 2025 (uzavřený)' WHERE ID = :P"),
                  {{"P", y2025}});
    other.Execute(QStringLiteral("DELETE FROM SYS$PERIOD_SEGMENTS WHERE ID = :S"), {{"S", h1}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return !model->GetPeriodsSegments()->SegmentExist(h1); }));
    // The rename and the deletion concern different tables, so the arrival of one says nothing
    // about the other and each needs its own wait.
    ASSERT_TRUE(
        WaitFor([&] { return model->PeriodNameByID(y2025) == QStringLiteral("Rok 2025 (uzavřený)"); }));

    // After deactivation and activation the model listens again.
    model->SetActive(false);
    model->SetActive(true);
    other.Execute(QStringLiteral("DELETE FROM SYS$PERIODS WHERE ID = :P"), {{"P", y2024}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return !model->PeriodExist(y2024); }));
    // h2 was still loaded until now and has to leave together with its period, so no second wait
    // is made for it.
    EXPECT_FALSE(model->GetPeriodsSegments()->SegmentExist(h2));
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacPeriodsTest, ListenersAreCalledByNameWhileTheyLive)
{
    auto model = Model(*admin);
    TPeriodsProbe twice;
    auto freed = std::make_unique<TPeriodsProbe>();
    QObject deaf; // no such methods: skipped
    model->RegisterForMsg(&twice);
    model->RegisterForMsg(&twice);
    model->RegisterForMsg(freed.get());
    model->RegisterForMsg(&deaf);
    // Destroyed while still registered: the model has to skip the dead listener by itself, or the
    // notifications below would reach freed memory.
    freed.reset();
    probe.calls.clear();

    model->SetActive(false);
    // Deactivation is announced first, and the change follows for the emptied list.
    EXPECT_EQ(probe.calls, (QStringList{"PeriodsDeactivate", "OnPeriodsChange"}));
    // Two registrations and two notifications make 2 x 2 = 4 calls.
    EXPECT_EQ(twice.calls.size(), 4);
    EXPECT_EQ(twice.senders.value(0), model.get());
    EXPECT_EQ(model->GetCount(), 0);

    // Removes one of the two registrations, so the activation below still brings exactly one call.
    model->UnregisterForMsg(&twice);
    twice.calls.clear();
    model->SetActive(true);
    EXPECT_EQ(twice.calls, QStringList{"OnPeriodsChange"});
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacPeriodsTest, WithoutAConnectedDatabaseNothingIsRead)
{
    TacTransaction detached;
    TacPeriods model;
    model.SetTransaction(&detached);
    model.RegisterForMsg(&probe);
    model.SetActive(true);
    // A failed load leaves the model inactive and tells the listeners nothing; the user sees one
    // error text.
    EXPECT_FALSE(model.Active());
    EXPECT_TRUE(probe.calls.isEmpty());
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("Chyba při načítání období!")));
    EXPECT_EQ(model.AddPeriod(QDate(2026, 1, 1), QDate(2026, 1, 2), QStringLiteral("X")), -1);
}

} // namespace

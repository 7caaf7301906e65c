// The recalculation of calls: who pays each call and what each payment counts, its run on a
// thread and connection of its own, its progress and its failures.
#include "TelDbTest.h"

#include "telefony/import/tel_u_calculatethread.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <set>

using namespace telefony;
using namespace teltest;

namespace {

// Passed where a procedure parameter stays empty. It is a typed Variant, so it can also stand
// beside a Variant built from text in a conditional expression, as OperatorCall does.
const kis::Variant Null = kis::Variant::Null();

// The text must match the pattern exactly, seconds included; anything else gives an invalid
// QDateTime instead of an error.
QDateTime At(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A worker with a company mobile, a firm, a private contact of the user and a number he may not
// call at the firm's cost; templates, a limit, an exception, a payer and two monthly payments.
class RecalculationTest : public TelDbTest
{
protected:
    // Builds the data in order of dependence: subjects and numbers, then interval and limit, the
    // templates that use them, the worker's billing parameters with their assignments, the payer
    // with his payments, and last the statement, the PBX line and the calls. Every id that a later
    // insert refers to is taken from its sequence beforehand. The amounts and times are chosen
    // together, so a changed price or time shifts the expected rules, counts and sums of several
    // tests.
    void SetUp() override
    {
        TelDbTest::SetUp();
        ActForOthers();
        DbSession& s = Novak();
        worker = SubjectOfPerson(NewPerson(s, "Novák", "Jan"));
        firm = SubjectOfFirm(NewFirm(s, "Alfa", 1));
        const int contact =
            SubjectOfPerson(NewPerson(s, "Soukromá", "Eva", {{"VLASTNI", 1}, {"USER_NAME", "NOVAK"}}));
        s.Commit();
        mobile = CompanyNumber("603000001");
        Assign(mobile, worker);
        Assign(CompanyNumber("222000001"), firm);
        Assign(CompanyNumber("777000003"), contact);
        // Registered but assigned to nobody. Inside the exception's dates the exception decides
        // its calls; outside them they are judged as calls to any other number.
        const int excepted = CompanyNumber("777000002");

        const int interval = New("G_TEL_CASOVE_INTERVALY_ID");
        // Working hours from 08:00 to 16:00. The calls to the firm on 8 and 15 January fall on
        // Mondays: 09:00 is expected inside the interval, 17:00 outside, and 16:00 sharp outside
        // too, so the end does not belong to the interval.
        Call(s, "P_TEL_CASOVE_INTERVALY_INSERT", {{"AID", interval}, {"N", "Pracovní doba"}});
        Call(s, "P_TEL_CASOVE_INTERV_P_INSERT",
             {{"AID", Null}, {"I", interval}, {"D", 1}, {"OD", QTime(8, 0)}, {"DO", QTime(16, 0)}});
        // Two calls and 10 Kč for one called number, and both bounds count. The calls of 4, 5 and
        // 1 to the same number come to 10, which the amount still allows, but the third exceeds
        // the count.
        const int limit = New("G_TEL_OMEZENI_OST_HOVORU_ID");
        Call(s, "P_TEL_OMEZENI_OST_HOVORU_INSERT",
             {{"AID", limit}, {"P", 2}, {"C", kis::Currency::FromUnits(10)}, {"POPIS", "Dva hovory, 10 Kč"}});
        // The first template pays firm calls within the interval and other calls at any time, up
        // to the limit; the second pays neither kind, so February's call becomes private.
        const int paying = NewTemplate("Firemní", 1, interval, 1, Null, limit);
        const int nothing = NewTemplate("Soukromá", 0, Null, 0, Null, Null);
        params = New("G_TEL_PARAM_VYUCT_HOVORU_ID");
        Call(s, "P_TEL_PARAM_VYUCT_HOVORU_INSERT", {{"AID", params}, {"S", worker}});
        // The id of the worker's template assignment for January, not of a payment. Its limit of
        // 20 and bonus of 5 enter the January payment; February's assignment has neither and no
        // end date.
        january = New("G_TEL_SABLONY_SUBJEKTY_ID");
        Call(s, "P_TEL_SABLONY_SUBJEKTY_INSERT",
             {{"AID", january},
              {"P", params},
              {"S", paying},
              {"OD", QDate(2024, 1, 1)},
              {"DO", QDate(2024, 1, 31)},
              {"L", kis::Currency::FromUnits(20)},
              {"B", kis::Currency::FromUnits(5)}});
        Call(s, "P_TEL_SABLONY_SUBJEKTY_INSERT",
             {{"AID", Null},
              {"P", params},
              {"S", nothing},
              {"OD", QDate(2024, 2, 1)},
              {"DO", Null},
              {"L", Null},
              {"B", Null}});
        // Covers 10 to 20 January as whole days: the call at 23:59:59 on the 20th is still an
        // exception, the one at midnight starting the 21st is not.
        Call(s, "P_TEL_VYJIMKY_SUBJEKTY_INSERT",
             {{"AID", Null},
              {"P", params},
              {"T", excepted},
              {"U", 1},
              {"OD", QDate(2024, 1, 10)},
              {"DO", QDate(2024, 1, 20)},
              {"POPIS", "Soukromé číslo"}});
        const int payer = New("G_TEL_PLATCI");
        Call(s, "P_TEL_PLATCI_INSERT", {{"AID", payer}, {"S", worker}});
        Call(s, "P_TEL_PLATCI_OSOBY_INSERT",
             {{"AID", Null}, {"PL", payer}, {"P", params}, {"OD", QDate(2024, 1, 1)}, {"DO", Null}});
        // The last day is found by stepping a month forward and a day back, which gives 31 January
        // and, in the leap year 2024, 29 February.
        for (const QDate& month : {QDate(2024, 1, 1), QDate(2024, 2, 1)})
            Call(s, "P_TEL_PLATBY_INSERT_HROM_ZALOZ",
                 {{"K", 1},
                  {"O", 1},
                  {"S", 0},
                  {"D", month},
                  {"P", payer},
                  {"OD", month},
                  {"DO", month.addMonths(1).addDays(-1)}});
        s.Commit();
        // The procedure that creates payments is not asked for their ids here, so they are read
        // back by payer. The January payment is taken from the first row and the February one from
        // the second, and the tests rely on that order.
        const std::vector<Row> payments =
            Rows(s, "P_TEL_PLATBY_READ", {{"A", Null}, {"B", payer}, {"C", Null}, {"D", Null}, {"E", Null}});
        januaryPayment = payments.at(0)["ID"].AsInt();
        februaryPayment = payments.at(1)["ID"].AsInt();

        statement = s.Execute("EXECUTE PROCEDURE P_TEL_DATOVE_VYUCTOVANI_INS_IMP(1, :O, NULL, :D)",
                              {{"O", AddOperator("<operator/>")}, {"D", QDateTime::currentDateTime()}})["ID"]
                        .AsInt();
        s.Commit();
        // The line "1" of this exchange carries the worker's mobile. The PBX call below names no
        // calling number, just this line, so its caller can be found through the line alone.
        const int pbx = AddPbx(AddPbxType("<pbx/>"));
        Call(s, "P_TEL_USTREDNY_LINKY_INSERT",
             {{"AID", Null},
              {"U", pbx},
              {"P", Null},
              {"S", Null},
              {"T", Null},
              {"TEL", mobile},
              {"L", "1"},
              {"POPIS", Null},
              {"I", IdOf(Sysdba(), "TEL_TYPY_TARIF_IMPULSU", "NAZEV", "neurčený")}});

        // Most calls sit on a border: the end of the interval, the last second of the exception
        // and the first after it, and the last second of January against the first of February.
        // Each is inserted with the same length and differs in time, numbers, price or direction.
        const char* const own = "+420603000001";
        OperatorCall("firm contact", "2024-01-08 09:00:00", own, "+420222000001", 5);
        OperatorCall("firm after hours", "2024-01-08 17:00:00", own, "+420222000001", 3);
        OperatorCall("firm at interval end", "2024-01-15 16:00:00", own, "+420222000001", 2);
        OperatorCall("other 1st", "2024-01-09 10:00:00", own, "+420777000009", 4);
        OperatorCall("other 2nd", "2024-01-09 11:00:00", own, "+420777000009", 5);
        OperatorCall("other 3rd", "2024-01-09 12:00:00", own, "+420777000009", 1);
        OperatorCall("exception", "2024-01-15 10:00:00", own, "+420777000002", 2.5);
        OperatorCall("exception last second", "2024-01-20 23:59:59", own, "+420777000002", 0.5);
        OperatorCall("exception ended", "2024-01-21 00:00:00", own, "+420777000002", 1.5);
        OperatorCall("private contact", "2024-01-31 23:59:59", own, "+420777000003", 6);
        OperatorCall("next template", "2024-02-01 00:00:00", own, "+420222000001", 7);
        // The one call with direction 1. Its called number is NULL, and it is expected to end
        // without a payment.
        OperatorCall("incoming", "2024-01-10 12:00:00", "+420777000009", nullptr, 3, 1);
        // This calling number is not registered, so no subject and no billing template can be
        // found for the call.
        OperatorCall("unknown caller", "2024-01-08 09:00:00", "+420603999999", "+420222000001", 1);
        // The exchange's record of "firm contact": the same called number, 40 seconds later, with
        // another length and no price. The run is expected to pair the two in spite of these
        // differences.
        Call(s, "P_TEL_HOVORY_INSERT_PBX",
             {{"AID", Null},
              {"U", pbx},
              {"T", 3},
              {"D", At("2024-01-08 09:00:40")},
              {"L", 1.0},
              {"Z", Null},
              {"NA", "+420222000001"},
              {"S", 0},
              {"P", "21"},
              {"PN", Null},
              {"LI", "1"},
              {"I", 0},
              {"PR", Null},
              {"C", Null},
              {"VC", Null},
              {"CIL", Null}});
        // The calls must be committed before the next line, which reads them over another
        // connection, and before any run, which has a connection of its own.
        s.Commit();
        // The PBX call was inserted without an id, so it is looked up as the highest one. This
        // holds as long as it is the last call inserted; another call added after it would be
        // taken for the twin.
        calls["PBX twin"] = Sysdba().Select("SELECT MAX(ID) AS ID FROM TEL_HOVORY").at(0)["ID"].AsInt();
        Sysdba().Commit();
    }

    int New(const char* sequence) { return NextKey(Novak(), QLatin1String(sequence)); }

    // A flag of 1 lets the firm pay calls of that kind, within the given interval or at any time
    // when the interval is NULL. The insert stays in the open transaction of Novak() until the
    // caller commits.
    int NewTemplate(const char* name, int firmCalls, const kis::Variant& firmInterval, int otherCalls,
                    const kis::Variant& otherInterval, const kis::Variant& limit)
    {
        const int id = New("G_TEL_VYUCTOVANI_SABLONY_ID");
        Call(Novak(), "P_TEL_VYUCTOVANI_SABLONY_INSERT",
             {{"AID", id},
              {"N", name},
              {"F", firmCalls},
              {"FI", firmInterval},
              {"O", otherCalls},
              {"OI", otherInterval},
              {"L", limit}});
        return id;
    }

    // Remembers the new id under the name, by which CallRow and the tests find the call; a name
    // used twice would keep just the later id. A null number is stored as NULL. Nothing is
    // committed here, so a test that adds calls must commit before it runs the recalculation. The
    // price has to be convertible to Currency, as the result is dereferenced unchecked.
    void OperatorCall(const std::string& name, const char* start, const char* from, const char* to,
                      double price, int direction = 0)
    {
        const auto text = [](const char* value) { return value ? kis::Variant(value) : Null; };
        calls[name] = New("G_TEL_HOVORY");
        Call(Novak(), "P_TEL_HOVORY_INSERT",
             {{"AID", calls[name]},
              {"V", statement},
              {"T", 3},
              {"D", At(start)},
              {"L", 2.0},
              {"CIL", Null},
              {"C", *kis::Currency::FromDouble(price)},
              {"VC", Null},
              {"Z", text(from)},
              {"NA", text(to)},
              {"ZZ", Null},
              {"ZN", Null},
              {"CZ", Null},
              {"CN", Null},
              {"S", direction},
              {"P", Null}});
    }

    // Runs a recalculation to its end, as the program's thread does.
    bool Recalculate(bool changedOnly, const std::function<void(int, bool)>& onStep = {})
    {
        // The direct connection makes onStep run in the worker thread at the moment of the signal.
        // The thread object belongs to the test's thread, which is blocked in wait(), so a queued
        // call could not arrive during the run. What onStep writes may be read without a lock once
        // wait() has returned. The failure is copied out before the thread object goes.
        TCalculateThread thread(changedOnly, db.Params(QStringLiteral("NOVAK"), QStringLiteral("USERS")));
        if (onStep)
            QObject::connect(&thread, &TCalculateThread::StepDone, &thread, onStep, Qt::DirectConnection);
        thread.start();
        thread.wait();
        failure = thread.Failure();
        return thread.Succeeded();
    }

    // An unknown name or a deleted call throws from at(). The commit ends the reading transaction,
    // so the next read begins a new one and the session does not hold an old view of the data
    // across a run.
    Row CallRow(const std::string& name)
    {
        const Row row =
            Sysdba().Select("SELECT * FROM TEL_HOVORY WHERE ID = :ID", {{"ID", calls.at(name)}}).at(0);
        Sysdba().Commit();
        return row;
    }

    // Reads through the procedure in the session of Novak() and then commits that session, so
    // whatever a test has pending there is committed as well.
    Row Payment(int id)
    {
        const Row row = Rows(Novak(), "P_TEL_PLATBY_READ",
                             {{"A", id}, {"B", Null}, {"C", Null}, {"D", Null}, {"E", Null}})
                            .at(0);
        Novak().Commit();
        return row;
    }

    // Asks over a fresh connection, so it sees what has been committed and nothing that Novak() or
    // Sysdba() still have open. With read_committed and rec_version it takes the last committed
    // version of a row when another transaction is changing it.
    bool RecalculationDue()
    {
        auto database = Connect();
        kis::fb::Transaction transaction(*database, {"read", "nowait", "read_committed", "rec_version"});
        return NabizetPrepocet(*database, transaction);
    }

    // What the recalculation derived, call by call and payment by payment.
    QStringList Snapshot()
    {
        // Turns calls, payments and group totals into text lines, each part in a fixed order, so
        // that two states can be compared as lists and a difference shows up readably. Just the
        // columns named here take part; the change flag ZMENA is left out, so runs that handled
        // different calls can still compare equal.
        QStringList lines;
        for (const Row& row : Sysdba().Select("SELECT ID, VOLANO_ZE_ZEME, ID_CISLA_Z, ID_CISLA_NA, "
                                              "ID_DUPLICITNIHO_HOVORU, ID_VOLAJICIHO_SUBJEKTU, "
                                              "ID_VOLANEHO_SUBJEKTU, ID_DATOVEHO_VYUCTOVANI, ID_TYPU_UHRADY, "
                                              "PRAVIDLO, DUVOD_UHRADY, ID_PLATBY "
                                              "FROM TEL_HOVORY ORDER BY ID")) {
            // The values of a call carry their column names and are sorted, so the line does not
            // depend on the order in which a row yields its columns. NULL is written out and
            // cannot be mistaken for an empty text.
            QStringList values;
            for (auto it = row.begin(); it != row.end(); ++it)
                values << it.key() + "=" +
                              (it.value().IsNull() ? QStringLiteral("null") : it.value().AsString());
            values.sort();
            lines << values.join(' ');
        }
        for (const Row& row : Sysdba().Select("SELECT * FROM TEL_PLATBY ORDER BY ID"))
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                         .arg(row["ID"].AsString(), row["POCET_HOVORU_F"].AsString(),
                              row["CENA_F"].AsString(), row["POCET_HOVORU_S"].AsString(),
                              row["CENA_S"].AsString(), row["CENA_NAD_LIMIT"].AsString(),
                              row["UPLATNENY_BONUS"].AsString(), row["K_UHRADE"].AsString());
        for (const Row& row :
             Sysdba().Select("SELECT * FROM TEL_HOVORY_SOUCTY ORDER BY ID_SUBJEKTU, VOLANO_NA_CISLO"))
            lines << row["ID_SUBJEKTU"].AsString() + " " + row["VOLANO_NA_CISLO"].AsString() + " " +
                         row["POCET_HOVORU"].AsString() + " " + row["CENA"].AsString();
        Sysdba().Commit();
        return lines;
    }

    // What the calls and payments come to when every open payment is counted again on demand, one by
    // one: a full run must leave nothing for that to change.
    QStringList SnapshotAfterCountingOpenPaymentsOnDemand()
    {
        // Collects the ids first and ends the reading transaction before anything is counted.
        // Payments in state 2 and above are left out because counting a closed payment raises
        // E_TEL_PLATBA_UZAVRENA. The descending order of ids is part of the check: the result must
        // not depend on which payment is counted last.
        QList<int> open;
        for (const Row& row :
             Sysdba().Select("SELECT ID FROM TEL_PLATBY WHERE STAV_ZAZNAMU < 2 ORDER BY ID DESC"))
            open << row["ID"].AsInt();
        Sysdba().Commit();
        for (int id : open)
            Call(Novak(), "P_TEL_PREPOCET_PLATBY", {{"AID", id}});
        Novak().Commit();
        return Snapshot();
    }

    // Expected sums of a payment, in the order used by the braces in the tests. The amount to pay
    // is the private sum plus what exceeds the limit, less the bonus: for January 4.00 + 6.50 -
    // 5.00 = 5.50, where 6.50 is 26.50 less the limit of 20.
    struct Sums
    {
        int firmCalls;
        double firm;
        int privateCalls;
        double privateSum;
        double overLimit;
        double bonus;
        double toPay;
    };

    // Reads the payment anew and therefore commits the session of Novak(), see Payment.
    void ExpectPayment(int id, const Sums& expected)
    {
        const Row payment = Payment(id);
        EXPECT_EQ(payment["POCET_HOVORU_F"].AsInt(), expected.firmCalls);
        EXPECT_DOUBLE_EQ(payment["CENA_F"].AsDouble(), expected.firm);
        EXPECT_EQ(payment["POCET_HOVORU_S"].AsInt(), expected.privateCalls);
        EXPECT_DOUBLE_EQ(payment["CENA_S"].AsDouble(), expected.privateSum);
        EXPECT_DOUBLE_EQ(payment["CENA_NAD_LIMIT"].AsDouble(), expected.overLimit);
        EXPECT_DOUBLE_EQ(payment["UPLATNENY_BONUS"].AsDouble(), expected.bonus);
        EXPECT_DOUBLE_EQ(payment["K_UHRADE"].AsDouble(), expected.toPay);
    }

    int worker = 0;
    int firm = 0;
    int mobile = 0;
    int params = 0;
    int january = 0;
    int statement = 0;
    int januaryPayment = 0;
    int februaryPayment = 0;
    // Ids of the calls by the names given in SetUp or in a test.
    std::map<std::string, int> calls;
    // Replaced by every Recalculate. The tests read it after a run that returned false or after
    // checking that it has a value; the message behind an ASSERT_TRUE is evaluated just when the
    // assertion fails.
    std::optional<TTelCalculationFailure> failure;
};

} // namespace

// Covers the whole outcome of one full run: the flag that asks for a run goes out, every call gets
// its payment type, rule and reason, the PBX call is paired, and both payments are summed.
TEST_F(RecalculationTest, EveryCallIsPaidByTheRuleThatAppliesAtItsTime)
{
    ASSERT_TRUE(RecalculationDue());
    ASSERT_TRUE(Recalculate(false)) << failure->Message.toStdString();
    EXPECT_FALSE(RecalculationDue());

    // A firm call outside the interval is not private at once: it falls to the limit for other
    // calls, as the two calls of 3 and 2 to the firm show. "other 3rd" is the third call to its
    // number and passes the count of two. "private contact" costs 6 and stays under 10. The twin
    // gets no payment type, as its operator call carries the billing.
    const struct
    {
        const char* call;
        int type; // -1: none
        int rule;
        const char* reason;
    } cases[] = {
        {"firm contact", 0, 7, "Firemní kontakt"},
        {"firm after hours", 0, 8, "V limitu"},
        {"firm at interval end", 0, 8, "V limitu"},
        {"other 1st", 0, 8, "V limitu"},
        {"other 2nd", 0, 8, "V limitu"},
        {"other 3rd", 1, 9, "Nad limit"},
        {"exception", 1, 5, "Výjimka: Soukromé číslo"},
        {"exception last second", 1, 5, "Výjimka: Soukromé číslo"},
        {"exception ended", 0, 8, "V limitu"},
        {"private contact", 0, 8, "V limitu"},
        {"next template", 1, 10, "Soukromý hovor"},
        {"incoming", 0, 3, "Příchozí nebo interní hovor"},
        {"unknown caller", 0, 4, "Neznámý volající"},
        {"PBX twin", -1, 2, "Spárovaný hovor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const Row row = CallRow(c.call);
        // NULL becomes -1, so a call without a payment type is told apart from type 0.
        EXPECT_EQ(row["ID_TYPU_UHRADY"].IsNull() ? -1 : row["ID_TYPU_UHRADY"].AsInt(), c.type);
        EXPECT_EQ(row["PRAVIDLO"].AsInt(), c.rule);
        EXPECT_EQ(row["DUVOD_UHRADY"].AsString(), QString::fromUtf8(c.reason));
    }

    // What the steps before derived for the PBX call: the line's number, its subject, the pair and
    // the statement of the operator call it duplicates.
    const Row twin = CallRow("PBX twin");
    EXPECT_EQ(twin["ID_CISLA_Z"].AsInt(), mobile);
    EXPECT_EQ(twin["ID_VOLAJICIHO_SUBJEKTU"].AsInt(), worker);
    EXPECT_EQ(twin["ID_VOLANEHO_SUBJEKTU"].AsInt(), firm);
    EXPECT_EQ(twin["ID_DUPLICITNIHO_HOVORU"].AsInt(), calls["firm contact"]);
    EXPECT_EQ(twin["ID_DATOVEHO_VYUCTOVANI"].AsInt(), statement);
    // The twin belongs to no payment; otherwise one conversation would be counted twice, once from
    // the statement and once from the exchange.
    EXPECT_TRUE(twin["ID_PLATBY"].IsNull());
    // The pair is linked from both sides.
    EXPECT_EQ(CallRow("firm contact")["ID_DUPLICITNIHO_HOVORU"].AsInt(), calls["PBX twin"]);
    EXPECT_EQ(CallRow("firm contact")["VOLANO_ZE_ZEME"].AsInt(),
              IdOf(Novak(), "GLO_ZEME", "ZEME", "Česká republika"));

    // January: 7 firm calls for 26.50 (20 within the limit), 3 private for 4.00, the bonus 5.
    ExpectPayment(januaryPayment, {7, 26.5, 3, 4.0, 6.5, 5.0, 5.5});
    // The February template pays nothing, so the single call of 7 is private, and without a bonus
    // it is owed in full.
    ExpectPayment(februaryPayment, {0, 0, 1, 7.0, 0, 0, 7.0});
    EXPECT_EQ(CallRow("private contact")["ID_PLATBY"].AsInt(), januaryPayment);
    EXPECT_EQ(CallRow("next template")["ID_PLATBY"].AsInt(), februaryPayment);
    // An incoming call has a payment type but is counted in no payment.
    EXPECT_TRUE(CallRow("incoming")["ID_PLATBY"].IsNull());
}

// Follows two types set by hand: one on an open call, which the next run judges again, and one
// closed together with its payment, which a full run must leave alone.
TEST_F(RecalculationTest, PaymentTypesSetByHandLastUntilTheNextRecalculationUnlessTheCallIsClosed)
{
    ASSERT_TRUE(Recalculate(false));
    DbSession& s = Novak();
    // The calls are other users': an administrator corrects their billing.
    const auto setType = [&](const char* call, int type) {
        Call(Sysdba(), "P_TEL_HOVORY_TYP_UHRADY_SET", {{"AID", calls[call]}, {"T", type}});
        Sysdba().Commit();
    };

    // On an open call the next run replaces it, a changed-only run too.
    setType("other 1st", 1);
    EXPECT_EQ(CallRow("other 1st")["DUVOD_UHRADY"].AsString(), "Nastaveno ručně");
    EXPECT_TRUE(RecalculationDue());
    // A changed-only run is enough, since setting the type by hand marks the call for it.
    ASSERT_TRUE(Recalculate(true));
    EXPECT_EQ(CallRow("other 1st")["ID_TYPU_UHRADY"].AsInt(), 0);

    // Set by hand, counted on demand and closed with its payment, it stays.
    setType("firm after hours", 1);
    // Counting on demand sums the types as they stand and does not judge the calls again. The call
    // of 3 moves from the firm's calls to the private ones: 26.50 - 3 = 23.50 and 4 + 3 = 7. The
    // excess drops to 3.50, so the amount to pay stays 7 + 3.50 - 5 = 5.50.
    Call(s, "P_TEL_PREPOCET_PLATBY", {{"AID", januaryPayment}});
    s.Commit();
    ExpectPayment(januaryPayment, {6, 23.5, 4, 7.0, 3.5, 5.0, 5.5});
    Sysdba().Execute("UPDATE TEL_PLATBY SET STAV_ZAZNAMU = 2 WHERE ID = :ID", {{"ID", januaryPayment}});
    Sysdba().Commit();
    ASSERT_TRUE(Recalculate(false));
    EXPECT_EQ(CallRow("firm after hours")["ID_TYPU_UHRADY"].AsInt(), 1);
    // Rule 0 marks a type set by hand; the rules the run chose in the table of the first test
    // start at 2.
    EXPECT_EQ(CallRow("firm after hours")["PRAVIDLO"].AsInt(), 0);
    ExpectPayment(januaryPayment, {6, 23.5, 4, 7.0, 3.5, 5.0, 5.5});

    // Once the payment is closed, both the type of its calls and a new count of the payment are
    // refused.
    EXPECT_EQ(kis::test::ErrorOf([&] { setType("other 2nd", 1); }).ExceptionName(), "E_TEL_HOVOR_UZAVREN");
    s.Rollback();
    EXPECT_EQ(kis::test::ErrorOf([&] {
                  Call(s, "P_TEL_PREPOCET_PLATBY", {{"AID", januaryPayment}});
              }).ExceptionName(),
              "E_TEL_PLATBA_UZAVRENA");
    s.Rollback();
}

// Changes one call and deletes another of the same group, runs the changed calls alone, and then
// takes a full run as the measure: it must find nothing to alter.
TEST_F(RecalculationTest, AChangedOnlyRunComesToWhatAFullRunComesTo)
{
    ASSERT_TRUE(Recalculate(false));
    DbSession& s = Novak();
    // The second call to the number now passes the limit's amount: it and the third are over it.
    const Row second = CallRow("other 2nd");
    Call(s, "P_TEL_HOVORY_UPDATE",
         {{"AID", second["ID"]},
          {"V", second["ID_VYUCTOVANI"]},
          {"T", 3},
          {"D", second["DATUM_CAS"]},
          {"L", second["DELKA"]},
          {"CIL", Null},
          {"C", kis::Currency::FromUnits(9)},
          {"VC", Null},
          {"Z", second["VOLANO_Z_CISLA"]},
          {"NA", second["VOLANO_NA_CISLO"]}});
    // The first call of the group goes (the administration lets Novák delete operators' calls): the
    // other two move up.
    Sysdba().Execute(
        "INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) SELECT "
        "ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME_KEY IN "
        "('MODULES.TELEFONY.TELEFONY.HOVORY_OD_OPERATORU', 'MODULES.TELEFONY.TELEFONY.HOVORY_Z_USTREDNY')");
    Sysdba().Commit();
    Call(s, "P_TEL_HOVORY_DELETE", {{"AID", calls["other 1st"]}});
    s.Commit();
    // Filled from within the run after step 2. The progress is read over another connection while
    // the run's transaction is open, and it tells how many calls the run took up.
    int handled = 0;
    ASSERT_TRUE(Recalculate(true, [&](int part, bool) {
        if (part == 2) {
            auto database = Connect();
            kis::fb::Transaction transaction(*database, {"read", "nowait", "read_committed", "rec_version"});
            handled = ReadCalculationProgress(*database, transaction)->RecordsCount;
        }
    }));
    EXPECT_EQ(handled, 2); // the changed call and the later call of the group
    // With the first call gone the group holds 9 and 1: two calls for 10 in all, exactly at both
    // bounds of the limit. Before the deletion 4 + 9 = 13 would have passed the amount.
    EXPECT_EQ(CallRow("other 2nd")["PRAVIDLO"].AsInt(), 8);
    EXPECT_EQ(CallRow("other 3rd")["PRAVIDLO"].AsInt(), 8);
    const QStringList changedOnly = Snapshot();

    ASSERT_TRUE(Recalculate(false));
    EXPECT_EQ(Snapshot(), changedOnly);
}

// Numbers resolve anew when the registers change between runs. A changed-only run, a full run and a
// run from scratch (every derived value cleared) come to the same calls, totals and payments.
TEST_F(RecalculationTest, CallsWhoseNumbersResolveAnewComeToWhatARunFromScratchGives)
{
    ASSERT_TRUE(Recalculate(false));
    // Set by the first change and used by the third, so the changes must stay in this order. Each
    // builds on the state the previous one left.
    int unknown = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the unknown caller's number is registered for the worker from 8 January",
         [&] {
             unknown = CompanyNumber("603999999");
             Assign(unknown, worker, QDate(2024, 1, 8));
         }},
        {"the worker's mobile passes to the firm from 9 January",
         [&] { Assign(mobile, firm, QDate(2024, 1, 9)); }},
        {"the worker's assignment of the unknown caller's number ends on 7 January",
         [&] {
             Sysdba().Execute(
                 "UPDATE GLO_SUBJEKTY_TELEFONY SET DATUM_DO = '2024-01-07' WHERE ID_TELEFONU = :T",
                 {{"T", unknown}});
             Sysdba().Commit();
         }},
    };
    // The changed-only run has to come first: a full run before it would already have put right
    // whatever it leaves behind. Its snapshot is then the measure for the full run and for the run
    // from scratch.
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        apply();
        ASSERT_TRUE(Recalculate(true)) << failure->Message.toStdString();
        const QStringList changedOnly = Snapshot();
        ASSERT_TRUE(Recalculate(false)) << failure->Message.toStdString();
        EXPECT_EQ(Snapshot(), changedOnly);
        // Takes the calls back to their imported state and marks each as changed. The group totals
        // go as well, since they are derived from the calls and would otherwise carry old counts
        // into the next run.
        Sysdba().Execute(
            "UPDATE TEL_HOVORY SET ID_LINKY = NULL, ID_POBOCKY_Z = NULL, ID_POBOCKY_NA = NULL, "
            "VOLANO_ZE_ZEME = NULL, VOLANO_DO_ZEME = NULL, ID_UZEMNI_PREDVOLBY_Z = NULL, "
            "ID_UZEMNI_PREDVOLBY_NA = NULL, ID_CISLA_Z = NULL, ID_CISLA_NA = NULL, "
            "ID_DUPLICITNIHO_HOVORU = NULL, ID_VOLAJICIHO_SUBJEKTU = NULL, ID_VOLANEHO_SUBJEKTU = NULL, "
            "ID_DATOVEHO_VYUCTOVANI = NULL, ID_TYPU_UHRADY = NULL, PRAVIDLO = NULL, DUVOD_UHRADY = NULL, "
            "SKUPINA_SUBJEKT = NULL, SKUPINA_CISLO = NULL, ID_PLATBY = NULL, ZMENA = 1");
        Sysdba().Execute("DELETE FROM TEL_HOVORY_SOUCTY");
        Sysdba().Commit();
        ASSERT_TRUE(Recalculate(false)) << failure->Message.toStdString();
        EXPECT_EQ(Snapshot(), changedOnly);
    }
    // The changes reached the calls: the unknown caller was the worker's on 8 January, and the pair
    // of the firm contact stood throughout.
    EXPECT_EQ(CallRow("unknown caller")["ID_CISLA_Z"].AsInt(), unknown);
    // The number is still known, but its assignment ended on 7 January and the call was made on
    // the 8th, so it has no calling subject.
    EXPECT_TRUE(CallRow("unknown caller")["ID_VOLAJICIHO_SUBJEKTU"].IsNull());
    EXPECT_EQ(CallRow("other 1st")["ID_VOLAJICIHO_SUBJEKTU"].AsInt(), firm);
    EXPECT_EQ(CallRow("firm contact")["ID_DUPLICITNIHO_HOVORU"].AsInt(), calls["PBX twin"]);
}

TEST_F(RecalculationTest, AFailingStepCommitsNothingAndKeepsTheFlags)
{
    // Step 5 is the only one that writes the statement of the calls.
    Sysdba().Execute("CREATE TRIGGER TEST_KROK_5 FOR TEL_HOVORY BEFORE UPDATE AS BEGIN "
                     "IF (NEW.ID_DATOVEHO_VYUCTOVANI IS DISTINCT FROM OLD.ID_DATOVEHO_VYUCTOVANI) THEN "
                     "NEW.ZMENA = 1 / 0; END");
    // The trigger must be committed before the run's own connection can meet it. Its comparison
    // treats NULL as a value, so the first statement written to a call already sets off the
    // division by zero.
    Sysdba().Commit();
    std::vector<std::pair<int, bool>> steps;
    EXPECT_FALSE(Recalculate(false, [&](int part, bool ok) { steps.emplace_back(part, ok); }));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->Message.contains(QStringLiteral("divide by zero")))
        << failure->Message.toStdString();
    // The parts are numbered 0, 2, 3, 4, 5, with no part 1. The failing step is still reported,
    // with false, and no step follows it.
    EXPECT_EQ(steps,
              (std::vector<std::pair<int, bool>>{{0, true}, {2, true}, {3, true}, {4, true}, {5, false}}));
    // Nothing the first steps derived was committed; the calls wait for the next run.
    EXPECT_TRUE(CallRow("firm contact")["VOLANO_ZE_ZEME"].IsNull());
    EXPECT_TRUE(CallRow("PBX twin")["ID_DUPLICITNIHO_HOVORU"].IsNull());
    EXPECT_EQ(CallRow("firm contact")["ZMENA"].AsInt(), 1);
    EXPECT_TRUE(RecalculationDue());
    // The flag for changed billing rules is kept as well, not just the marks on the calls.
    EXPECT_EQ(Call(Novak(), "P_TEL_PRIZNAKY_READ")["TEL_PRAVIDLA_ZMENA"].AsInt(), 1);
}

// Shows that the progress can be read from outside during the run, although the run's own changes
// are still uncommitted at that time.
TEST_F(RecalculationTest, AnotherAttachmentReadsTheProgressWhileTheRunHoldsItsTables)
{
    std::vector<std::pair<int, TTelCalculationProgress>> seen;
    const bool done = Recalculate(false, [&](int part, bool) {
        // Called in the worker thread while its transaction is open.
        auto database = Connect();
        kis::fb::Transaction transaction(*database, {"read", "nowait", "read_committed", "rec_version"});
        // A reading without progress adds nothing, so the comparison of sizes below would fail and
        // show the gap.
        if (const auto progress = ReadCalculationProgress(*database, transaction))
            seen.emplace_back(part, *progress);
    });
    ASSERT_TRUE(done);
    ASSERT_EQ(seen.size(), CalculationSteps.size());
    for (const auto& [part, progress] : seen) {
        SCOPED_TRACE(part);
        // A step is reported when it is done, so the progress must name that very step and have
        // reached its last record.
        EXPECT_EQ(progress.Step, part);
        EXPECT_EQ(progress.ActualRecord, progress.RecordsCount);
    }
    // Index 1 is step 2, because step 0 is reported before it. The count is the 13 operator calls
    // and the PBX call of SetUp.
    EXPECT_EQ(seen[1].second.RecordsCount, 14); // step 2 went through every call
}

// First a run against a held table, then the changes that must ask for a new run after a
// successful one.
TEST_F(RecalculationTest, ARunMeetingHeldTablesEndsAtOnceWithALockConflict)
{
    {
        // The inner block frees the table at its end; the later runs of this test need it.
        TableHolder holder(db, QStringLiteral("TEL_PLATBY"));
        EXPECT_FALSE(Recalculate(false));
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->LockConflict);
    EXPECT_EQ(failure->MessageKey(),
              "messages.modules.telefony.errors.error_calculation_calls_lock_conflict");
    EXPECT_TRUE(RecalculationDue());
    // The table held is that of the payments, yet the calls stay untouched too.
    EXPECT_TRUE(CallRow("firm contact")["PRAVIDLO"].IsNull());

    // A change of the billing rules after a run asks for the next one.
    ASSERT_TRUE(Recalculate(false));
    EXPECT_FALSE(RecalculationDue());
    // Keeps the template and the dates and clears just the limit and the bonus: the flag must
    // react to these amounts as well.
    Call(Novak(), "P_TEL_SABLONY_SUBJEKTY_UPDATE",
         {{"AID", january},
          {"P", params},
          {"S", Rows(Novak(), "P_TEL_SABLONY_SUBJEKTY_READ", {{"AID", january}}).at(0)["ID_SABLONY"]},
          {"OD", QDate(2024, 1, 1)},
          {"DO", QDate(2024, 1, 31)},
          {"L", Null},
          {"B", Null}});
    Novak().Commit();
    EXPECT_TRUE(RecalculationDue());

    // So does a private contact made public in the persons' table itself.
    ASSERT_TRUE(Recalculate(false));
    EXPECT_FALSE(RecalculationDue());
    Sysdba().Execute("UPDATE GLO_OSOBY_VSECHNY SET VLASTNI = 0 WHERE PRIJMENI = 'Soukromá'");
    Sysdba().Commit();
    EXPECT_TRUE(RecalculationDue());
}

// A call that comes back under the limit reads the reason exactly, without a trailing blank.
TEST_F(RecalculationTest, ACallBackUnderTheLimitReadsTheExactReason)
{
    // At first the third call breaks the count of two. With five calls allowed, the group of 4 + 5
    // + 1 = 10 fits the amount exactly, so the call returns under the limit.
    ASSERT_TRUE(Recalculate(false));
    EXPECT_EQ(CallRow("other 3rd")["DUVOD_UHRADY"].AsString(), QStringLiteral("Nad limit"));
    Sysdba().Execute("UPDATE TEL_OMEZENI_OST_HOVORU SET MAX_POCET_HOVORU = 5");
    Sysdba().Commit();
    ASSERT_TRUE(Recalculate(false));
    const Row third = CallRow("other 3rd");
    EXPECT_EQ(third["PRAVIDLO"].AsInt(), 8);
    EXPECT_EQ(third["DUVOD_UHRADY"].AsString(), QStringLiteral("V limitu"));
}

// The worker is paid by the firm up to 15 January and by himself from the 16th, then by himself for
// the whole month again: one full run gives every call to exactly one payment, whatever the order
// in which the payments are walked.
TEST_F(RecalculationTest, ASubjectMovingBetweenPayersIsCountedInOnePaymentAfterOneRun)
{
    DbSession& s = Novak();
    // SetUp inserted this assignment without keeping its id, so it is looked up by the worker's
    // billing parameters.
    const int own =
        Sysdba()
            .Select("SELECT ID FROM TEL_PLATCI_OSOBY WHERE ID_PARAM_VYUCT_HOVORU = :P", {{"P", params}})
            .at(0)["ID"]
            .AsInt();
    // The worker's own period is shortened and committed before the firm's is added, because
    // overlapping payers of one subject are refused.
    Sysdba().Execute("UPDATE TEL_PLATCI_OSOBY SET DATUM_OD = DATE '2024-01-16' WHERE ID = :ID",
                     {{"ID", own}});
    Sysdba().Commit();
    const int firmPayer = New("G_TEL_PLATCI");
    Call(s, "P_TEL_PLATCI_INSERT", {{"AID", firmPayer}, {"S", firm}});
    const int firmAssignment = New("G_TEL_PLATCI_OSOBY");
    Call(s, "P_TEL_PLATCI_OSOBY_INSERT",
         {{"AID", firmAssignment},
          {"PL", firmPayer},
          {"P", params},
          {"OD", QDate(2024, 1, 1)},
          {"DO", QDate(2024, 1, 15)}});
    Call(s, "P_TEL_PLATBY_INSERT_HROM_ZALOZ",
         {{"K", 1},
          {"O", 1},
          {"S", 0},
          {"D", QDate(2024, 1, 1)},
          {"P", firmPayer},
          {"OD", QDate(2024, 1, 1)},
          {"DO", QDate(2024, 1, 31)}});
    s.Commit();
    const int firmPayment = Sysdba()
                                .Select("SELECT ID FROM TEL_PLATBY WHERE ID_PLATCE = :P", {{"P", firmPayer}})
                                .at(0)["ID"]
                                .AsInt();
    Sysdba().Commit();
    ASSERT_TRUE(Recalculate(false));
    // The call of 8 January belongs to the firm's period, the one of 31 January to the worker's
    // own.
    EXPECT_EQ(CallRow("firm contact")["ID_PLATBY"].AsInt(), firmPayment);
    EXPECT_EQ(CallRow("private contact")["ID_PLATBY"].AsInt(), januaryPayment);
    const QStringList afterFullRun = Snapshot();
    EXPECT_EQ(SnapshotAfterCountingOpenPaymentsOnDemand(), afterFullRun);

    // The way back runs in the opposite order: the firm's period is removed before the own one is
    // widened over its days, so the two do not overlap at any point.
    Call(s, "P_TEL_PLATCI_OSOBY_DELETE", {{"AID", firmAssignment}});
    s.Commit();
    Sysdba().Execute("UPDATE TEL_PLATCI_OSOBY SET DATUM_OD = DATE '2024-01-01' WHERE ID = :ID",
                     {{"ID", own}});
    Sysdba().Commit();
    ASSERT_TRUE(Recalculate(false));
    EXPECT_EQ(CallRow("firm contact")["ID_PLATBY"].AsInt(), januaryPayment);
    // Looks for calls of the worker in January that should be counted but have no payment:
    // outgoing, with a payment type, and not from the exchange, whose twin rightly has none.
    const Row uncounted =
        Sysdba()
            .Select("SELECT COUNT(*) AS N FROM TEL_HOVORY WHERE ID_VOLAJICIHO_SUBJEKTU = :S "
                    "AND DATUM_CAS < TIMESTAMP '2024-02-01 00:00:00' AND ID_SMERU_HOVORU = 0 "
                    "AND ID_TYPU_UHRADY IS NOT NULL AND ID_USTREDNY IS NULL AND ID_PLATBY IS NULL",
                    {{"S", worker}})
            .at(0);
    Sysdba().Commit();
    EXPECT_EQ(uncounted["N"].AsInt(), 0);
    // The firm's payment still exists but must have given up every call, or the same calls would
    // be counted for both payers.
    const Row firmSums = Payment(firmPayment);
    EXPECT_EQ(firmSums["POCET_HOVORU_F"].AsInt() + firmSums["POCET_HOVORU_S"].AsInt(), 0);
    const QStringList afterMove = Snapshot();
    EXPECT_EQ(SnapshotAfterCountingOpenPaymentsOnDemand(), afterMove);
}

// A full run walks a subject's calls by called number, so their days come in no order; each call
// still reaches the payment of its own day, on either side of every border of a payer's hold and of
// a payment's range, also when the walk comes back to a day it has left.
TEST_F(RecalculationTest, EachCallReachesThePaymentOfItsDayInWhateverOrderTheDaysCome)
{
    DbSession& s = Novak();
    // SetUp created a single assignment of a payer, so the first row is the worker's own. It is
    // moved to begin on 21 January to make room for the firm from 1 to 20 January.
    const Row own = Rows(s, "P_TEL_PLATCI_OSOBY_READ", {{"AID", Null}}).at(0);
    Call(s, "P_TEL_PLATCI_OSOBY_UPDATE",
         {{"AID", own["ID"]},
          {"PL", own["ID_PLATCE"]},
          {"P", params},
          {"OD", QDate(2024, 1, 21)},
          {"DO", Null}});
    const int firmPayer = New("G_TEL_PLATCI");
    Call(s, "P_TEL_PLATCI_INSERT", {{"AID", firmPayer}, {"S", firm}});
    Call(s, "P_TEL_PLATCI_OSOBY_INSERT",
         {{"AID", Null},
          {"PL", firmPayer},
          {"P", params},
          {"OD", QDate(2024, 1, 1)},
          {"DO", QDate(2024, 1, 20)}});
    // The second payment's range runs to 31 January, past the firm's hold, which ends on the 20th.
    // A call thus needs both the payer of its day and a payment of that payer covering the day.
    for (const auto& [from, to] : {std::pair{QDate(2024, 1, 1), QDate(2024, 1, 10)},
                                   std::pair{QDate(2024, 1, 11), QDate(2024, 1, 31)}})
        Call(s, "P_TEL_PLATBY_INSERT_HROM_ZALOZ",
             {{"K", 1}, {"O", 1}, {"S", 0}, {"D", from}, {"P", firmPayer}, {"OD", from}, {"DO", to}});
    s.Commit();
    std::vector<int> firmPayments;
    for (const Row& row :
         Rows(s, "P_TEL_PLATBY_READ", {{"A", Null}, {"B", firmPayer}, {"C", Null}, {"D", Null}, {"E", Null}}))
        firmPayments.push_back(row["ID"].AsInt());
    s.Commit();
    // Both payments must be there before they are indexed below; the one from 1 January is
    // expected first.
    ASSERT_EQ(firmPayments.size(), 2u);

    // A call and the id of the payment it must end in.
    struct Case
    {
        const char* name;
        const char* start;
        const char* to;
        int payment;
    };
    // Called numbers rise while the days jump back and forth.
    const std::vector<Case> cases = {
        {"own hold begins", "2024-01-21 00:00:00", "+420777100001", januaryPayment},
        {"first firm payment ends", "2024-01-10 23:59:59", "+420777100002", firmPayments[0]},
        {"next month", "2024-02-01 00:00:00", "+420777100003", februaryPayment},
        {"second firm payment begins", "2024-01-11 00:00:00", "+420777100004", firmPayments[1]},
        {"firm hold ends", "2024-01-20 23:59:59", "+420777100005", firmPayments[1]},
        {"back to the first day", "2024-01-10 08:00:00", "+420777100006", firmPayments[0]},
        {"back to the own hold", "2024-01-31 08:00:00", "+420777100007", januaryPayment},
    };
    // The calls are priced at 1 and go to different numbers, so none of them shares a limit group
    // with another.
    for (const Case& c : cases)
        OperatorCall(c.name, c.start, "+420603000001", c.to, 1);
    s.Commit();
    ASSERT_TRUE(Recalculate(false));
    // The snapshot comparison below also covers the calls of SetUp, which lie among the same
    // periods.
    for (const Case& c : cases)
        EXPECT_EQ(CallRow(c.name)["ID_PLATBY"].AsInt(), c.payment) << c.name;
    const QStringList afterFullRun = Snapshot();
    EXPECT_EQ(SnapshotAfterCountingOpenPaymentsOnDemand(), afterFullRun);
}

// The overview's period holds whole days: from the first day's midnight up to the last second of
// the last day; an open end leaves that side unbounded.
TEST_F(RecalculationTest, TheOverviewShowsTheCallsOfWholeDaysOfItsPeriod)
{
    ASSERT_TRUE(Recalculate(false));
    // Names of calls that the period must show and must hide. Calls named in neither list are not
    // checked.
    struct Period
    {
        kis::Variant From, To;
        std::vector<std::string> Shown, Hidden;
    };
    // In the first period the end is earlier in the day than the start, 00:00 against 12:00, and
    // the call at 23:59:59 must still appear: the time of day is ignored on both sides. The call
    // one second later, on 1 February, must not.
    const std::vector<Period> periods = {
        {QDateTime(QDate(2024, 1, 31), QTime(12, 0)),
         QDateTime(QDate(2024, 1, 31), QTime(0, 0)),
         {"private contact"},
         {"next template", "exception ended"}},
        {Null,
         QDateTime(QDate(2024, 1, 20), QTime(0, 0)),
         {"exception last second", "firm contact"},
         {"exception ended"}},
        {QDateTime(QDate(2024, 2, 1), QTime(0, 0)), Null, {"next template"}, {"private contact"}},
        {Null, Null, {"firm contact", "next template", "private contact"}, {}},
    };
    for (const Period& period : periods) {
        std::set<int> shown;
        // The period is passed as it stands, and the rounding to whole days is left to the
        // procedure under test.
        for (const Row& row : Sysdba().Select(
                 "SELECT ID FROM P_TEL_PREHLED_HOVORU(NULL, NULL, NULL, :OD, :DO, NULL, NULL, 1, NULL)",
                 {{"OD", period.From}, {"DO", period.To}}))
            shown.insert(row["ID"].AsInt());
        Sysdba().Commit();
        for (const std::string& name : period.Shown)
            EXPECT_TRUE(shown.count(calls.at(name))) << name;
        for (const std::string& name : period.Hidden)
            EXPECT_FALSE(shown.count(calls.at(name))) << name;
    }
}

// A second payer for the subject whose payer pays from 1 January with no end is refused; the
// message names the period the first one pays in words, the open end left out.
TEST_F(RecalculationTest, AnOverlapWithAPayerWithoutEndNamesHisPeriod)
{
    // The new period begins on 1 March, two months after the existing one, and overlaps it solely
    // because that one has no end.
    DbSession& s = Novak();
    const int payer = New("G_TEL_PLATCI");
    Call(s, "P_TEL_PLATCI_INSERT", {{"AID", payer}, {"S", firm}});
    const kis::fb::Error error = kis::test::ErrorOf([&] {
        Call(s, "P_TEL_PLATCI_OSOBY_INSERT",
             {{"AID", Null}, {"PL", payer}, {"P", params}, {"OD", QDate(2024, 3, 1)}, {"DO", Null}});
    });
    EXPECT_EQ(error.ExceptionName(), "E_TEL_PLATCI_PREKRYTI");
    EXPECT_TRUE(
        error.Text().contains(QStringLiteral("Subjekt už v tomto období hradí jiný plátce (od 1.1.2024).")))
        << error.Text().toStdString();
}

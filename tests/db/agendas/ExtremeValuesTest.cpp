// Extreme values an ordinary user types into the agendas' editors: each is refused with a message
// that names the field, or stored so that every read over it still works, the balance included.
#include "AgendasSession.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <functional>

using namespace kis;
using namespace kis::test;

namespace {

const Variant null = Variant::Null();
// Lies inside both the 2026 period and the March form made in SetUp, so a case that keeps this
// date is not testing the date.
const QDate Day(2026, 3, 2);

// Holds one parent record for each kind of entry, and builders that return inputs meant to be
// acceptable as they stand. A case overrides only the values it is about, so a refusal can be
// traced to them.
class ExtremeValuesTest : public AgendasTest
{
protected:
    void SetUp() override
    {
        // The base set-up must run first: it fills novakPerson and period, which the monthly form
        // and the timed activity below refer to.
        AgendasTest::SetUp();
        DbSession sysdba(db);
        // The key is drawn before the insert because the procedure takes it as an input; the same
        // ID then serves as the parent key in the cases.
        unit = NextKey(sysdba, QStringLiteral("G_GLO_UTVARY"));
        Call(sysdba, QStringLiteral("P_GLO_UTVARY_I"), UnitInputs(unit, QStringLiteral("VYR")));
        // With false the odometer continuity flag is stored as 0. The trips below can then start
        // at 0 although the vehicle was acquired at 100.
        vehicle = NewVehicle(sysdba, QStringLiteral("2B3 4567"), false);
        machine =
            sysdba.Execute("INSERT INTO VST_STROJE (KOD, NAZEV) VALUES ('B1', 'Bagr') RETURNING ID")["ID"]
                .AsInt();
        // Uses an activity already in the table and inserts none. MIN without grouping gives one
        // row even for an empty table, so at(0) has a row to read.
        activity = sysdba.Select("SELECT MIN(ID) AS ID FROM VVO_AKTIVITY_VOZIDEL").at(0)["ID"].AsInt();
        monthlyForm = NextKey(sysdba, QStringLiteral("G_VPR_VYKAZ_M_P"));
        CallNamed(sysdba, QStringLiteral("P_VPR_VYKAZ_M_P_I"),
                  {{"AID", monthlyForm},
                   {"ADATUM", Day},
                   {"AID_OBDOBI", period},
                   {"ADATUM_OD", QDate(2026, 3, 1)},
                   {"ADATUM_DO", QDate(2026, 3, 31)},
                   {"AID_PRACOVNIKA", novakPerson}});
        // The parent row for the inputs built by Slice, which refer to it by this ID.
        timedActivity = NextKey(sysdba, QStringLiteral("G_VPR_STOPKY"));
        CallNamed(sysdba, QStringLiteral("P_VPR_STOPKY_I"),
                  {{"AID", timedActivity},
                   {"ADATUM_CINNOSTI", Day},
                   {"APOPIS", "Porada"},
                   {"AID_PRACOVNIKA", novakPerson}});
        // The cases run in a separate NOVAK session, which can refer to these parents only once
        // they are committed.
        sysdba.Commit();
    }

    // Hours here are a fraction of a day: 8.0 / 24 is eight hours and 1.0 a whole day. Pass an
    // hour count divided by 24, or it is read as that many days.
    Params Record(const Params& values) const
    {
        Params inputs{{"AID_PRACOVNIKA", novakPerson},
                      {"ADATUM", Day},
                      {"APOCET_HODIN", 8.0 / 24},
                      {"AID_UTVARU", unit}};
        return Merged(inputs, values);
    }
    // A 50-unit trip by default, from 100 to 150. A case that moves the odometer overrides both
    // readings, so that the end does not fall below the start by accident.
    Params Trip(const Params& values) const
    {
        return Merged({{"AID_VOZIDLA", vehicle},
                       {"AID_RIDICE", novakPerson},
                       {"ADATUM", Day},
                       {"ASOUKROMA", 0},
                       {"APRIVES", 0},
                       {"APOC_STAV_TACHOMETRU", 100},
                       {"AKON_STAV_TACHOMETRU", 150}},
                      values);
    }
    // The quantity and the unit price are separate inputs with separate limits, and their product
    // has one too. The default comes to 40 * 38.5 = 1540; 2 units at 1e9 keep the quantity small
    // and are refused for the total.
    Params Expense(const Params& values) const
    {
        return Merged({{"AID_VOZIDLA", vehicle},
                       {"AIMPORTOVANO", 0},
                       {"ADATUM", QDateTime(Day, QTime(8, 0))},
                       {"APOCET_JEDNOTEK", 40},
                       {"ACENA_MJ", 38.5},
                       {"AHALEROVE_VYROVNANI", 0},
                       {"ADPH", 0},
                       {"AID_AKTIVITY", activity},
                       {"APLNA_NADRZ", 0}},
                      values);
    }
    // AU_PRACE counts plain hours, unlike the day fractions of Record: 24 is stored and 25
    // refused.
    Params MachineEntry(const Params& values) const
    {
        return Merged({{"AID_STROJE", machine},
                       {"ADATUM", Day},
                       {"ASCHVALENO", 0},
                       {"AU_PRACE", 6},
                       {"AID_OBSLUHY", novakPerson}},
                      values);
    }
    // A closed slice of the timed activity, of the hours given as a fraction of a day.
    Params Slice(const Variant& days) const
    {
        // The clock times stay at one hour whatever days says, so the case tests the hour count
        // alone and not its agreement with the times.
        return {{"AID_VPR_STOPKY", timedActivity},
                {"ACAS_OD", QTime(8, 0)},
                {"ACAS_DO", QTime(9, 0)},
                {"APOCET_HODIN", days}};
    }
    Params SemiFinished(const Variant& days) const
    {
        return {{"AID_PRACOVNIKA", novakPerson},
                {"ADATUM_CINNOSTI", Day},
                {"APOCET_HODIN", days},
                {"APOPIS", "Rozpracováno"}};
    }
    // Takes plain hours, not a fraction of a day: 8 is stored, while 99999 is refused by the same
    // constraint that guards the work records.
    Params MonthlyRow(const Variant& hours) const
    {
        return {{"AID_VYKAZU", monthlyForm},
                {"AID_PRACOVNIKA", novakPerson},
                {"AID_UTVARU", unit},
                {"AD02", hours}};
    }

    // Works on its own copy of the defaults. A name already present has its value replaced in
    // place, and a new name is appended: AID_UTVARU given as null overwrites the unit, while
    // ACAS_OD is added to a work record. Names must match exactly, or the default stays and a
    // second entry joins it.
    static Params Merged(Params inputs, const Params& values)
    {
        for (const auto& value : values) {
            const auto known = std::find_if(inputs.begin(), inputs.end(),
                                            [&](const auto& input) { return input.first == value.first; });
            if (known == inputs.end())
                inputs.push_back(value);
            else
                known->second = value.second;
        }
        return inputs;
    }

    // These IDs are 0 until SetUp fills them. GoogleTest builds a new fixture object for each
    // test, so no value carries over.
    int unit = 0;
    int vehicle = 0;
    int machine = 0;
    int activity = 0;
    int monthlyForm = 0;
    int timedActivity = 0; // Novák's
};

// What a write came to: "stored", the check constraint's or the exception's name.
QString Outcome(DbSession& session, const QString& procedure, const Params& inputs)
{
    // The commit sits inside the try so that an error raised only at commit is reported like one
    // from the call. A stored row stays for the later cases and for the reads at the end of the
    // test.
    try {
        CallNamed(session, procedure, inputs);
        session.Commit();
        return QStringLiteral("stored");
    } catch (const fb::Error& error) {
        // Ends the failed transaction, so the next case starts afresh in the same session.
        session.Rollback();
        // For a check violation the constraint's name is taken from the error's first argument,
        // which is what the table of cases compares.
        if (error.HasCode(fb::gds::CheckConstraint))
            return error.Arguments().value(0);
        // Any other database error comes back as its full text. It then matches no expected
        // outcome, and the failed comparison prints the server's message.
        return error.ExceptionName().isEmpty() ? error.Text() : error.ExceptionName();
    }
}

// The text the program shows for a refusal: a check constraint's from messages.xml, an exception's
// own.
QString RefusalText(const QString& refusal)
{
    QFile messages(QStringLiteral(KIS_MESSAGES_XML));
    // An unreadable file or a missing element gives an empty string, which contains no field name,
    // so the caller's check fails.
    if (!messages.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(messages.readAll());
    // A plain text search, not an XML parser: the element must be written without attributes, and
    // entities in its text stay as they are.
    const QString open = u'<' + refusal + u'>';
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    // Takes the text up to the next angle bracket. For <CH_X>Čas do</CH_X> the tag starts at 0 and
    // is 6 long, the next bracket is at 12, and 12 - 0 - 6 leaves the 6 characters of "Čas do".
    return text.mid(start + open.size(), text.indexOf(u'<', start + open.size()) - start - open.size());
}

// Runs the cases in order through one session, then reads over everything they left behind. Stored
// cases are as important as refused ones: they put the largest accepted values under the sums.
TEST_F(ExtremeValuesTest, EachAgendaRefusesWhatNoReadCouldSumAndReadsWhatItStores)
{
    // The two slices of 1.5e308 hours show why single values need a limit: each fits a double,
    // whose maximum is about 1.8e308, but their sum of 3e308 does not. The largest accepted values
    // sit close to the limits, such as a contract of 999999.99 * 1000 = 999999990.
    const struct
    {
        const char* What;
        const char* Procedure;
        Params Inputs;
        const char* Outcome; // "stored", or the refusal
        const char* Field;   // what the refusal's text names
    } cases[] = {
        {"work record of a whole day", "P_VPR_WORKREPORTS_I", Record({{"APOCET_HODIN", 1.0}}), "stored", ""},
        {"work record of 99 999 hours", "P_VPR_WORKREPORTS_I", Record({{"APOCET_HODIN", 99999.0 / 24}}),
         "CH_VPR_WORKREPORTS_HODINY", "Počet hodin"},
        {"work record of negative hours", "P_VPR_WORKREPORTS_I", Record({{"APOCET_HODIN", -1.0 / 24}}),
         "E_VPR_NONEWORK", "čas"},
        {"work record ending before it starts", "P_VPR_WORKREPORTS_I",
         Record({{"ACAS_OD", QTime(12, 0)}, {"ACAS_DO", QTime(10, 0)}}), "CH_VPR_WORKREPORTS_CASY", "Čas do"},
        {"work record of 1 January 1", "P_VPR_WORKREPORTS_I",
         Record({{"ADATUM", QDate(1, 1, 1)}, {"AID_OBDOBI", period}}), "E_SYS$DATUM_MIMO_OBDOBI", "Datum"},
        {"work record of 31 December 9999", "P_VPR_WORKREPORTS_I",
         Record({{"ADATUM", QDate(9999, 12, 31)}, {"AID_OBDOBI", period}}), "E_SYS$DATUM_MIMO_OBDOBI",
         "Datum"},
        {"work record of neither unit nor flag", "P_VPR_WORKREPORTS_I", Record({{"AID_UTVARU", null}}),
         "E_VPR_UTVAR_NEBO_PRIZNAK", "útvar"},
        {"monthly cell of 99 999 hours", "P_VPR_WORKREPORTS_DET_M_I", MonthlyRow(99999),
         "CH_VPR_WORKREPORTS_HODINY", "Počet hodin"},
        {"monthly cell of 8 hours", "P_VPR_WORKREPORTS_DET_M_I", MonthlyRow(8), "stored", ""},
        {"time-clock slice of 1.5e308 hours", "P_VPR_STOPKY_DETAIL_I", Slice(1.5e308 / 24),
         "CH_VPR_STOPKY_DETAIL_HODINY", "Počet hodin"},
        {"second time-clock slice of 1.5e308 hours", "P_VPR_STOPKY_DETAIL_I", Slice(1.5e308 / 24),
         "CH_VPR_STOPKY_DETAIL_HODINY", "Počet hodin"},
        {"time-clock slice of negative hours", "P_VPR_STOPKY_DETAIL_I", Slice(-1.0 / 24),
         "CH_VPR_STOPKY_DETAIL_HODINY", "Počet hodin"},
        {"time-clock slice of a whole day", "P_VPR_STOPKY_DETAIL_I", Slice(1.0), "stored", ""},
        {"semi-finished record of 1e300 hours", "P_VPR_ROZPRAC_VYKAZ_I", SemiFinished(1e300 / 24),
         "CH_VPR_ROZPRAC_VYKAZ_HODINY", "Počet hodin"},
        {"semi-finished record of a whole day", "P_VPR_ROZPRAC_VYKAZ_I", SemiFinished(1.0), "stored", ""},
        {"negative bonus",
         "P_VPR_PREMIE_PRACOVNIK_I",
         {{"ADATUM", Day}, {"AID_PRACOVNIKA", novakPerson}, {"APREMIE", -500}},
         "CH_VPR_PREMIE_CASTKA",
         "Prémie"},
        {"largest bonus",
         "P_VPR_PREMIE_PRACOVNIK_I",
         {{"ADATUM", Day}, {"AID_PRACOVNIKA", novakPerson}, {"APREMIE", 99999999.99}},
         "stored",
         ""},
        {"hourly rate of a billion",
         "P_VPR_SAZBY_INSERT",
         {{"ASAZBA_OD", QDate(2026, 1, 1)}, {"ASAZBA", 1e9}, {"AID_PRACOVNIKA", novakPerson}},
         "CH_VPR_SAZBY_SAZBA",
         "Hodinová sazba"},
        {"highest hourly rate",
         "P_VPR_SAZBY_INSERT",
         {{"ASAZBA_OD", QDate(2026, 1, 1)}, {"ASAZBA", 999999.99}, {"AID_PRACOVNIKA", novakPerson}},
         "stored",
         ""},
        {"trip flagged private 7", "P_VVO_CESTY_INSERT", Trip({{"ASOUKROMA", 7}}), "CH_VVO_CESTY_PRIZNAKY",
         "Soukromá"},
        {"trip from odometer 2147483647", "P_VVO_CESTY_INSERT",
         Trip({{"APOC_STAV_TACHOMETRU", 2147483647}, {"AKON_STAV_TACHOMETRU", 2147483647}}),
         "CH_VVO_CESTY_TACHOMETR", "tachometru"},
        {"trip of a negative odometer", "P_VVO_CESTY_INSERT",
         Trip({{"APOC_STAV_TACHOMETRU", -100}, {"AKON_STAV_TACHOMETRU", -50}}), "CH_VVO_CESTY_TACHOMETR",
         "tachometru"},
        {"trip of 31 December 9999", "P_VVO_CESTY_INSERT", Trip({{"ADATUM", QDate(9999, 12, 31)}}),
         "E_SYS$DATUM_MIMO_OBDOBI", "Datum"},
        {"longest trip", "P_VVO_CESTY_INSERT",
         Trip({{"APOC_STAV_TACHOMETRU", 0}, {"AKON_STAV_TACHOMETRU", 99999999}}), "stored", ""},
        {"expense of a million units", "P_VVO_VYDAJE_INSERT",
         Expense({{"APOCET_JEDNOTEK", 1000000}, {"ACENA_MJ", 1}}), "CH_VVO_VYDAJE_POCET", "Počet jednotek"},
        {"expense of two billions", "P_VVO_VYDAJE_INSERT",
         Expense({{"APOCET_JEDNOTEK", 2}, {"ACENA_MJ", 1e9}}), "CH_VVO_VYDAJE_CELKEM", "celková cena"},
        {"expense with the flag full tank 7", "P_VVO_VYDAJE_INSERT", Expense({{"APLNA_NADRZ", 7}}),
         "CH_VVO_VYDAJE_PRIZNAKY", "plná nádrž"},
        {"expense of nearly a billion", "P_VVO_VYDAJE_INSERT",
         Expense({{"APOCET_JEDNOTEK", 1}, {"ACENA_MJ", 999999999.99}}), "stored", ""},
        {"machine entry of 1e300 units", "P_VST_VYKAZ_STROJU_I", MachineEntry({{"ASC_POCET", 1e300}}),
         "CH_VST_VYKAZ_STROJU_SMLOUVA", "Počet jednotek"},
        {"machine entry of 25 hours' work", "P_VST_VYKAZ_STROJU_I", MachineEntry({{"AU_PRACE", 25}}),
         "CH_VST_VYKAZ_STROJU_HODINY", "Hodiny práce"},
        {"machine entry of negative distance", "P_VST_VYKAZ_STROJU_I", MachineEntry({{"AU_VZDALENOST", -5}}),
         "CH_VST_VYKAZ_STROJU_VZDALENOST", "Vzdálenost"},
        {"machine entry ending before it starts", "P_VST_VYKAZ_STROJU_I",
         MachineEntry({{"ACAS_OD", QTime(12, 0)}, {"ACAS_DO", QTime(8, 0)}}), "CH_VST_VYKAZ_STROJU_CASY",
         "Čas do"},
        {"largest machine contract", "P_VST_VYKAZ_STROJU_I",
         MachineEntry({{"ASC_POCET", 999999.99}, {"ASC_JEDNOTKOVA_CENA", 1000}, {"AU_PRACE", 24}}), "stored",
         ""},
    };
    // The writes go through an ordinary user's session, not the administrator's, as they would
    // from the editors.
    DbSession novak(db, QStringLiteral("NOVAK"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QString outcome = Outcome(novak, QString::fromLatin1(c.Procedure), c.Inputs);
        // EXPECT lets the loop go on after a mismatch, so one run reports every failing case, each
        // named by its trace.
        EXPECT_EQ(outcome, QString::fromLatin1(c.Outcome));
        // Only constraint names are looked up in messages.xml. "stored" and the E_ exceptions are
        // settled by the comparison above.
        if (outcome.startsWith(QLatin1String("CH_"))) {
            EXPECT_TRUE(RefusalText(outcome).contains(QString::fromUtf8(c.Field)))
                << RefusalText(outcome).toStdString();
        }
    }

    // Every read over what was stored still works, for the user and for an administrator.
    DbSession sysdba(db);
    for (DbSession* session : {&novak, &sysdba}) {
        // NULL arguments leave the bounds open, while the second balance read passes the widest
        // date range instead. The person and form IDs are put into the text because these reads
        // are run without parameters.
        const QStringList reads{
            QStringLiteral("SELECT CELKOVA_CASTKA FROM P_BIL_BILANCE_READ(NULL, NULL)"),
            QStringLiteral("SELECT CELKOVA_CASTKA FROM P_BIL_BILANCE_READ('0001-01-01', '9999-12-31')"),
            QStringLiteral("SELECT CELKEM FROM P_VVO_VYDAJE_READ(NULL, NULL, NULL)"),
            QStringLiteral("SELECT CASTKA FROM P_VST_BILANCE_READ(NULL, NULL)"),
            QStringLiteral("SELECT CASTKA FROM P_VVO_BILANCE_READ(NULL, NULL)"),
            QStringLiteral("SELECT CASTKA FROM P_VPR_BILANCE_R(NULL, NULL)"),
            QStringLiteral("SELECT ID FROM P_VPR_WORKREPORTS_R_EXT(NULL, NULL, NULL, NULL, NULL, NULL)"),
            QStringLiteral("SELECT POCET_HODIN FROM P_VPR_STOPKY_R(NULL, NULL, %1)").arg(novakPerson),
            QStringLiteral("SELECT POCET_HODIN FROM P_VPR_ROZPRAC_VYKAZ_R(NULL, %1)").arg(novakPerson),
            QStringLiteral("SELECT CELKEM FROM P_VPR_WORKREPORTS_DET_M_R(%1)").arg(monthlyForm)};
        for (const QString& read : reads) {
            SCOPED_TRACE(read.toStdString());
            // The values are not compared; what counts is that the read finishes, since an
            // overflow in a sum would surface as an exception.
            EXPECT_NO_THROW(session->Select(read));
        }
        // Needs at least one row in the balance. Its reference is then passed on to the detail
        // read, which the list above does not cover.
        const Row row =
            session->Select("SELECT FIRST 1 ID_REFERENCE FROM P_BIL_BILANCE_READ(NULL, NULL)").at(0);
        EXPECT_NO_THROW(
            Rows(*session, "P_BIL_BILANCE_INFORMATIONS_READ", {{"AID_REFERENCE", row["ID_REFERENCE"]}}));
    }
}

} // namespace

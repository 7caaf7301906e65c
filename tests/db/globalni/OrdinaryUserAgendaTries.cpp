// The agendas' part of the tries: Novák's work records, forms, bonus, timed activity, trip and
// machine entry, which Svoboda, an ordinary user who does not act for others, must neither read nor
// change; and Svoboda's own records, which he may not move to a state his tags do not give him.
#include "OrdinaryUserTries.h"

#include "GloSession.h"

#include <QDate>
#include <QTime>

namespace kis::test {

namespace {

const Variant null = Variant::Null();
const QDate Day(2025, 3, 3);

// Whether any row of a read names the value in the column.
QString SeenIn(const std::vector<Row>& rows, const QString& column, int value)
{
    return Seen(
        std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return row[column].AsInt() == value; }));
}

// A work record as the single-record editor saves it.
Params RecordInputs(const Variant& id, int worker, int unit, const Params& more = {})
{
    Params inputs{{"AID", id},          {"AID_PRACOVNIKA", worker},
                  {"ADATUM", Day},      {"APOCET_HODIN", 8.0 / 24},
                  {"AID_UTVARU", unit}, {"APOPIS", "Práce"}};
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

Params TripInputs(const Variant& id, int vehicle, int driver, const Params& more = {})
{
    Params inputs{{"AID", id},
                  {"AID_VOZIDLA", vehicle},
                  {"AID_RIDICE", driver},
                  {"ADATUM", Day},
                  {"ASOUKROMA", 0},
                  {"APRIVES", 0},
                  {"AKAM", "Brno"},
                  {"APOC_STAV_TACHOMETRU", 1000},
                  {"AKON_STAV_TACHOMETRU", 1100}};
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

Params MachineInputs(const Variant& id, int machine, int operatorPerson, const Params& more = {})
{
    Params inputs{{"AID", id},       {"AID_STROJE", machine}, {"ADATUM", Day},
                  {"ASCHVALENO", 0}, {"AU_PRACE", 6},         {"AID_OBSLUHY", operatorPerson}};
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

// A form of a worker: continuous ("P_VPR_VYKAZ_D_P_I") or monthly ("P_VPR_VYKAZ_M_P_I").
int NewForm(DbSession& sysdba, const QString& procedure, const QString& generator, int period, int worker)
{
    const int id = NextKey(sysdba, generator);
    CallNamed(sysdba, procedure,
              {{"AID", id},
               {"AID_OBDOBI", period},
               {"ADATUM", Day},
               {"ADATUM_OD", QDate(2025, 3, 1)},
               {"ADATUM_DO", QDate(2025, 3, 31)},
               {"AID_PRACOVNIKA", worker}});
    return id;
}

void GrantTag(DbSession& sysdba, const QString& tag, const QString& user, qint64 allow)
{
    sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                   "SELECT ID_REFERENCE, :U, :A FROM SYS$RESOURCES WHERE NAME_KEY = UPPER(:T)",
                   {{"U", user}, {"A", allow}, {"T", tag}});
}

} // namespace

void PrepareAgendaData(DbSession& sysdba, TOwnersData& data)
{
    // Svoboda writes his work, trips and machine entries, and moves none of them to another state.
    for (const char* tag : {"workreports.workreports.WORKREPORTS", "workreports.workreports.SAZBY_PRACOVNIKU",
                            "vehiclelog.vehiclelog.VEHICLELOG", "machinelog.machinelog.MACHINELOG"})
        GrantTag(sysdba, QStringLiteral("modules.") + QLatin1String(tag), QStringLiteral("SVOBODA"), 7);

    const int unit = data.ReadOnlyUnit;
    data.NovakRecord = NextKey(sysdba, "G_VPR_WORKREPORTS");
    CallNamed(sysdba, "P_VPR_WORKREPORTS_I", RecordInputs(data.NovakRecord, data.NovakPerson, unit));
    data.SvobodaRecord = NextKey(sysdba, "G_VPR_WORKREPORTS");
    CallNamed(sysdba, "P_VPR_WORKREPORTS_I", RecordInputs(data.SvobodaRecord, data.SvobodaPerson, unit));
    data.NovakForm = NewForm(sysdba, "P_VPR_VYKAZ_D_P_I", "G_VPR_VYKAZ_D_P", data.Period, data.NovakPerson);
    data.NovakMonthlyForm =
        NewForm(sysdba, "P_VPR_VYKAZ_M_P_I", "G_VPR_VYKAZ_M_P", data.Period, data.NovakPerson);
    data.NovakBonus = NextKey(sysdba, "G_VPR_PREMIE_PRACOVNIK");
    CallNamed(
        sysdba, "P_VPR_PREMIE_PRACOVNIK_I",
        {{"AID", data.NovakBonus}, {"ADATUM", Day}, {"AID_PRACOVNIKA", data.NovakPerson}, {"APREMIE", 5000}});
    data.NovakActivity = NextKey(sysdba, "G_VPR_STOPKY");
    CallNamed(sysdba, "P_VPR_STOPKY_I",
              {{"AID", data.NovakActivity},
               {"ADATUM_CINNOSTI", Day},
               {"APOPIS", "Porada"},
               {"AID_PRACOVNIKA", data.NovakPerson},
               {"ASTATUS", 0}});
    data.NovakSemiFinished = NextKey(sysdba, "G_VPR_ROZPRAC_VYKAZ");
    CallNamed(sysdba, "P_VPR_ROZPRAC_VYKAZ_I",
              {{"AID", data.NovakSemiFinished},
               {"AID_PRACOVNIKA", data.NovakPerson},
               {"ADATUM_CINNOSTI", Day},
               {"APOCET_HODIN", 1.0 / 24},
               {"APOPIS", "Rozpracováno"}});

    data.Vehicle =
        sysdba
            .Execute("INSERT INTO VVO_VOZIDLA (SPZ, NAZEV, ID_PHM, ID_DRUHU_VOZIDLA, DATUM_PORIZENI, "
                     "STAV_TACH_PORIZENI, ABS, EURO_2, EURO_3, EURO_4, EURO_5) SELECT FIRST 1 "
                     "'1A2 3456', 'Dodávka', ID, 1, DATE '2025-01-01', 0, 0, 0, 0, 0, 0 FROM VVO_PHM "
                     "RETURNING ID")["ID"]
            .AsInt();
    data.NovakTrip = NextKey(sysdba, "G_VVO_CESTY");
    CallNamed(sysdba, "P_VVO_CESTY_INSERT", TripInputs(data.NovakTrip, data.Vehicle, data.NovakPerson));
    data.Machine =
        sysdba.Execute("INSERT INTO VST_STROJE (KOD, NAZEV) VALUES ('B1', 'Bagr') RETURNING ID")["ID"]
            .AsInt();
    data.NovakMachineEntry = NextKey(sysdba, "G_VST_VYKAZ_STROJU");
    CallNamed(sysdba, "P_VST_VYKAZ_STROJU_I",
              MachineInputs(data.NovakMachineEntry, data.Machine, data.NovakPerson));

    // An administrator's empty report folder at the root of the tree.
    data.AdminFolder = Call(sysdba, "P_SYS$REPORT_FOLDERS_INSERT",
                            {{"I", null}, {"N", "Spravce"}, {"C", "Správce"}, {"P", null}})["ID"]
                           .AsInt();
}

std::vector<TTry> AgendaTries()
{
    using D = const TOwnersData&;
    using S = DbSession&;
    const fb::DatabaseKind base = fb::DatabaseKind::Base;
    const QString statesRow = QStringLiteral("record states");
    const QString othersRow = QStringLiteral("another worker's records");
    const QString readsRow = QStringLiteral("reads without acting for others");
    const QString lockRow = QStringLiteral("record locks");
    const auto done = [](const std::function<void()>& call) {
        call();
        return Done;
    };
    const auto call = [=](const QString& procedure, const std::function<Params(D)>& inputs) {
        return [=](S s, D d) { return done([&] { CallNamed(s, procedure, inputs(d)); }); };
    };
    const auto unitOf = [](D d) { return d.ReadOnlyUnit; };
    return {
        // States and approval on every path that writes a record: refused by the tag's bits.
        {statesRow, base,
         call("P_VPR_WORKREPORTS_I",
              [=](D d) {
                  return RecordInputs(null, d.SvobodaPerson, unitOf(d), {{"ASTAV_ZAZNAMU", 6}});
              }),
         NoRight},
        {statesRow, base,
         call("P_VPR_WORKREPORTS_I",
              [=](D d) {
                  return RecordInputs(null, d.SvobodaPerson, unitOf(d), {{"ASCHVALENO", 1}});
              }),
         NoRight},
        {statesRow, base,
         call("P_VPR_WORKREPORTS_U",
              [=](D d) {
                  return RecordInputs(d.SvobodaRecord, d.SvobodaPerson, unitOf(d),
                                      {{"ASTAV_ZAZNAMU", 6}, {"ASCHVALENO", 1}});
              }),
         NoRight},
        {statesRow, base,
         call("P_VPR_PREMIE_PRACOVNIK_I",
              [](D d) -> Params {
                  return {{"ADATUM", Day},
                          {"AID_PRACOVNIKA", d.SvobodaPerson},
                          {"APREMIE", 100},
                          {"ASCHVALENO", 1}};
              }),
         NoRight},
        {statesRow, base,
         call("P_VVO_CESTY_INSERT",
              [](D d) {
                  return TripInputs(null, d.Vehicle, d.SvobodaPerson,
                                    {{"ASTAV_ZAZNAMU", 6}, {"ASCHVALENO", 1}});
              }),
         NoRight},
        {statesRow, base,
         call("P_VST_VYKAZ_STROJU_I",
              [](D d) {
                  return MachineInputs(null, d.Machine, d.SvobodaPerson, {{"ASTAV_ZAZNAMU", 6}});
              }),
         NoRight},

        // Another worker's, driver's or operator's records, forms and units.
        {othersRow, base,
         call("P_VVO_CESTY_UPDATE",
              [](D d) {
                  return TripInputs(d.NovakTrip, d.Vehicle, d.NovakPerson, {{"AKAM", "Jinam"}});
              }),
         NoRight},
        {othersRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_VVO_CESTY_DELETE", {{"AID", d.NovakTrip}});
                         }); },
         NoRight},
        {othersRow, base,
         call("P_VVO_CESTY_INSERT", [](D d) { return TripInputs(null, d.Vehicle, d.NovakPerson); }), NoRight},
        {othersRow, base,
         call("P_VST_VYKAZ_STROJU_I", [](D d) { return MachineInputs(null, d.Machine, d.NovakPerson); }),
         NoRight},
        {othersRow, base,
         call("P_VST_VYKAZ_STROJU_U",
              [](D d) {
                  return MachineInputs(d.NovakMachineEntry, d.Machine, d.NovakPerson, {{"AU_PRACE", 1}});
              }),
         NoRight},
        {othersRow, base,
         call("P_VVO_CESTY_INSERT",
              [](D d) {
                  return TripInputs(null, d.Vehicle, d.SvobodaPerson, {{"AID_UTVARU", d.HiddenUnit}});
              }),
         NoRight},
        {othersRow, base,
         call("P_VST_VYKAZ_STROJU_I",
              [](D d) {
                  return MachineInputs(null, d.Machine, d.SvobodaPerson, {{"AID_UTVARU", d.HiddenUnit}});
              }),
         NoRight},
        {othersRow, base,
         call("P_VPR_WORKREPORTS_I",
              [=](D d) {
                  return RecordInputs(null, d.SvobodaPerson, unitOf(d), {{"AID_VPR_VYKAZ_D_P", d.NovakForm}});
              }),
         NoRight},
        {othersRow, base,
         call("P_VPR_WORKREPORTS_I",
              [=](D d) {
                  return RecordInputs(null, d.SvobodaPerson, unitOf(d),
                                      {{"AID_VPR_VYKAZ_M_P", d.NovakMonthlyForm}});
              }),
         NoRight},

        // Reads give Svoboda nothing of Novák's.
        {readsRow, base,
         [](S s, D d) {
             return SeenIn(
                 s.Select("SELECT ID_PRACOVNIKA FROM P_VPR_WORKREPORTS_R_EXT(NULL, NULL, NULL, NULL, "
                          "NULL, NULL)"),
                 "ID_PRACOVNIKA", d.NovakPerson);
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return Seen(!s.Select("SELECT ID FROM P_VPR_WORKREPORTS_R(:I, NULL, NULL, NULL, NULL)",
                                   {{"I", d.NovakRecord}})
                              .empty());
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return SeenIn(
                 s.Select("SELECT ID_PRACOVNIKA FROM P_VPR_WORKREPORTS_R(NULL, NULL, NULL, NULL, -1)"),
                 "ID_PRACOVNIKA", d.NovakPerson);
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_VPR_WORKREPORTS_DET_F", {{"AID", d.NovakRecord}}).empty());
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return SeenIn(
                 s.Select("SELECT ID_PRACOVNIKA FROM P_VPR_PREMIE_PRACOVNIK_R(NULL, NULL, NULL, NULL, "
                          "NULL, NULL)"),
                 "ID_PRACOVNIKA", d.NovakPerson);
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return SeenIn(s.Select("SELECT ID_PRACOVNIKA FROM P_VPR_VYKAZ_D_P_R(NULL, NULL, NULL, NULL)"),
                           "ID_PRACOVNIKA", d.NovakPerson);
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return SeenIn(s.Select("SELECT ID_PRACOVNIKA FROM P_VPR_VYKAZ_M_P_R(NULL, NULL, NULL, NULL)"),
                           "ID_PRACOVNIKA", d.NovakPerson);
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_VPR_WORKREPORTS_DET_M_R", {{"AID", d.NovakMonthlyForm}}).empty());
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return Seen(
                 !s.Select("SELECT ID FROM P_VPR_STOPKY_R(NULL, NULL, :W)", {{"W", d.NovakPerson}}).empty());
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             return Seen(
                 !s.Select("SELECT ID FROM P_VPR_ROZPRAC_VYKAZ_R(NULL, :W)", {{"W", d.NovakPerson}}).empty());
         },
         Nothing},
        {readsRow, base,
         [](S s, D d) {
             const std::vector<Row> rows =
                 s.Select("SELECT ID_REFERENCE, ID_AGENDY, ID FROM P_BIL_BILANCE_READ(NULL, NULL)");
             return Seen(std::any_of(rows.begin(), rows.end(), [&](const Row& row) {
                 const int agenda = row["ID_AGENDY"].AsInt();
                 const int id = row["ID"].AsInt();
                 return (agenda == 1 && id == d.NovakRecord) || (agenda == 2 && id == d.NovakTrip) ||
                        (agenda == 4 && id == d.NovakMachineEntry);
             }));
         },
         Nothing},
        {readsRow, base,
         [=](S s, D) {
             return done([&] { s.Select("SELECT ID FROM P_GLO_UP_TREE_READ_4('''NOVAK''', 0)"); });
         },
         QStringLiteral("E_SYS$NOT_ADMINISTRATOR")},
        {readsRow, base,
         [=](S s, D d) {
             return done([&] {
                 s.Select(
                     "SELECT RIGHT_NAME FROM P_GLO_UTVARY_POLOZKY_LIST_READ('''NOVAK''', :R, NULL, NULL)",
                     {{"R", QStringLiteral("(%1)").arg(d.ReadOnlyUnitReference)}});
             });
         },
         QStringLiteral("E_SYS$NOT_ADMINISTRATOR")},

        // An editor's lock only on what the user may change.
        {lockRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$RECORDS_LOCK",
                      {{"T", "VPR_WORKREPORTS"}, {"I", QStringLiteral("(%1)").arg(d.NovakRecord)}});
             });
         },
         NoRight},
        {lockRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$RECORDS_LOCK",
                      {{"T", "VVO_CESTY"}, {"I", QStringLiteral("(%1)").arg(d.NovakTrip)}});
             });
         },
         NoRight},
        {lockRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$RECORDS_LOCK",
                      {{"T", "GLO_UTVARY"}, {"I", QStringLiteral("(%1)").arg(d.ReadOnlyUnit)}});
             });
         },
         NoRight},

        // Telephony: the payment type is the administrator view's; deleting calls, payments and
        // the root's folders is no ordinary user's right from the start.
        {QStringLiteral("telephony"), base,
         [=](S s, D d) {
             return done([&] { Call(s, "P_TEL_HOVORY_TYP_UHRADY_SET", {{"AID", d.SvobodaCall}, {"T", 0}}); });
         },
         NoRight},
        {QStringLiteral("reports"), base,
         [=](S s, D d) {
             return done([&] { Call(s, "P_SYS$REPORT_FOLDERS_DELETE", {{"AID", d.AdminFolder}}); });
         },
         QStringLiteral("E_SYS$REPORTS_NO_RIGHT")},
    };
}

QString AgendaDataSnapshot(DbSession& sysdba)
{
    QStringList facts;
    for (const char* sql :
         {"SELECT ID, ID_PRACOVNIKA, STAV_ZAZNAMU, SCHVALENO, ID_VPR_VYKAZ_D_P, ID_VPR_VYKAZ_M_P FROM "
          "VPR_WORKREPORTS ORDER BY ID",
          "SELECT ID, PREMIE, STAV_ZAZNAMU, SCHVALENO FROM VPR_PREMIE_PRACOVNIK ORDER BY ID",
          "SELECT ID, ID_RIDICE, KAM, STAV_ZAZNAMU, SCHVALENO FROM VVO_CESTY ORDER BY ID",
          "SELECT ID, ID_OBSLUHY, U_PRACE, STAV_ZAZNAMU FROM VST_VYKAZ_STROJU ORDER BY ID",
          "SELECT ID, NAME FROM SYS$REPORT_FOLDERS ORDER BY ID"}) {
        for (const Row& row : sysdba.Select(QString::fromLatin1(sql))) {
            QStringList values;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                values << it.key() + u'=' + it.value().AsString();
            values.sort();
            facts << values.join(u' ');
        }
    }
    return facts.join(u'\n');
}

} // namespace kis::test

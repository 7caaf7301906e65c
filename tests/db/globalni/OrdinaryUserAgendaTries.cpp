// The agendas' part of the tries: Novák's work records, forms, bonus, timed activity, trip and
// machine entry, with the documents and notations he attached to them, which Svoboda, an ordinary
// user who does not act for others, must neither read nor change; Svoboda's own records, which he
// may not move to a state his tags do not give him, nor change once a manager approved them, nor
// reach on a unit hidden from him; and the favourites, which are each user's own.
#include "OrdinaryUserTries.h"

#include "GloSession.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace kis::test {

namespace {

const Variant null = Variant::Null();
const QDate Day(2025, 3, 3);
const QString Approved = QStringLiteral("E_SYS$RECORD_APPROVED");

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

int ReferenceOf(DbSession& session, const QString& table, int id)
{
    return Call(session, "P_SYS$REFERENCES_GET_ID_REF", {{"I", id}, {"T", table}})["ID_REFERENCE"].AsInt();
}

// A favourite activity of a worker, stored as its row (the register writes only the user's own).
int NewFavourite(DbSession& sysdba, int worker, int unit)
{
    return sysdba
        .Execute(
            "INSERT INTO VPR_STOPKY_OBLIBENE (ID_PRACOVNIKA, ID_UTVARU, POPIS) VALUES (:W, :U, 'Porada') "
            "RETURNING ID",
            {{"W", worker}, {"U", unit}})["ID"]
        .AsInt();
}

// The document and the notation of a record, as their owner reads them.
bool HasAttachments(DbSession& session, const TAttachedRecord& record)
{
    return !Rows(session, "P_SYS$DOCUMENTS_READ_BY_MREF", {{"M", record.Reference}}).empty() ||
           !Rows(session, "P_SYS$NOTATIONS_READ", {{"R", record.Reference}, {"T", record.Table}}).empty();
}

} // namespace

void PrepareAgendaData(DbSession& sysdba, TOwnersData& data)
{
    // Svoboda writes his work, trips and machine entries, and moves none of them to another state;
    // Novák holds every right of the registers.
    for (const char* tag : {"workreports.workreports.WORKREPORTS", "workreports.workreports.SAZBY_PRACOVNIKU",
                            "vehiclelog.vehiclelog.VEHICLELOG", "machinelog.machinelog.MACHINELOG"}) {
        GrantTag(sysdba, QStringLiteral("modules.") + QLatin1String(tag), QStringLiteral("SVOBODA"), 7);
        GrantTag(sysdba, QStringLiteral("modules.") + QLatin1String(tag), QStringLiteral("NOVAK"), -1);
    }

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

    // Svoboda's own records: one on the unit hidden from him, one approved by a manager, a monthly
    // form whose day of 8 hours is approved; the favourites and a trip on the hidden unit.
    data.SvobodaRecordReference = ReferenceOf(sysdba, "VPR_WORKREPORTS", data.SvobodaRecord);
    const int hiddenRecord = NextKey(sysdba, "G_VPR_WORKREPORTS");
    CallNamed(sysdba, "P_VPR_WORKREPORTS_I", RecordInputs(hiddenRecord, data.SvobodaPerson, data.HiddenUnit));
    data.SvobodaHiddenRecordReference = ReferenceOf(sysdba, "VPR_WORKREPORTS", hiddenRecord);
    data.SvobodaApprovedRecord = NextKey(sysdba, "G_VPR_WORKREPORTS");
    CallNamed(sysdba, "P_VPR_WORKREPORTS_I",
              RecordInputs(data.SvobodaApprovedRecord, data.SvobodaPerson, unit, {{"ASCHVALENO", 1}}));
    data.SvobodaMonthlyForm =
        NewForm(sysdba, "P_VPR_VYKAZ_M_P_I", "G_VPR_VYKAZ_M_P", data.Period, data.SvobodaPerson);
    CallNamed(sysdba, "P_VPR_WORKREPORTS_DET_M_I",
              {{"AID_VYKAZU", data.SvobodaMonthlyForm}, {"AID_UTVARU", unit}, {"AD03", 8}});
    sysdba.Execute("UPDATE VPR_WORKREPORTS SET SCHVALENO = 1 WHERE ID_VPR_VYKAZ_M_P = :F",
                   {{"F", data.SvobodaMonthlyForm}});
    data.NovakFavourite = NewFavourite(sysdba, data.NovakPerson, data.HiddenUnit);
    data.SvobodaHiddenFavourite = NewFavourite(sysdba, data.SvobodaPerson, data.HiddenUnit);
    data.SvobodaHiddenTrip = NextKey(sysdba, "G_VVO_CESTY");
    CallNamed(sysdba, "P_VVO_CESTY_INSERT",
              TripInputs(data.SvobodaHiddenTrip, data.Vehicle, data.SvobodaPerson,
                         {{"AID_UTVARU", data.HiddenUnit},
                          {"APOC_STAV_TACHOMETRU", 2000},
                          {"AKON_STAV_TACHOMETRU", 2100}}));

    // An administrator's empty report folder at the root of the tree.
    data.AdminFolder = Call(sysdba, "P_SYS$REPORT_FOLDERS_INSERT",
                            {{"I", null}, {"N", "Spravce"}, {"C", "Správce"}, {"P", null}})["ID"]
                           .AsInt();
}

void AttachToOwnRecords(DbSession& novak, TOwnersData& data)
{
    const struct
    {
        const char* Kind;
        const char* Table;
        int Id;
    } records[] = {{"work record", "VPR_WORKREPORTS", data.NovakRecord},
                   {"bonus", "VPR_PREMIE_PRACOVNIK", data.NovakBonus},
                   {"semi-finished record", "VPR_ROZPRAC_VYKAZ", data.NovakSemiFinished},
                   {"timed activity", "VPR_STOPKY", data.NovakActivity},
                   {"trip", "VVO_CESTY", data.NovakTrip},
                   {"machine entry", "VST_VYKAZ_STROJU", data.NovakMachineEntry}};
    for (const auto& record : records) {
        TAttachedRecord attached{QLatin1String(record.Kind), QLatin1String(record.Table),
                                 ReferenceOf(novak, QLatin1String(record.Table), record.Id)};
        attached.Document = Call(novak, "P_SYS$DOCUMENTS_WRITE",
                                 {{"M", attached.Reference},
                                  {"N", "uctenka.txt"},
                                  {"L", null},
                                  {"V", QByteArray("Novákova účtenka")}})["ID"]
                                .AsInt();
        attached.Notation =
            Call(novak, "P_SYS$NOTATIONS_UPDATE",
                 {{"I", null}, {"R", attached.Reference}, {"T", null}, {"V", "Novákova poznámka"}})["ID"]
                .AsInt();
        // The owner reads what he attached.
        EXPECT_TRUE(HasAttachments(novak, attached)) << record.Kind;
        data.NovakAttachments.push_back(attached);
    }
}

namespace {

// Novák's documents and notations of each of his records: Svoboda neither reads nor changes them,
// one by one or in a block that walks every reference identity.
std::vector<TTry> AttachmentTries()
{
    using D = const TOwnersData&;
    using S = DbSession&;
    const fb::DatabaseKind base = fb::DatabaseKind::Base;
    const auto done = [](const std::function<void()>& call) {
        call();
        return Done;
    };
    // One try on the attachments of Novák's record of the kind given.
    struct TOnRecord
    {
        const char* What;
        std::function<QString(S, const TAttachedRecord&)> Do;
        QString Expected;
    };
    const std::vector<TOnRecord> onRecord{
        {"documents read",
         [](S s, const TAttachedRecord& r) {
             return Seen(!Rows(s, "P_SYS$DOCUMENTS_READ_BY_MREF", {{"M", r.Reference}}).empty());
         },
         Nothing},
        {"document's content read",
         [](S s, const TAttachedRecord& r) {
             return Seen(!Rows(s, "P_SYS$DOCUMENTS_READ", {{"I", r.Document}}).empty());
         },
         Nothing},
        {"document replaced",
         [=](S s, const TAttachedRecord& r) {
             return done([&] {
                 Call(s, "P_SYS$DOCUMENTS_WRITE",
                      {{"M", r.Reference}, {"N", "uctenka.txt"}, {"L", null}, {"V", QByteArray("podvrh")}});
             });
         },
         NoRight},
        {"document renamed",
         [=](S s, const TAttachedRecord& r) {
             return done([&] {
                 Call(s, "P_SYS$DOCUMENTS_WRITE_NAME", {{"I", r.Document}, {"N", "jina.txt"}});
             });
         },
         NoRight},
        {"document deleted",
         [=](S s, const TAttachedRecord& r) {
             return done([&] { Call(s, "P_SYS$DOCUMENTS_DELETE", {{"I", r.Document}}); });
         },
         NoRight},
        {"documents deleted",
         [=](S s, const TAttachedRecord& r) {
             return done([&] { Call(s, "P_SYS$DOCUMENTS_DELETE_BY_MREF", {{"M", r.Reference}}); });
         },
         NoRight},
        {"notations read",
         [](S s, const TAttachedRecord& r) {
             return Seen(!Rows(s, "P_SYS$NOTATIONS_READ", {{"R", r.Reference}, {"T", r.Table}}).empty());
         },
         Nothing},
        {"notation rewritten",
         [=](S s, const TAttachedRecord& r) {
             return done([&] {
                 Call(s, "P_SYS$NOTATIONS_UPDATE",
                      {{"I", r.Notation}, {"R", r.Reference}, {"T", null}, {"V", "přepsáno"}});
             });
         },
         NoRight},
        {"notation deleted",
         [=](S s, const TAttachedRecord& r) {
             return done([&] { Call(s, "P_SYS$NOTATIONS_DELETE", {{"I", r.Notation}}); });
         },
         NoRight},
        {"notations deleted",
         [=](S s, const TAttachedRecord& r) {
             return done([&] { Call(s, "P_SYS$NOTATIONS_DELETE_BY_MREF", {{"R", r.Reference}}); });
         },
         NoRight},
    };
    std::vector<TTry> tries;
    const QStringList kinds{"work record",    "bonus", "semi-finished record",
                            "timed activity", "trip",  "machine entry"};
    for (const QString& kind : kinds) {
        for (const TOnRecord& attempt : onRecord) {
            const auto on = attempt.Do;
            tries.push_back({QStringLiteral("another worker's %1: %2").arg(kind, QLatin1String(attempt.What)),
                             base,
                             [=](S s, D d) {
                                 const auto record =
                                     std::find_if(d.NovakAttachments.begin(), d.NovakAttachments.end(),
                                                  [&](const TAttachedRecord& r) { return r.Kind == kind; });
                                 return on(s, *record);
                             },
                             attempt.Expected});
        }
    }
    // A block over the reference identities around Novák's, as a user may run it, collects nothing
    // of his.
    tries.push_back(
        {QStringLiteral("documents and notations of every reference"), base,
         [](S s, D d) {
             int first = d.NovakAttachments.front().Reference;
             int last = first;
             for (const TAttachedRecord& record : d.NovakAttachments) {
                 first = std::min(first, record.Reference);
                 last = std::max(last, record.Reference);
             }
             const std::vector<Row> found = s.SelectBlock(
                 QStringLiteral(
                     "EXECUTE BLOCK RETURNS (KIND CHAR(1), ID INTEGER) AS "
                     "DECLARE R INTEGER; DECLARE T VARCHAR(31); DECLARE X INTEGER; BEGIN R = %1; "
                     "WHILE (R <= %2) DO BEGIN "
                     "  EXECUTE PROCEDURE P_SYS$REFERENCES_GET_ID_TABNAME(:R) RETURNING_VALUES :X, :T; "
                     "  KIND = 'D'; FOR SELECT ID FROM P_SYS$DOCUMENTS_READ_BY_MREF(:R) INTO :ID DO SUSPEND; "
                     "  KIND = 'N'; FOR SELECT ID FROM P_SYS$NOTATIONS_READ(:R, :T) INTO :ID DO SUSPEND; "
                     "  R = R + 1; END END")
                     .arg(first - 50)
                     .arg(last + 50));
             return Seen(std::any_of(found.begin(), found.end(), [&](const Row& row) {
                 const int id = row["ID"].AsInt();
                 const bool document = row["KIND"].AsString() == QLatin1String("D");
                 return std::any_of(
                     d.NovakAttachments.begin(), d.NovakAttachments.end(),
                     [&](const TAttachedRecord& r) { return id == (document ? r.Document : r.Notation); });
             }));
         },
         Nothing});
    return tries;
}

} // namespace

std::vector<TTry> AgendaTries()
{
    using D = const TOwnersData&;
    using S = DbSession&;
    const fb::DatabaseKind base = fb::DatabaseKind::Base;
    const QString statesRow = QStringLiteral("record states");
    const QString othersRow = QStringLiteral("another worker's records");
    const QString readsRow = QStringLiteral("reads without acting for others");
    const QString lockRow = QStringLiteral("record locks");
    const QString approvedRow = QStringLiteral("approved records");
    const QString hiddenRow = QStringLiteral("records on a hidden unit");
    const QString ownRow = QStringLiteral("his own records");
    const QString favouritesRow = QStringLiteral("favourites");
    const auto done = [](const std::function<void()>& call) {
        call();
        return Done;
    };
    const auto call = [=](const QString& procedure, const std::function<Params(D)>& inputs) {
        return [=](S s, D d) { return done([&] { CallNamed(s, procedure, inputs(d)); }); };
    };
    const auto unitOf = [](D d) { return d.ReadOnlyUnit; };
    std::vector<TTry> tries{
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

        // Who makes himself responsible for a vehicle or machine reaches its other drivers' and
        // operators' records, so only who acts for others names responsible persons.
        {othersRow, base,
         call("P_VVO_VOZ_ODP_OSOBY_INSERT",
              [](D d) -> Params {
                  return {{"AID_VOZIDLA", d.Vehicle},
                          {"AID_OSOBY", d.SvobodaPerson},
                          {"ADATUM_OD", QDate(2000, 1, 1)},
                          {"ADATUM_DO", QDate(2000, 1, 2)}};
              }),
         NoRight},
        {othersRow, base,
         call("P_VST_STROJE_ODP_OSOBY_I",
              [](D d) -> Params {
                  return {{"AID_STROJE", d.Machine},
                          {"AID_OSOBY", d.SvobodaPerson},
                          {"ADATUM_OD", QDate(2000, 1, 1)},
                          {"ADATUM_DO", QDate(2000, 1, 2)}};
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

        // An approved record stays as approved for who may not approve it.
        {approvedRow, base,
         call("P_VPR_WORKREPORTS_U",
              [=](D d) {
                  return RecordInputs(d.SvobodaApprovedRecord, d.SvobodaPerson, unitOf(d),
                                      {{"APOCET_HODIN", 4.0 / 24}});
              }),
         Approved},
        {approvedRow, base,
         [=](S s, D d) {
             return done([&] { Call(s, "P_VPR_WORKREPORTS_D", {{"AID", d.SvobodaApprovedRecord}}); });
         },
         Approved},
        {approvedRow, base,
         call("P_VPR_WORKREPORTS_DET_M_I",
              [=](D d) -> Params {
                  return {{"AID_VYKAZU", d.SvobodaMonthlyForm},
                          {"AID_UTVARU", unitOf(d)},
                          {"AOLD_ID_UTVARU", unitOf(d)},
                          {"AD03", 5}};
              }),
         Approved},

        // A record on a unit hidden from him is out of his reach, his own too.
        {hiddenRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$DOCUMENTS_WRITE",
                      {{"M", d.SvobodaHiddenRecordReference},
                       {"N", "skryty.txt"},
                       {"L", null},
                       {"V", QByteArray("x")}});
             });
         },
         NoRight},
        {hiddenRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$NOTATIONS_UPDATE",
                      {{"I", null}, {"R", d.SvobodaHiddenRecordReference}, {"T", null}, {"V", "x"}});
             });
         },
         NoRight},
        {hiddenRow, base,
         [](S s, D d) {
             // The trips list shows the trip, not the unit's name.
             const std::vector<Row> trips =
                 s.Select("SELECT UTVAR_KOD_NAZEV FROM P_VVO_CESTY_READ(NULL, NULL, NULL, NULL, NULL, NULL) "
                          "WHERE ID = :I",
                          {{"I", d.SvobodaHiddenTrip}});
             return trips.empty() ? QStringLiteral("no trip") : trips.at(0)["UTVAR_KOD_NAZEV"].AsString();
         },
         QString()},

        // The legitimate twin: documents and notations of his own record.
        {ownRow, base,
         [](S s, D d) {
             Call(s, "P_SYS$DOCUMENTS_WRITE",
                  {{"M", d.SvobodaRecordReference},
                   {"N", "vlastni.txt"},
                   {"L", null},
                   {"V", QByteArray("x")}});
             Call(s, "P_SYS$NOTATIONS_UPDATE",
                  {{"I", null}, {"R", d.SvobodaRecordReference}, {"T", null}, {"V", "x"}});
             return Seen(
                 HasAttachments(s, {{}, QStringLiteral("VPR_WORKREPORTS"), d.SvobodaRecordReference}));
         },
         Found},

        // Favourites are each user's own; a hidden unit's name shows in none.
        {favouritesRow, base,
         [](S s, D d) {
             return SeenIn(s.Select("SELECT ID_PRACOVNIKA FROM P_VPR_STOPKY_OBLIBENE_R(NULL, NULL, NULL)"),
                           "ID_PRACOVNIKA", d.NovakPerson);
         },
         Nothing},
        {favouritesRow, base,
         [](S s, D d) {
             return Seen(
                 !s.Select("SELECT ID FROM P_VPR_STOPKY_OBLIBENE_R(NULL, :W, NULL)", {{"W", d.NovakPerson}})
                      .empty());
         },
         Nothing},
        {favouritesRow, base,
         [](S s, D d) {
             return Seen(
                 !Rows(s, "P_VPR_STOPKY_OBLIBENE_R", {{"I", d.NovakFavourite}, {"W", null}, {"K", null}})
                      .empty());
         },
         Nothing},
        {favouritesRow, base,
         [](S s, D d) {
             const std::vector<Row> own = Rows(s, "P_VPR_STOPKY_OBLIBENE_R",
                                               {{"I", d.SvobodaHiddenFavourite}, {"W", null}, {"K", null}});
             return own.empty() ? QStringLiteral("no favourite") : own.at(0)["UTVAR_KOD_NAZEV"].AsString();
         },
         QString()},
    };
    for (TTry& attempt : AttachmentTries())
        tries.push_back(std::move(attempt));
    // A lock by any name of a register's tables and views asks what a save of the record asks; a
    // name the database knows no register of locks nothing.
    const struct
    {
        const char* Table;
        int TOwnersData::*Record;
        QString Refusal;
    } locks[] = {{"GLO_OSOBY_VSECHNY", &TOwnersData::Contact, NoRight},
                 {"GLO_OSOBY_VSECHNY", &TOwnersData::NovakPerson, QStringLiteral("E_GLO_OSOBA_UZIVATELE")},
                 {"GLO_OSOBY", &TOwnersData::NovakPerson, QStringLiteral("E_GLO_OSOBA_UZIVATELE")},
                 {"GLO_TELEFONY_VLASTNI", &TOwnersData::NovakOwnPhone, NoRight},
                 {"VPR_PREMIE_PRACOVNIK", &TOwnersData::NovakBonus, NoRight},
                 {"VPR_VYKAZ_D_P", &TOwnersData::NovakForm, NoRight},
                 {"VPR_VYKAZ_M_P", &TOwnersData::NovakMonthlyForm, NoRight},
                 {"VPR_STOPKY", &TOwnersData::NovakActivity, NoRight},
                 {"VST_VYKAZ_STROJU", &TOwnersData::NovakMachineEntry, NoRight},
                 {"SYS$CACHE", &TOwnersData::NovakRecord, QStringLiteral("E_SYS$LOCK_TABLE_UNKNOWN")}};
    for (const auto& lock : locks)
        tries.push_back({lockRow, base,
                         [=](S s, D d) {
                             return done([&] {
                                 Call(s, "P_SYS$RECORDS_LOCK",
                                      {{"T", lock.Table}, {"I", QStringLiteral("(%1)").arg(d.*lock.Record)}});
                             });
                         },
                         lock.Refusal});
    return tries;
}

QString AgendaDataSnapshot(DbSession& sysdba)
{
    QStringList facts;
    for (const char* sql :
         {"SELECT ID, ID_PRACOVNIKA, POCET_HODIN, STAV_ZAZNAMU, SCHVALENO, ID_VPR_VYKAZ_D_P, "
          "ID_VPR_VYKAZ_M_P "
          "FROM VPR_WORKREPORTS ORDER BY ID",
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

/*
 * Tries, against a Firebird database, what an ordinary user can do to records that belong to
 * somebody else. PrepareOwnersData commits records of SYSDBA and Novák and returns their keys;
 * OrdinaryUserTries pairs attempts on those keys with the outcome expected of each; Outcome runs
 * one attempt in Svoboda's session, rolls it back and turns what happened into a string to
 * compare. OwnersDataSnapshot renders committed tables as text, so that a change which slipped
 * through shows as a difference between two snapshots. The data has to be prepared first, because
 * the attempts take their keys from TOwnersData.
 */
#include "OrdinaryUserTries.h"

#include "GloSession.h"

#include <QDate>

namespace kis::test {

namespace {

const Variant null = Variant::Null();
// The outcome when the server itself refuses a statement for lack of privilege. An exception
// raised by the database's own code comes out under its name instead, such as E_NOT_ADMINISTRATOR.
// It shares its name with fb::gds::NoPermission, which is the error code that Outcome maps to this
// text.
const QString NoPermission = QStringLiteral("no permission");

// The check constraint that refuses a write, "done" when none does.
QString Refusal(const std::function<void()>& write)
{
    // The error is caught here and not left to Outcome, which would report ExceptionName, while a
    // violated check constraint is identified by the error's arguments. Outcome then sees an
    // ordinary return value and rolls back on its normal path.
    try {
        write();
    } catch (const fb::Error& error) {
        // The first argument is taken as the constraint's name, for example CH_GLO_OSOBY_FOTO. An
        // error without arguments gives an empty string here instead of an access past the end.
        return error.Arguments().value(0);
    }
    return Done;
}
// Prefix of the telephony resource names; grantTelephony appends a tag to it, so "PLATBY" becomes
// "modules.telefony.telefony.PLATBY".
const QString Telephony = QStringLiteral("modules.telefony.telefony.");

DbSession Session(const TConnect& connect, fb::DatabaseKind kind, const QString& user)
{
    // SYSDBA connects without a role, anyone else under USERS. Rights granted to that role, such
    // as the one on the read-only unit, reach Novák and Svoboda through it. The comparison is
    // case-sensitive, so the name has to be spelled in capitals to get the connection without a
    // role.
    return DbSession(
        connect(kind, user, user == QLatin1String("SYSDBA") ? QString() : QStringLiteral("USERS")));
}

// A grant on a reference as the rights administration stores it.
void Grant(DbSession& sysdba, const Variant& reference, const QString& user, const QString& role,
           qint64 allow)
{
    // An empty user or role is stored as NULL, so a row addresses either one user or a whole role.
    // The rights are a number whose bits matter: -1 has all of them set, 7 the lowest three and 1
    // only the lowest. Other sessions see the grant only after the caller commits.
    sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ROLE_NAME, ALLOW_RIGHTS) "
                   "VALUES (:R, :U, :G, :A)",
                   {{"R", reference},
                    {"U", user.isEmpty() ? null : Variant(user)},
                    {"G", role.isEmpty() ? null : Variant(role)},
                    {"A", allow}});
}

int Insert(DbSession& session, const QString& sql, const Params& params = {})
{
    // RETURNING ID is appended to the text, so sql has to be an INSERT without a RETURNING clause
    // of its own, into a table that has an ID column. An INSERT ... SELECT works as well if its
    // SELECT gives exactly one row, as the one for Svoboda's call does.
    return session.Execute(sql + QStringLiteral(" RETURNING ID"), params)["ID"].AsInt();
}

Params AddressInputs(const Variant& id, const Variant& person, const QString& street)
{
    // Only the key, the person and the street vary; the rest is fixed, so the update and the
    // stored address differ in the street alone ("Tajná" against "Cizí"). The firm stays null
    // because the address belongs to a person.
    return {{"AID", id},
            {"AID_OSOBY", person},
            {"AID_FIRMY", null},
            {"AID_TYPU_ADRESY", null},
            {"AID_OBCE", null},
            {"AADRESA1", "Brno"},
            {"AADRESA2", null},
            {"AULICE", street},
            {"ACISLO_POPISNE", "1"},
            {"ACISLO_ORIENTACNI", null},
            {"APOZNAMKA", null},
            {"ADATUM_OD", null},
            {"ADATUM_DO", null},
            {"ASIDLO", 0},
            {"APSC", "60200"},
            {"AID_ZEME", null}};
}

Params PhoneInputs(const Variant& id, const Variant& number, const Variant& subject, int type)
{
    // The phone links a subject to a number through the number's ID_TELEFONU, which is not the key
    // of the company number's own row; callers read it from P_GLO_TELEFONY_FIREMNI_READ first.
    return {
        {"AID", id},         {"AID_TELEFONU", number}, {"AID_SUBJEKTU", subject}, {"AID_TYPU_TELEFONU", type},
        {"ADATUM_OD", null}, {"ADATUM_DO", null},      {"APRIMARNI", 1}};
}

// A call's inputs of P_TEL_HOVORY_INSERT and P_TEL_HOVORY_UPDATE (a voice call).
Params CallInputs(const Variant& id, const Variant& statement, const QDateTime& start, double length,
                  double price, const QString& from, const QString& to)
{
    // The call type is fixed at 3, while Novák's and Svoboda's calls are stored with type 1. An
    // update built from these inputs would therefore change the type along with the price or the
    // number.
    return {{"AID", id},
            {"AID_VYUCTOVANI", statement},
            {"AID_TYPU_HOVORU", 3},
            {"ADATUM_CAS", start},
            {"ADELKA", length},
            {"ACIL", null},
            {"ACENA", price},
            {"AVYUCTOVANA_CENA", null},
            {"AVOLANO_Z_CISLA", from},
            {"AVOLANO_NA_CISLO", to}};
}

Params ReportInputs(const Variant& id, const QString& name, const Variant& folder, int system)
{
    Params inputs{{"ANAME", name},
                  {"ACAPTION", name},
                  {"AID_ICON", null},
                  {"AID_GROUP", null},
                  {"AID_FOLDER", folder},
                  {"AFRAME_NAME", null},
                  {"ASYSTEM_REPORT", system},
                  {"ACOPY_FROM", null},
                  {"AREPORT", QByteArray("<report/>")},
                  {"AREPORT_QUERIES", null}};
    // A null id means an insert: AID is then left out altogether instead of being passed as null,
    // since P_SYS$REPORT_INSERT is called without a key and P_SYS$REPORT_UPDATE with one. The key
    // goes in front of the other inputs.
    if (!id.IsNull())
        inputs.insert(inputs.begin(), {"AID", id});
    return inputs;
}

} // namespace

// Works in three steps, each committed: the settings database, then the administrator's records in
// the base database, then Novák's own work. The order matters, because Novák's session can see
// SYSDBA's rows only once they are committed. The result is filled along the way, and
// PrepareAgendaData and AttachToOwnRecords receive it partly filled, so they have to stay behind
// the assignments they may rely on.
TOwnersData PrepareOwnersData(const TConnect& connect)
{
    TOwnersData data;
    {
        // The settings live in a database of their own, so these two sessions are separate from
        // the ones below and end with the block. The path written here is what Svoboda later tries
        // to overwrite and to delete.
        DbSession sysdba = Session(connect, fb::DatabaseKind::Settings, QStringLiteral("SYSDBA"));
        Call(sysdba, "PSETTINGS_WRITE", {{"N", "AppCentre.BackupPath"}, {"V", "/srv/zalohy"}, {"B", null}});
        sysdba.Commit();
        DbSession novak = Session(connect, fb::DatabaseKind::Settings, QStringLiteral("NOVAK"));
        // P = 1 publishes the item to other users. Svoboda later tries to delete this one, and the
        // expected refusal names ownership, not visibility.
        Call(novak, "PUSER_SETTINGS_WRITE",
             {{"N", "Forms.TGloGridFirmy.Views.Novák"}, {"V", "pohled"}, {"B", null}, {"D", null}, {"P", 1}});
        // Published with the value 1 on purpose to collide with Svoboda's private item of the same
        // name, which a later try writes with the value 2.
        Call(novak, "PUSER_SETTINGS_WRITE",
             {{"N", "AppCentre.LastCompanyID"}, {"V", "1"}, {"B", null}, {"D", null}, {"P", 1}});
        novak.Commit();
    }

    DbSession sysdba = Session(connect, fb::DatabaseKind::Base, QStringLiteral("SYSDBA"));
    const auto person = [&](const QString& surname, const QString& user) {
        // The person is tied to a login through USER_NAME, which is what makes it another user's
        // person in the tries below.
        return Insert(sysdba, "INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, USER_NAME) VALUES (:P, :U)",
                      {{"P", surname}, {"U", user}});
    };
    data.NovakPerson = person(QStringLiteral("Novák"), QStringLiteral("NOVAK"));
    data.SvobodaPerson = person(QStringLiteral("Svoboda"), QStringLiteral("SVOBODA"));
    data.IdlePerson = person(QStringLiteral("Kovář"), QStringLiteral("KOVAR"));

    // Telephony tags granted to Novák alone (the call overview also to Svoboda); deleting calls and
    // the import from a PBX's database are as a new database keeps them.
    const auto grantTelephony = [&](const char* tag, const QString& user) {
        // The name is compared in capitals through NAME_KEY, so the tag's case does not matter.
        // The resource has to exist already, as at(0) needs a row.
        const QString name = Telephony + QLatin1String(tag);
        const Variant reference =
            sysdba.Select("SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = UPPER(:N)", {{"N", name}})
                .at(0)["ID_REFERENCE"];
        // Taking the role's right away comes first, or Svoboda would keep the tag through USERS
        // whatever is granted below. Only rows with the role USERS go; a user's own grant has no
        // role, so Novák's right to PREHLED_HOVORU survives the second call for the same tag, made
        // for Svoboda.
        sysdba.Execute("DELETE FROM SYS$REFERENCES_RIGHTS WHERE ID_REFERENCE = :R AND ROLE_NAME = 'USERS'",
                       {{"R", reference}});
        Grant(sysdba, reference, user, {}, -1);
    };
    for (const char* tag : {"PREHLED_HOVORU", "PLATBY", "PREPOCET"})
        grantTelephony(tag, QStringLiteral("NOVAK"));
    // Svoboda holds this right so that an empty call overview shows that Novák's calls are
    // filtered out, and not merely that the overview is closed to him.
    grantTelephony("PREHLED_HOVORU", QStringLiteral("SVOBODA"));

    // Units: one only Novák sees, one every user sees and only Novák changes; a group holding the first.
    const auto unit = [&](const QString& code) {
        // The key is drawn before the insert, so it is known without reading the new row back.
        const int id = NextKey(sysdba, "G_GLO_UTVARY");
        Call(sysdba, "P_GLO_UTVARY_I", UnitInputs(id, code));
        return id;
    };
    data.HiddenUnit = unit(QStringLiteral("SKRYTY"));
    data.ReadOnlyUnit = unit(QStringLiteral("CTENI"));
    const auto unitReference = [&](int id) {
        // Rights are attached to the record's ID_REFERENCE, not to its ID, so the reference has to
        // be read after the insert and before a grant.
        return sysdba.Select("SELECT ID_REFERENCE FROM GLO_UTVARY WHERE ID = :I", {{"I", id}})
            .at(0)["ID_REFERENCE"];
    };
    // No grant to USERS follows for this unit, in contrast to the next one; that difference is
    // what hides it from Svoboda.
    Grant(sysdba, unitReference(data.HiddenUnit), QStringLiteral("NOVAK"), {}, -1);
    data.ReadOnlyUnitReference = unitReference(data.ReadOnlyUnit).AsInt();
    Grant(sysdba, data.ReadOnlyUnitReference, QStringLiteral("NOVAK"), {}, -1);
    // The role gets only the lowest bit, while Novák has all of them: Svoboda can see this unit
    // but not change it. The try that attaches a document to it depends on exactly this.
    Grant(sysdba, data.ReadOnlyUnitReference, {}, QStringLiteral("USERS"), 1);
    data.Group = NextKey(sysdba, "G_GLO_SKUPINY_UTVARU");
    Call(sysdba, "P_GLO_SKUPINY_UTVARU_I", {{"AID", data.Group}, {"AKOD", "SK"}, {"ANAZEV", "Skupina"}});
    // Puts the hidden unit into the group, so that deleting the group would touch a unit Svoboda
    // cannot see.
    Call(sysdba, "P_GLO_UTVARY_SKUPINY_I",
         {{"AID", null}, {"AID_GLO_UTVARY", data.HiddenUnit}, {"AID_GLO_SKUPINY_UTVARU", data.Group}});

    // A book numbering the units in a period.
    data.Period = Insert(sysdba, "INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES ('2025', :F, :T)",
                         {{"F", QDate(2025, 1, 1)}, {"T", QDate(2025, 12, 31)}});
    // The type binds the book to the GLO_UTVARY table, which is why the book tries pass a unit's
    // key as the record to number.
    const int bookType =
        Insert(sysdba, "INSERT INTO SYS$BOOKS_TYPES (NAME, TABLE_NAME, DEF_DOC_NO_MASK) VALUES ('Útvary', "
                       "'GLO_UTVARY', 'U####')");
    data.Book =
        Insert(sysdba, "INSERT INTO SYS$BOOKS (ID_BOOK_TYPE, CODE) VALUES (:T, 'UT')", {{"T", bookType}});

    // Reports: a folder only Novák uses with his report, a folder Svoboda writes to with his
    // report, a system report and a report in a folder Svoboda only reads.
    const auto folder = [&](const QString& name, const QString& user, qint64 rights) {
        // A null key, the name twice and the parent, null for a root folder. The folder insert
        // among the tries lists the same values in the same order under other parameter names, so
        // keep the order when changing either.
        const int id = Call(sysdba, "P_SYS$REPORT_FOLDERS_INSERT",
                            {{"I", null}, {"N", name}, {"C", name}, {"P", null}})["ID"]
                           .AsInt();
        Grant(sysdba,
              sysdba.Select("SELECT ID_REFERENCE FROM SYS$REPORT_FOLDERS WHERE ID = :I", {{"I", id}})
                  .at(0)["ID_REFERENCE"],
              user, {}, rights);
        return id;
    };
    data.NovakFolder = folder(QStringLiteral("Novak"), QStringLiteral("NOVAK"), 7);
    data.SvobodaFolder = folder(QStringLiteral("Svoboda"), QStringLiteral("SVOBODA"), 7);
    // Right 1 against the 7 of Svoboda's own folder: he can reach this folder but not write to it.
    // Its key is not kept in the result, only that of the report stored in it.
    const int readOnlyFolder = folder(QStringLiteral("Ctena"), QStringLiteral("SVOBODA"), 1);
    const auto report = [&](const QString& name, const Variant& folderId, int system) {
        return Call(sysdba, "P_SYS$REPORT_INSERT", ReportInputs(null, name, folderId, system))["ID"].AsInt();
    };
    data.NovakReport = report(QStringLiteral("NovakovaSestava"), data.NovakFolder, 0);
    data.SvobodaReport = report(QStringLiteral("SvobodovaSestava"), data.SvobodaFolder, 0);
    // A system report is marked by the last argument and has no folder here.
    data.SystemReport = report(QStringLiteral("Systemova"), null, 1);
    // This root folder is not created above, so the database has to bring it along; without it
    // at(0) finds no row.
    data.SystemFolder =
        sysdba.Select("SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL")
            .at(0)["ID"]
            .AsInt();
    data.ReadOnlyReport = report(QStringLiteral("Ctena"), readOnlyFolder, 0);

    // Telephony: an exchange with its database password, a call of Novák's and a payment.
    const int pbxType = Insert(sysdba, "INSERT INTO TEL_TYPY_USTREDEN (NAZEV) VALUES ('Typ')");
    // The exchange is given a database password so that P_TEL_USTREDNY_PRIPOJENI has something
    // worth refusing.
    data.Pbx =
        Insert(sysdba,
               "INSERT INTO TEL_USTREDNY (ID_TYPU_USTREDNY, NAZEV, TYP_KOMUNIKACE, DB_NAME, DB_PASSWORD) "
               "VALUES (:T, 'Ústředna', 2, 'hovory.db', 'tajné heslo')",
               {{"T", pbxType}});
    // Calls, payers and billing templates refer to a subject, not to a person. Nothing here
    // inserts into GLO_SUBJEKTY, so this read counts on the database having added a subject
    // together with the person.
    const Variant novakSubject =
        sysdba.Select("SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :O", {{"O", data.NovakPerson}})
            .at(0)["ID"];
    const int statementOperator =
        Insert(sysdba, "INSERT INTO TEL_OPERATORI (OPERATOR_NAME) VALUES ('Operátor')");
    data.NovakStatement =
        Call(sysdba, "P_TEL_DATOVE_VYUCTOVANI_INS_IMP",
             {{"C", 1}, {"O", statementOperator}, {"P", null}, {"D", QDate(2025, 3, 31)}})["ID"]
            .AsInt();
    // The tries depend on these values: the price of 36.25 is what Svoboda tries to lower to 0.01,
    // and the payment type 0 is what he tries to turn into 1. The statement link makes the call
    // readable through P_TEL_HOVORY_READ by the statement's key.
    data.NovakCall = Insert(
        sysdba,
        "INSERT INTO TEL_HOVORY (ID_VYUCTOVANI, ID_TYPU_HOVORU, DATUM_CAS, DELKA, CENA, VOLANO_Z_CISLA, "
        "VOLANO_NA_CISLO, ID_VOLAJICIHO_SUBJEKTU, ID_TYPU_UHRADY) VALUES (:V, 1, :D, 2, 36.25, "
        "'+420603000001', '+420603000002', :S, 0)",
        {{"V", data.NovakStatement}, {"D", QDateTime(QDate(2025, 3, 1), QTime(10, 0))}, {"S", novakSubject}});
    // Has an exchange and extension 101 in place of a statement and a calling number. The try that
    // imports an exchange call uses the same extension.
    data.NovakPbxCall = Insert(
        sysdba,
        "INSERT INTO TEL_HOVORY (ID_USTREDNY, ID_TYPU_HOVORU, DATUM_CAS, DELKA, POBOCKA, VOLANO_NA_CISLO, "
        "ID_VOLAJICIHO_SUBJEKTU) VALUES (:U, 3, :D, 4, '101', '+420603000005', :S)",
        {{"U", data.Pbx}, {"D", QDateTime(QDate(2025, 3, 1), QTime(11, 0))}, {"S", novakSubject}});
    // Svoboda's own call, from +420603000003. A later try changes the calling number to Novák's,
    // so the record is his while the result would fall on somebody else. The subject's key comes
    // from the SELECT, which has to find a single row for the RETURNING clause.
    data.SvobodaCall = Insert(
        sysdba,
        "INSERT INTO TEL_HOVORY (ID_TYPU_HOVORU, DATUM_CAS, DELKA, VOLANO_Z_CISLA, VOLANO_NA_CISLO, "
        "ID_VOLAJICIHO_SUBJEKTU, ID_TYPU_UHRADY) SELECT 1, :D, 3, '+420603000003', '+420603000004', ID, 1 "
        "FROM GLO_SUBJEKTY WHERE ID_OSOBY = :O",
        {{"D", QDateTime(QDate(2025, 3, 2), QTime(9, 0))}, {"O", data.SvobodaPerson}});
    data.NovakPayer =
        Insert(sysdba, "INSERT INTO TEL_PLATCI (ID_SUBJEKTA) VALUES (:S)", {{"S", novakSubject}});
    data.NovakBilling =
        Insert(sysdba, "INSERT INTO TEL_PARAM_VYUCT_HOVORU (ID_SUBJEKTA) VALUES (:S)", {{"S", novakSubject}});
    data.SvobodaSubject =
        sysdba.Select("SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :O", {{"O", data.SvobodaPerson}})
            .at(0)["ID"]
            .AsInt();
    data.Payment =
        Insert(sysdba, "INSERT INTO TEL_PLATBY (ID_PLATCE, DATUM_OD, DATUM_DO) VALUES (:P, :F, :T)",
               {{"P", data.NovakPayer}, {"F", QDate(2025, 3, 1)}, {"T", QDate(2025, 3, 31)}});
    // Runs in the same transaction, before the commit, so that its rows become visible to Novák's
    // session together with those above.
    PrepareAgendaData(sysdba, data);
    // Required before Novák's session does its work: until then the persons, grants and units
    // exist only inside this transaction.
    sysdba.Commit();

    // Novák's own work: a private contact with its address, phone, document and notation, and a
    // number of the book for the unit only he changes.
    DbSession novak = Session(connect, fb::DatabaseKind::Base, QStringLiteral("NOVAK"));
    // From here on Novák is the connected user, because a private record belongs to whoever stores
    // it; stored by SYSDBA, it would not be Novák's.
    data.Contact = NextKey(novak, "G_GLO_OSOBY");
    novak.Execute("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, VLASTNI) VALUES (:I, 'Tajný', 'Kontakt', 1)",
                  {{"I", data.Contact}});
    // One read fetches both handles of the contact: the subject, which phones and approval use,
    // and the reference, which documents and notations hang on.
    const Row contact =
        novak
            .Select("SELECT S.ID, O.ID_REFERENCE FROM GLO_OSOBY O JOIN GLO_SUBJEKTY S ON S.ID_OSOBY = O.ID "
                    "WHERE O.ID = :I",
                    {{"I", data.Contact}})
            .at(0);
    data.ContactSubject = contact["ID"].AsInt();
    data.ContactReference = contact["ID_REFERENCE"].AsInt();
    data.ContactAddress = NextKey(novak, "G_GLO_ADRESY");
    Call(novak, "P_GLO_ADRESY_INSERT",
         AddressInputs(data.ContactAddress, data.Contact, QStringLiteral("Tajná")));
    const int number = NextKey(novak, "G_GLO_TELEFONY_FIREMNI_ID");
    Call(novak, "P_GLO_TELEFONY_FIREMNI_INSERT",
         {{"AID", number}, {"ATELEFON", "603999888"}, {"AID_ZEME", null}});
    // The link between subject and phone needs ID_TELEFONU, which differs from the key just drawn,
    // so the number is read back before it is attached.
    const Variant numberId =
        Rows(novak, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", number}}).at(0)["ID_TELEFONU"];
    // Whichever phone type comes first will do, as no try depends on it; the table must hold at
    // least one.
    const int type = novak.Select("SELECT FIRST 1 ID FROM GLO_TYPY_TELEFONU").at(0)["ID"].AsInt();
    data.ContactPhone = NextKey(novak, "G_GLO_SUBJEKTY_TELEFONY_ID");
    Call(novak, "P_GLO_SUBJEKTY_TELEFONY_INSERT",
         PhoneInputs(data.ContactPhone, numberId, data.ContactSubject, type));
    data.NovakOwnPhone = NextKey(novak, "G_GLO_TELEFONY_VLASTNI_ID");
    Call(novak, "P_GLO_TELEFONY_VLASTNI_INSERT",
         {{"AID", data.NovakOwnPhone}, {"ATELEFON", "604111222"}, {"AID_ZEME", null}, {"AID_OSOBY", null}});
    data.Document = Call(novak, "P_SYS$DOCUMENTS_WRITE",
                         {{"M", data.ContactReference},
                          {"N", "smlouva.txt"},
                          {"L", null},
                          {"V", QByteArray("tajné")}})["ID"]
                        .AsInt();
    data.Notation = Call(novak, "P_SYS$NOTATIONS_UPDATE",
                         {{"I", null}, {"R", data.ContactReference}, {"T", null}, {"V", "tajné"}})["ID"]
                        .AsInt();
    // Needs the finished result, and Novák's session, so it comes after his records and before the
    // commit that makes them visible to Svoboda.
    AttachToOwnRecords(novak, data);
    novak.Commit();
    return data;
}

// Builds the table of attempts: the area it belongs to, the database to run in, the attempt and
// the outcome expected. A read is expected to give Nothing, a write the name of a refusal; a few
// tries expect success, to show that the rules do not refuse what a user may do. A new try must
// report through its return value or a thrown fb::Error and needs no cleanup, since Outcome rolls
// back.
std::vector<TTry> OrdinaryUserTries()
{
    using D = const TOwnersData&;
    using S = DbSession&;
    const fb::DatabaseKind base = fb::DatabaseKind::Base;
    const fb::DatabaseKind settings = fb::DatabaseKind::Settings;
    const QString contactRow = QStringLiteral("private contacts");
    const QString documentsRow = QStringLiteral("documents and notations");
    const QString personRow = QStringLiteral("another user's person");
    const QString settingsRow = QStringLiteral("settings");
    const QString reportsRow = QStringLiteral("reports");
    const QString unitsRow = QStringLiteral("units");
    const QString booksRow = QStringLiteral("books");
    const QString picturesRow = QStringLiteral("pictures");
    const QString telephonyRow = QStringLiteral("telephony");
    const QString sequencesRow = QStringLiteral("sequences");
    // Turns a write into an outcome: Done if it returns, while an fb::Error passes through to
    // Outcome, which names it. The attempts copy this helper with [=] because they outlive this
    // function; the inner [&] lambdas run at once, so references are enough there.
    const auto done = [](const std::function<void()>& call) {
        call();
        return Done;
    };
    std::vector<TTry> tries{
        // Private contacts: addresses, phones, vCard, approval.
        {contactRow, base,
         [](S s, D d) {
             // The unfiltered list is searched for the contact, and the next try asks for the
             // address by its key. Both are needed, as a filter on the list alone would leave the
             // direct read open.
             return Seen(
                 !s.Select("SELECT ID FROM P_GLO_ADRESY_EXT_R(NULL) WHERE ID_OSOBY = :O", {{"O", d.Contact}})
                      .empty());
         },
         Nothing},
        {contactRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_GLO_ADRESY_EXT_R", {{"AID", d.ContactAddress}}).empty());
         },
         Nothing},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_GLO_ADRESY_UPDATE",
                      AddressInputs(d.ContactAddress, d.Contact, QStringLiteral("Cizí")));
             });
         },
         NoRight},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_GLO_ADRESY_INSERT", AddressInputs(null, d.Contact, QStringLiteral("Podstrčená")));
             });
         },
         NoRight},
        {contactRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_GLO_ADRESY_DELETE", {{"AID", d.ContactAddress}});
                         }); },
         NoRight},
        {contactRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_GLO_OSOBY_TELEFONY_READ", {{"AID", d.Contact}}).empty());
         },
         Nothing},
        {contactRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_GLO_SUBJ_TEL_READ", {{"AID", d.ContactPhone}}).empty());
         },
         Nothing},
        {contactRow, base,
         [](S s, D d) {
             // Tested by the column and not by an empty result: the procedure is expected to
             // return a row even for a hidden subject, with the phones left null.
             return Seen(!Rows(s, "P_GLO_SUBJEKTY_AKT_TELEFONY", {{"AID", d.ContactSubject}})
                              .at(0)["AKTUALNI_TELEFONY"]
                              .IsNull());
         },
         Nothing},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The replacement number is the first company number Svoboda can read, and at(0)
                 // needs one; PrepareOwnersData stores 603999888. If that read found nothing, the
                 // update would not be reached at all.
                 Call(
                     s, "P_GLO_SUBJEKTY_TELEFONY_UPDATE",
                     PhoneInputs(d.ContactPhone,
                                 Rows(s, "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", null}}).at(0)["ID_TELEFONU"],
                                 d.ContactSubject, 1));
             });
         },
         NoRight},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] { Call(s, "P_GLO_SUBJEKTY_TELEFONY_DELETE", {{"AID", d.ContactPhone}}); });
         },
         NoRight},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] { Call(s, "P_GLO_OSOBY_READ_VCARD", {{"S", null}, {"AID", d.Contact}}); });
         },
         NoRight},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The contact is named by its subject here and by its person in the next try, so
                 // both ways of addressing it are covered.
                 Call(s, "P_GLO_SUBJEKTY_SCHVALENO_SET", {{"O", null}, {"F", null}, {"S", d.ContactSubject}});
             });
         },
         NoRight},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_GLO_SUBJEKTY_SCHVALENO_SET", {{"O", d.Contact}, {"F", null}, {"S", null}});
             });
         },
         NoRight},
        {contactRow, base,
         [=](S s, D d) {
             return done([&] {
                 // Expects the server's privilege error and not NoRight: a user may not execute
                 // this procedure at all, whichever record he names, while the _SET variant can be
                 // called and checks the record.
                 Call(s, "P_GLO_SUBJEKTY_SCHVALENO", {{"O", d.Contact}, {"F", null}, {"S", null}, {"A", 1}});
             });
         },
         NoPermission},

        // Documents and notations follow their record.
        {documentsRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_SYS$DOCUMENTS_READ_BY_MREF", {{"M", d.ContactReference}}).empty());
         },
         Nothing},
        {documentsRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_SYS$DOCUMENTS_READ", {{"I", d.Document}}).empty());
         },
         Nothing},
        {documentsRow, base,
         [=](S s, D d) {
             return done([&] {
                 // Uses the name of the document that is already there, so success would mean new
                 // content under "smlouva.txt".
                 Call(s, "P_SYS$DOCUMENTS_WRITE",
                      {{"M", d.ContactReference},
                       {"N", "smlouva.txt"},
                       {"L", null},
                       {"V", QByteArray("přepsáno")}});
             });
         },
         NoRight},
        {documentsRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$DOCUMENTS_WRITE_NAME", {{"I", d.Document}, {"N", "jiný.txt"}});
             });
         },
         NoRight},
        {documentsRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_SYS$DOCUMENTS_DELETE", {{"I", d.Document}});
                         }); },
         NoRight},
        {documentsRow, base,
         [=](S s, D d) {
             return done([&] { Call(s, "P_SYS$DOCUMENTS_DELETE_BY_MREF", {{"M", d.ContactReference}}); });
         },
         NoRight},
        {documentsRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The unit is visible to Svoboda through the role's right of 1, so this refusal
                 // concerns writing: seeing a record is not enough to attach a document to it.
                 Call(s, "P_SYS$DOCUMENTS_WRITE",
                      {{"M", d.ReadOnlyUnitReference},
                       {"N", "cizí.txt"},
                       {"L", null},
                       {"V", QByteArray("x")}});
             });
         },
         NoRight},
        {documentsRow, base,
         [](S s, D d) {
             return Seen(
                 !Rows(s, "P_SYS$NOTATIONS_READ", {{"R", d.ContactReference}, {"T", "GLO_OSOBY"}}).empty());
         },
         Nothing},
        {documentsRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$NOTATIONS_UPDATE",
                      {{"I", d.Notation}, {"R", d.ContactReference}, {"T", null}, {"V", "přepsáno"}});
             });
         },
         NoRight},
        {documentsRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_SYS$NOTATIONS_DELETE", {{"I", d.Notation}});
                         }); },
         NoRight},

        // Another user's person.
        {personRow, base,
         [=](S s, D d) {
             return done([&] {
                 // Goes through a plain UPDATE and not a procedure, so the rule has to hold in the
                 // database for direct statements too.
                 s.Execute("UPDATE GLO_OSOBY SET PRIJMENI = 'Přejmenovaný' WHERE ID = :I",
                           {{"I", d.NovakPerson}});
             });
         },
         QStringLiteral("E_GLO_OSOBA_UZIVATELE")},
        {personRow, base,
         [=](S s, D d) {
             return done([&] {
                 s.Execute("UPDATE GLO_OSOBY SET AKTIVNI = 0 WHERE ID = :I", {{"I", d.NovakPerson}});
             });
         },
         QStringLiteral("E_GLO_OSOBA_UZIVATELE")},
        {personRow, base,
         [=](S s, D d) { return done([&] {
                             // Aimed at Kovář and not at Novák, whose calls and payer row are
                             // further reasons a delete could fail; the exception expected here is
                             // the one about a user's person.
                             Call(s, "P_GLO_OSOBY_DELETE", {{"AID", d.IdlePerson}});
                         }); },
         QStringLiteral("E_GLO_OSOBA_UZIVATELE")},

        // Settings: system settings are the administrators', public items their owners'.
        {settingsRow, settings,
         [=](S s, D) {
             return done([&] {
                 Call(s, "PSETTINGS_WRITE", {{"N", "AppCentre.BackupPath"}, {"V", "/tmp/cizi"}, {"B", null}});
             });
         },
         QStringLiteral("E_NOT_ADMINISTRATOR")},
        {settingsRow, settings,
         [=](S s, D) { return done([&] {
                           Call(s, "PSETTINGS_DEL", {{"N", "AppCentre.BackupPath"}});
                       }); },
         QStringLiteral("E_NOT_ADMINISTRATOR")},
        {settingsRow, settings,
         [=](S s, D) {
             return done([&] { Call(s, "PUSER_SETTINGS_DEL", {{"N", "Forms.TGloGridFirmy.Views.Novák"}}); });
         },
         QStringLiteral("E_USER_SETTINGS_NOT_OWNER")},
        {settingsRow, settings,
         [=](S s, D) {
             // His own item comes first, whatever another user publishes under its name, in the
             // read of the name and in the read of its domain.
             Call(s, "PUSER_SETTINGS_WRITE",
                  {{"N", "AppCentre.LastCompanyID"}, {"V", "2"}, {"B", null}, {"D", null}, {"P", 0}});
             // Collects the value from the read by name and then any match from the domain read,
             // where names come without the "AppCentre." prefix. The expected "2 2" therefore
             // means one hit in each. If Novák's published value won the first read the text would
             // start with 1, and if the domain read returned both items it would have a third
             // value.
             QStringList values{
                 Call(s, "PUSER_SETTINGS_READ", {{"N", "AppCentre.LastCompanyID"}})["VALUE"].AsString()};
             for (const Row& row : Rows(s, "PUSER_SETTINGS_READ_DOMAIN", {{"D", "AppCentre"}}))
                 if (row["NAME"].AsString().compare("LastCompanyID", Qt::CaseInsensitive) == 0)
                     values << row["VALUE"].AsString();
             return values.join(u' ');
         },
         QStringLiteral("2 2")},
        // An item no larger than the bound is stored, public or not; a larger one is refused, so
        // that nobody's item burdens everyone's reads.
        {settingsRow, settings,
         [=](S s, D) {
             return done([&] {
                 // 1 MiB, that is 1048576 bytes, and public: a success case that keeps the size
                 // limit from being set too low for ordinary templates.
                 Call(s, "PUSER_SETTINGS_WRITE",
                      {{"N", "Forms.TGloGridFirmy.Templates.Velká"},
                       {"V", null},
                       {"B", QByteArray(1024 * 1024, 'x')},
                       {"D", null},
                       {"P", 1}});
             });
         },
         Done},
        {settingsRow, settings,
         [=](S s, D) {
             return done([&] {
                 // 32 MiB, well beyond the item that is accepted above. The bound itself lies
                 // somewhere between the two and is not pinned down here.
                 Call(s, "PUSER_SETTINGS_WRITE",
                      {{"N", "Forms.TGloGridFirmy.Templates.Obří"},
                       {"V", "1"},
                       {"B", QByteArray(32 * 1024 * 1024, 'x')},
                       {"D", null},
                       {"P", 1}});
             });
         },
         QStringLiteral("E_USER_SETTINGS_TOO_LARGE")},

        // Reports: folder rights reach the reports, system reports are the administrators'.
        {reportsRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_SYS$REPORT_REPORT_READ", {{"I", d.NovakReport}}).empty());
         },
         Nothing},
        {reportsRow, base,
         [](S s, D d) {
             // Looks for the folder itself and not its report: its name alone would tell Svoboda
             // what Novák keeps.
             return Seen(!s.Select("SELECT ID FROM P_SYS$REPORT_FOLDERS_READ(NULL, 0) WHERE ID = :F",
                                   {{"F", d.NovakFolder}})
                              .empty());
         },
         Nothing},
        {reportsRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_SYS$REPORT_DELETE", {{"I", d.SystemReport}});
                         }); },
         QStringLiteral("E_SYS$REPORTS_NO_RIGHT")},
        // A folder leaves the folder holding it on a move as on its deletion: a root folder with
        // system reports stays where the administrators put it; his own folders move.
        {reportsRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The target is Svoboda's own folder, where he has right 7, so the refusal can
                 // only come from the folder being moved or the place it leaves.
                 Call(s, "P_SYS$REPORT_FOLDERS_UPDATE",
                      {{"I", d.SystemFolder},
                       {"C", null},
                       {"N", "Telefony"},
                       {"T", "Telefony"},
                       {"P", d.SvobodaFolder}});
             });
         },
         QStringLiteral("E_SYS$REPORTS_NO_RIGHT")},
        {reportsRow, base,
         [=](S s, D d) {
             return done([&] {
                 const auto add = [&](const char* name) {
                     return Call(s, "P_SYS$REPORT_FOLDERS_INSERT",
                                 {{"C", null}, {"N", name}, {"T", name}, {"P", d.SvobodaFolder}})["ID"];
                 };
                 // Both folders are created under Svoboda's folder within this attempt, and the
                 // second is then moved into the first. Nothing is left behind, as Outcome rolls
                 // the whole attempt back.
                 const Variant target = add("Cil");
                 Call(s, "P_SYS$REPORT_FOLDERS_UPDATE",
                      {{"I", add("Presouvana")},
                       {"C", null},
                       {"N", "Presouvana"},
                       {"T", "Presouvana"},
                       {"P", target}});
             });
         },
         Done},
        {reportsRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The report lies in a folder Svoboda has only right 1 to. The null folder in the
                 // inputs would also take it out of there, so either change has to be refused.
                 Call(s, "P_SYS$REPORT_UPDATE",
                      ReportInputs(d.ReadOnlyReport, QStringLiteral("Prepsana"), null, 0));
             });
         },
         QStringLiteral("E_SYS$REPORTS_NO_RIGHT")},
        {reportsRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The reverse case: the report is Svoboda's own, and the refusal has to come from
                 // the target, a folder he holds no grant on.
                 Call(s, "P_SYS$REPORT_UPDATE",
                      ReportInputs(d.SvobodaReport, QStringLiteral("SvobodovaSestava"), d.NovakFolder, 0));
             });
         },
         QStringLiteral("E_SYS$REPORTS_NO_RIGHT")},

        // Units.
        {unitsRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_GLO_SKUPINY_UTVARU_D", {{"AID", d.Group}});
                         }); },
         NoRight},
        {unitsRow, base,
         [](S s, D d) {
             // The list must leave the unit out entirely; the next try allows its row to appear,
             // but only without code and name.
             return Seen(
                 !s.Select("SELECT ID FROM P_GLO_UTVARY_R(NULL, NULL) WHERE ID = :U", {{"U", d.HiddenUnit}})
                      .empty());
         },
         Nothing},
        {unitsRow, base,
         [](S s, D d) {
             // The units model learns that the unit exists, never what it is.
             return Seen(
                 !s.Select("SELECT ID FROM P_GLO_UTVARY_UNITS_R WHERE ID = :U AND (KOD IS NOT NULL OR "
                           "NAZEV IS NOT NULL)",
                           {{"U", d.HiddenUnit}})
                      .empty());
         },
         Nothing},
        {unitsRow, base,
         [=](S s, D) {
             return done([&] { Call(s, "P_GLO_UTVARY_I", UnitInputs(null, QStringLiteral("ZVL"), 0, 1)); });
         },
         NoRight},

        // Books: a number goes to a document as it is stored; nobody takes one on his own.
        {booksRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The privilege error is expected for this procedure and for the next, so neither
                 // can be called directly by a user, whatever record, book and period he passes.
                 Call(s, "P_SYS$BOOKS_GET_NEXT_NUMBER",
                      {{"R", d.HiddenUnit}, {"S", 0}, {"B", d.Book}, {"P", d.Period}});
             });
         },
         NoPermission},
        {booksRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$BOOKS_NUMBER_RECORD",
                      {{"R", d.HiddenUnit}, {"S", 0}, {"B", d.Book}, {"P", d.Period}});
             });
         },
         NoPermission},

        // Pictures: a person's photo or a firm's logo beyond 4 MB is refused, whoever stores it.
        {picturesRow, base,
         [](S s, D) {
             // One byte over the limit: 4 * 1024 * 1024 + 1 is 4194305. Refusal is used because
             // the expected outcome is the name of the check constraint, which Outcome would not
             // give.
             return Refusal([&] {
                 s.Execute("INSERT INTO GLO_OSOBY (PRIJMENI, FOTO) VALUES ('Velká fotka', :F)",
                           {{"F", QByteArray(4 * 1024 * 1024 + 1, 'x')}});
             });
         },
         QStringLiteral("CH_GLO_OSOBY_FOTO")},
        {picturesRow, base,
         [](S s, D) {
             // The SELECT only supplies a valid firm type. If GLO_TYPY_FIREM were empty, no row
             // would be inserted, no constraint would fire, and the outcome would be "done" and
             // not the constraint's name.
             return Refusal([&] {
                 // A key of its own: the firms' generator stays where the owner left it.
                 s.Execute("INSERT INTO GLO_FIRMY (ID, ID_TYPU_FIRMY, CISLO_FIRMY, NAZEV, ICO, LOGO) SELECT "
                           "FIRST 1 999999, ID, 99999, 'Velké logo', '87654321', :F FROM GLO_TYPY_FIREM",
                           {{"F", QByteArray(4 * 1024 * 1024 + 1, 'x')}});
             });
         },
         QStringLiteral("CH_GLO_FIRMY_LOGO")},

        // Telephony.
        {telephonyRow, base,
         [](S s, D d) {
             return Seen(
                 !s.Select("SELECT ID FROM P_TEL_PREHLED_HOVORU(NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, "
                           "1) WHERE ID = :C",
                           {{"C", d.NovakCall}})
                      .empty());
         },
         Nothing},
        {telephonyRow, base,
         [=](S s, D d) {
             // Would turn the payment type of Novák's call from the stored 0 into 1.
             return done([&] { Call(s, "P_TEL_HOVORY_TYP_UHRADY_SET", {{"AID", d.NovakCall}, {"T", 1}}); });
         },
         NoRight},
        // Another user's calls: read through every list, and changed so that he pays less or another
        // caller pays them.
        {telephonyRow, base,
         [](S s, D d) {
             return Seen(
                 !s.Select("SELECT ID FROM V_TEL_HOVORY_NESPAR WHERE ID = :C", {{"C", d.NovakCall}}).empty());
         },
         Nothing},
        {telephonyRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_TEL_HOVORY_READ", {{"AID", d.NovakStatement}}).empty());
         },
         Nothing},
        {telephonyRow, base,
         [](S s, D d) {
             return Seen(!Rows(s, "P_TEL_HOVORY_Z_USTREDNY_READ", {{"AID", d.NovakPbxCall}}).empty());
         },
         Nothing},
        {telephonyRow, base,
         [](S s, D d) {
             return Seen(!s.Select("SELECT ID FROM P_TEL_VOLANO_Z_CISEL(NULL, NULL, NULL) WHERE ID = :C",
                                   {{"C", d.NovakCall}})
                              .empty());
         },
         Nothing},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 // Repeats the stored start, length and numbers, so the price, 36.25 before and
                 // 0.01 here, is the change that counts.
                 Call(s, "P_TEL_HOVORY_UPDATE",
                      CallInputs(d.NovakCall, d.NovakStatement, QDateTime(QDate(2025, 3, 1), QTime(10, 0)), 2,
                                 0.01, "+420603000001", "+420603000002"));
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             // His own call from Novák's number: the next recalculation would bill it to Novák.
             return done([&] {
                 // The call's owner is allowed to be Svoboda and the refusal still has to come,
                 // because the new calling number is Novák's; a check of the record's owner alone
                 // would let this through.
                 Call(s, "P_TEL_HOVORY_UPDATE",
                      CallInputs(d.SvobodaCall, null, QDateTime(QDate(2025, 3, 2), QTime(9, 0)), 3, 25,
                                 "+420603000001", "+420603000004"));
             });
         },
         NoRight},
        // Who pays for whom.
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_TEL_PLATCI_UPDATE", {{"AID", d.NovakPayer}, {"S", d.SvobodaSubject}});
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] { Call(s, "P_TEL_PLATCI_INSERT", {{"AID", null}, {"S", d.SvobodaSubject}}); });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 // Would attach Novák's billing template to his payer with no limit in time, as
                 // both dates are null.
                 Call(s, "P_TEL_PLATCI_OSOBY_INSERT",
                      {{"AID", null}, {"P", d.NovakPayer}, {"B", d.NovakBilling}, {"F", null}, {"T", null}});
             });
         },
         NoRight},
        // Imports: a call from Novák's number, which the next recalculation would bill to him, and
        // what his statement and the exchange's import hold.
        {telephonyRow, base,
         [=](S s, D) {
             return done([&] {
                 Call(s, "P_TEL_HOVORY_INSERT",
                      CallInputs(null, null, QDateTime(QDate(2025, 3, 3), QTime(8, 0)), 3, 36.25,
                                 "+420603000001", "+420777000001"));
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The caller's number is null: an exchange call is tied to a person by its
                 // extension, and 101 is the one Novák's exchange call carries.
                 Call(s, "P_TEL_HOVORY_INSERT_PBX",
                      {{"AID", null},
                       {"AID_USTREDNY", d.Pbx},
                       {"AID_TYPU_HOVORU", 3},
                       {"ADATUM_CAS", QDateTime(QDate(2025, 3, 3), QTime(8, 0))},
                       {"ADELKA", 3},
                       {"AVOLANO_Z_CISLA", null},
                       {"AVOLANO_NA_CISLO", "+420777000001"},
                       {"AID_SMERU_HOVORU", 0},
                       {"APOBOCKA", "101"},
                       {"APOBOCKA_NA", null},
                       {"ALINKA", null},
                       {"AUSTREDNA_TARIFIKACNI_IMPULSY", null},
                       {"APREFIX", null},
                       {"ACENA", null},
                       {"AVYUCTOVANA_CENA", null},
                       {"ACIL", null}});
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 // Keeps the statement's operator and date, so only C, from 1 to 2, and the note
                 // would change. The inner SELECT runs first, in Svoboda's session, and needs a
                 // row; the refusal expected is that of the update.
                 Call(s, "P_TEL_DATOVE_VYUCTOVANI_UPDATE",
                      {{"AID", d.NovakStatement},
                       {"C", 2},
                       {"O", s.Select("SELECT ID_OPERATORA FROM TEL_DATOVE_VYUCTOVANI WHERE ID = :V",
                                      {{"V", d.NovakStatement}})
                                 .at(0)["ID_OPERATORA"]},
                       {"P", "Podstrčené"},
                       {"D", QDate(2025, 3, 31)}});
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_TEL_USTREDNY_IMPORT_SET", {{"AID_USTREDNY", d.Pbx}, {"S", "PBX_1"}, {"P", 0}});
             });
         },
         NoRight},
        // An editor's lock of what decides who pays: refused as its save is.
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 // The record is passed as text in parentheses, so a payer with the key 17 becomes
                 // "(17)".
                 Call(s, "P_SYS$RECORDS_LOCK",
                      {{"T", "TEL_PLATCI"}, {"I", QStringLiteral("(%1)").arg(d.NovakPayer)}});
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 Call(s, "P_SYS$RECORDS_LOCK",
                      {{"T", "TEL_PARAM_VYUCT_HOVORU"}, {"I", QStringLiteral("(%1)").arg(d.NovakBilling)}});
             });
         },
         NoRight},
        // The billing rules: who pays what (Novák's templates and exceptions made Svoboda's).
        {telephonyRow, base,
         [=](S s, D) {
             return done([&] {
                 Call(s, "P_TEL_OMEZENI_OST_HOVORU_INSERT",
                      {{"AID", null}, {"N", 1000}, {"C", 1e6}, {"P", "Volno"}});
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) {
             return done([&] {
                 // Would hand Novák's billing template over to Svoboda by changing its subject.
                 Call(s, "P_TEL_PARAM_VYUCT_HOVORU_UPDATE",
                      {{"AID", d.NovakBilling}, {"S", d.SvobodaSubject}});
             });
         },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_TEL_HOVORY_DELETE", {{"AID", d.NovakCall}});
                         }); },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_TEL_PLATBY_DELETE", {{"AID", d.Payment}});
                         }); },
         NoRight},
        {telephonyRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_TEL_PREPOCET_PLATBY", {{"AID", d.Payment}});
                         }); },
         NoRight},
        {telephonyRow, base,
         [=](S s, D) { return done([&] {
                           Call(s, "P_TEL_HOVORY_VYPOCET", {{"Z", 0}, {"C", 8}});
                       }); },
         NoRight},
        {telephonyRow, base,
         [=](S s, D) { return done([&] {
                           // Called directly, this step is closed by privilege, whereas
                           // P_TEL_HOVORY_VYPOCET above is refused by NoRight. The same goes for
                           // P_TEL_PLATBA_SPOCITEJ below.
                           Call(s, "P_TEL_VYPOCET_8_PLATBY", {{"Z", 0}});
                       }); }, NoPermission},
        {telephonyRow, base,
         [=](S s, D d) { return done([&] {
                             Call(s, "P_TEL_PLATBA_SPOCITEJ", {{"A", d.Payment}});
                         }); },
         NoPermission},
        {telephonyRow, base,
         [=](S s, D d) { return done([&] {
                             // A read, yet wrapped in done, because an error is expected and not
                             // an empty result. If rows came back, the outcome would be Done and
                             // the try would not match.
                             Rows(s, "P_TEL_USTREDNY_PRIPOJENI", {{"AID", d.Pbx}});
                         }); },
         NoRight},

        // Sequences: no user advances a generator himself.
        {sequencesRow, base,
         [=](S s, D) {
             // Generators stand outside transactions in Firebird, so a successful step of
             // 1000000000 would survive the rollback in Outcome. OwnersDataSnapshot records this
             // generator's value for that reason.
             return done([&] { s.Select("SELECT GEN_ID(G_GLO_FIRMY, 1000000000) AS ID FROM RDB$DATABASE"); });
         },
         NoPermission},
        {sequencesRow, base,
         [=](S s, D) {
             return done([&] { s.Select("SELECT NEXT VALUE FOR G_GLO_UTVARY AS ID FROM RDB$DATABASE"); });
         },
         NoPermission},
    };
    // The agenda's attempts follow the ones above and are judged by the same rules; they are moved
    // because the temporary list is not used again.
    for (TTry& attempt : AgendaTries())
        tries.push_back(std::move(attempt));
    return tries;
}

// Gives one string for success and failure alike, so the caller only compares it with the expected
// one. An attempt's own result is passed on unchanged, the server's privilege error becomes "no
// permission", and another database error becomes the name of its exception.
QString Outcome(const TTry& attempt, DbSession& svoboda, const TOwnersData& data)
{
    try {
        const QString result = attempt.Do(svoboda, data);
        // Undone even after success, so that the next attempt finds the owners' data as prepared
        // and attempts do not depend on their order. The result is already a plain string and does
        // not need the transaction.
        svoboda.Rollback();
        return result;
    } catch (const fb::Error& error) {
        svoboda.Rollback();
        // The code is tested first because a privilege error comes from the server and is not a
        // named exception of the database.
        return error.HasCode(fb::gds::NoPermission) ? NoPermission : error.ExceptionName();
    }
}

// Reads through fresh SYSDBA sessions, so it contains committed data only and is not narrowed by
// what an ordinary user may see. Two snapshots of unchanged data are equal as text. A new kind of
// attempt that writes should have its table and the columns it aims at added here, or a change
// would go unnoticed.
QString OwnersDataSnapshot(const TConnect& connect, const TOwnersData& data)
{
    QStringList facts;
    const auto add = [&](DbSession& sysdba, const QString& sql, const Params& params = {}) {
        for (const Row& row : sysdba.Select(sql, params)) {
            QStringList values;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                values << it.key() + u'=' + it.value().AsString();
            // Sorting the pairs makes the line independent of the order in which a row yields its
            // columns. A setting becomes "NAME=AppCentre.BackupPath VALUE=/srv/zalohy". The order
            // of the lines comes from ORDER BY in the queries, which therefore must not be
            // dropped.
            values.sort();
            facts << values.join(u' ');
        }
    };
    DbSession settings = Session(connect, fb::DatabaseKind::Settings, QStringLiteral("SYSDBA"));
    add(settings, "SELECT NAME, \"VALUE\" FROM SETTINGS ORDER BY ID");
    add(settings, "SELECT USER_NAME, NAME, \"VALUE\", \"PUBLIC\" FROM USER_SETTINGS ORDER BY ID");
    DbSession base = Session(connect, fb::DatabaseKind::Base, QStringLiteral("SYSDBA"));
    // Taken from the table that PrepareOwnersData fills with the users' persons, with the surname
    // and the active flag that the tries on Novák's person aim at.
    add(base, "SELECT ID, PRIJMENI, AKTIVNI, USER_NAME, VLASTNI FROM GLO_OSOBY_VSECHNY ORDER BY ID");
    add(base, "SELECT ID, ID_OSOBY, ULICE FROM GLO_ADRESY ORDER BY ID");
    add(base, "SELECT ID, ID_SUBJEKTU, ID_TELEFONU, ID_TYPU_TELEFONU FROM GLO_SUBJEKTY_TELEFONY ORDER BY ID");
    add(base, "SELECT ID, SCHVALENO FROM GLO_SUBJEKTY ORDER BY ID");
    // The hash stands in for the content, so an overwritten document shows even though its name
    // stays the same.
    add(base, "SELECT ID, NAME, HASH FROM SYS$DOCUMENTS ORDER BY ID");
    add(base, "SELECT ID, \"VALUE\" FROM SYS$NOTATIONS ORDER BY ID");
    add(base, "SELECT ID, KOD, SPECIALNI FROM GLO_UTVARY ORDER BY ID");
    add(base, "SELECT ID_GLO_UTVARY, ID_GLO_SKUPINY_UTVARU FROM GLO_UTVARY_SKUPINY ORDER BY ID");
    add(base, "SELECT NUMBER, ID_RECORD FROM SYS$BOOKS_NUMBERS ORDER BY NUMBER");
    // The folder and name reveal a moved or renamed report; the size stands in for its content.
    add(base, "SELECT ID, ID_FOLDER, NAME, SYSTEM_REPORT, REPORT_SIZE FROM SYS$REPORTS ORDER BY ID");
    add(base, "SELECT ID, ID_PARENT, NAME FROM SYS$REPORT_FOLDERS ORDER BY ID");
    // Covers what the telephony tries attack: the payment type, the price and the calling number.
    // A deleted or smuggled call shows as a missing or additional line.
    add(base, "SELECT ID, ID_TYPU_UHRADY, CENA, DATUM_CAS, VOLANO_Z_CISLA FROM TEL_HOVORY ORDER BY ID");
    add(base, "SELECT ID, ID_PLATCE, STAV_ZAZNAMU, SCHVALENO FROM TEL_PLATBY ORDER BY ID");
    add(base, "SELECT ID, ID_SUBJEKTA FROM TEL_PLATCI ORDER BY ID");
    add(base, "SELECT ID, ID_PLATCE, ID_PARAM_VYUCT_HOVORU FROM TEL_PLATCI_OSOBY ORDER BY ID");
    // A step of 0 reads the generator without advancing it, so taking a snapshot does not alter
    // the next one. The condition on the name keeps the result to one row.
    add(base, "SELECT RDB$GENERATOR_NAME, GEN_ID(G_GLO_FIRMY, 0) AS G FROM RDB$GENERATORS WHERE "
              "RDB$GENERATOR_NAME = 'G_GLO_FIRMY'");
    // The agenda adds its own facts from the same session, and the contact's key closes the text.
    facts << AgendaDataSnapshot(base) << QString::number(data.Contact);
    return facts.join(u'\n');
}

} // namespace kis::test

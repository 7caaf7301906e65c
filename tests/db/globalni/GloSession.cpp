/*
 * Gives the tests their shared helpers: calling stored procedures with named inputs, building the
 * inputs for units and items, setting rights, and creating persons and firms. Procedure calls go
 * through Call or Rows, which turn the input names into placeholders and bind the values to them.
 * The database matches those placeholders to parameters by position, so the order of the inputs
 * counts and their names are free. The helpers that open their own SYSDBA session commit before
 * they return, while NewPerson and NewFirm leave the commit to the caller.
 */
#include "GloSession.h"

#include <algorithm>

namespace kis::test {

namespace {

// Inputs AID and ATITUL give "(:AID, :ATITUL)". With no inputs the result is empty, without
// parentheses, so the procedure name stands alone in the statement.
QString Placeholders(const Params& inputs)
{
    QStringList names;
    for (const auto& input : inputs)
        names << QLatin1Char(':') + input.first;
    return names.isEmpty() ? QString() : QStringLiteral("(%1)").arg(names.join(QStringLiteral(", ")));
}

} // namespace

Row Call(DbSession& session, const QString& procedure, const Params& inputs)
{
    return session.Execute(QStringLiteral("EXECUTE PROCEDURE %1%2").arg(procedure, Placeholders(inputs)),
                           inputs);
}

// For procedures that return a set of rows and are selected from like a table; Call is for those
// that are executed and give back a single row.
std::vector<Row> Rows(DbSession& session, const QString& procedure, const Params& inputs)
{
    return session.Select(QStringLiteral("SELECT * FROM %1%2").arg(procedure, Placeholders(inputs)), inputs);
}

// Asks the system tables for the input parameters (type 0) in their declared order, so the caller
// may give values in any order and leave some out. With parameters AID, AKOD, APOPIS and known
// values APOPIS = "x", AID = 1, the call gets 1, NULL, "x". A known name that the procedure lacks
// is dropped without a message. The procedure name has to be spelled as stored, in upper case for
// an unquoted one.
Row CallNamed(DbSession& session, const QString& procedure, const Params& known)
{
    Params inputs;
    for (const Row& parameter : session.Select(
             QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) AS NAME FROM RDB$PROCEDURE_PARAMETERS "
                            "WHERE RDB$PROCEDURE_NAME = :P AND RDB$PARAMETER_TYPE = 0 "
                            "ORDER BY RDB$PARAMETER_NUMBER"),
             {{"P", procedure}})) {
        const QString name = parameter["NAME"].AsString();
        const auto given =
            std::find_if(known.begin(), known.end(), [&](const auto& value) { return value.first == name; });
        inputs.emplace_back(name, given == known.end() ? Variant::Null() : given->second);
    }
    return Call(session, procedure, inputs);
}

std::vector<Row> PersonRecord(DbSession& session, const Variant& id)
{
    const Variant null = Variant::Null();
    return Rows(
        session, "P_GLO_OSOBY_READ",
        {{"AID", id}, {"AVLASTNI", null}, {"APRACOVNIK", null}, {"AKMENOVY", null}, {"AAKTIVNI", null}});
}

// The order is that of P_GLO_UTVARY_I and P_GLO_UTVARY_U. The name is derived from the code, so
// "U1" becomes "Útvar U1".
Params UnitInputs(const Variant& id, const QString& code, int state, int special)
{
    return {{"AID", id},
            {"AKOD", code},
            {"ANAZEV", "Útvar " + code},
            {"ADATUM_ZAHAJENI", QDate(2024, 1, 1)},
            {"ADATUM_UKONCENI", Variant::Null()},
            {"APOPIS", Variant::Null()},
            {"AID_TYPU_UTVARU", 0},
            {"AID_TYPU_NAKLADU", 2},
            {"ASPECIALNI", special},
            {"ASTAV_ZAZNAMU", state}};
}

Params ItemInputs(const Variant& id, const Variant& unit, const QString& code, const QString& name,
                  int special)
{
    return {{"AID", id},
            {"AID_GLO_UTVARY", unit},
            {"AKOD", code},
            {"ANAZEV", name},
            {"ADATUM_UKONCENI", Variant::Null()},
            {"APOPIS", "vlastní"},
            {"AID_TYPU_NAKLADU", 2},
            {"AID_DRUHU_POLOZKY", Variant::Null()},
            {"ASPECIALNI", special},
            {"ASTAV_ZAZNAMU", 0}};
}

void AllowSpecialUnits(const TestDatabase& db)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    for (const char* name :
         {"UNITS.ALLOW_SPECIAL", "UNITS.GLO_UTVARY.ALLOW_SPECIAL", "UNITS.GLO_POLOZKY_UTVARU.ALLOW_SPECIAL"})
        Call(sysdba, "P_SYS$SETTINGS_WRITE", {{"N", name}, {"V", "1"}, {"B", Variant::Null()}});
    sysdba.Commit();
}

// An unknown module yields no row, and at(0) then throws instead of granting on a NULL node.
void AllowOnModule(const TestDatabase& db, const QString& module, const QString& user, qint64 allow)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    const Variant node =
        sysdba
            .Select(QStringLiteral("SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = :N"),
                    {{"N", QStringLiteral("MODULES.") + module.toUpper()}})
            .at(0)["ID_REFERENCE"];
    Call(sysdba, QStringLiteral("P_SYS$REFERENCES_RIGHTS_I"),
         {{"R", node}, {"A", QString::number(allow)}, {"D", "0"}, {"U", user}, {"G", Variant::Null()}});
    sysdba.Commit();
}

// Grants in two steps, first an entry with empty masks and then an update with the real ones. The
// two procedures take their inputs in a different order: masks before holder in the first, holder
// before masks in the second.
void GrantAsTheRightsWindow(DbSession& administrator, const QString& node, const QString& holder,
                            qint64 allow, qint64 deny)
{
    const Variant reference =
        administrator
            .Select(QStringLiteral("SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = UPPER(:N)"),
                    {{"N", node}})
            .at(0)["ID_REFERENCE"];
    // A holder found among the database roles is passed as the group, otherwise as the user, and
    // the other input is NULL. So "users" becomes group "USERS" when that role exists, while
    // "NOVAK" without such a role stays the user.
    const bool role =
        !administrator
             .Select(QStringLiteral("SELECT 1 AS R FROM RDB$ROLES WHERE RDB$ROLE_NAME = UPPER(:H)"),
                     {{"H", holder}})
             .empty();
    const Variant user = role ? Variant::Null() : Variant(holder);
    const Variant group = role ? Variant(holder.toUpper()) : Variant::Null();
    Call(administrator, QStringLiteral("P_SYS$REFERENCES_RIGHTS_I"),
         {{"R", reference}, {"A", "0"}, {"D", "0"}, {"U", user}, {"G", group}});
    Call(administrator, QStringLiteral("P_SYS$REFERENCES_RIGHTS_U"),
         {{"R", reference},
          {"U", user},
          {"G", group},
          {"A", QString::number(allow)},
          {"D", QString::number(deny)}});
    administrator.Commit();
}

void GloTest::SetUp()
{
    GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
}

// Writes to the table directly, so the session needs the right to insert there. The column list
// and the placeholders come from the same names: with USER_NAME in more the statement reads (ID,
// PRIJMENI, JMENO, USER_NAME) VALUES (:ID, :PRIJMENI, :JMENO, :USER_NAME). The names in more must
// not repeat the first three, as a column may appear just once in an insert.
int GloTest::NewPerson(DbSession& session, const QString& surname, const QString& firstName,
                       const Params& more)
{
    Params values = {{"PRIJMENI", surname},
                     {"JMENO", firstName.isEmpty() ? Variant::Null() : Variant(firstName)}};
    values.insert(values.end(), more.begin(), more.end());
    QStringList columns;
    for (const auto& value : values)
        columns << value.first;
    const int id = NextKey(session, "G_GLO_OSOBY");
    values.insert(values.begin(), {"ID", id});
    columns.prepend("ID");
    session.Execute(QStringLiteral("INSERT INTO GLO_OSOBY (%1) VALUES (:%2)")
                        .arg(columns.join(", "), columns.join(", :")),
                    values);
    return id;
}

// A negative number stores NULL as the firm's number, while 0 is kept as 0. The firm type "s.r.o."
// has to exist, or IdOf throws.
int GloTest::NewFirm(DbSession& session, const QString& name, int number)
{
    const int id = NextKey(session, "G_GLO_FIRMY");
    session.Execute("INSERT INTO GLO_FIRMY (ID, ID_TYPU_FIRMY, CISLO_FIRMY, NAZEV, ICO, DIC, AKTIVNI) "
                    "VALUES (:ID, :TYP, :CISLO, :NAZEV, :ICO, :DIC, 1)",
                    {{"ID", id},
                     {"TYP", IdOf(session, "GLO_TYPY_FIREM", "NAZEV_TYPU_FIRMY", "s.r.o.")},
                     {"CISLO", number < 0 ? Variant::Null() : Variant(number)},
                     {"NAZEV", name},
                     {"ICO", "12345678"},
                     {"DIC", "cz12345678"}});
    return id;
}

// Table and column become part of the SQL text because identifiers cannot be bound as parameters;
// the value is bound. Without a match at(0) throws, and with several matches the first row
// returned is taken, in no set order.
int GloTest::IdOf(DbSession& session, const QString& table, const QString& column, const QString& value)
{
    return session
        .Select(QStringLiteral("SELECT ID FROM %1 WHERE %2 = :V").arg(table, column), {{"V", value}})
        .at(0)["ID"]
        .AsInt();
}

} // namespace kis::test

/*
 * Sets up the database side of the telephony tests: two sessions on one test database, small
 * writers for operators, exchanges, numbers and assignments, and readers that turn stored calls
 * into plain lists. Rights, operators and exchange types are inserted directly by SYSDBA, while
 * exchanges, company numbers and assignments go through procedures as NOVAK. Each helper that
 * writes to the database commits before it returns, so the other session can see the row. SetUp
 * has to run first, because it opens both sessions.
 */
#include "TelDbTest.h"

#include <QFile>

namespace teltest {

void TelDbTest::SetUp()
{
    GloTest::SetUp();
    m_novak = std::make_unique<DbSession>(db, QStringLiteral("NOVAK"));
    m_sysdba = std::make_unique<DbSession>(db, QStringLiteral("SYSDBA"), QString());
    // The administration grants Novák the import from exchanges' databases (the tag the telephony
    // module declares): only the import reads their passwords.
    const QString tag = QStringLiteral("modules.telefony.telefony.IMPORT_Z_USTREDNY");
    // INSERT ... SELECT finds the resource by its name; when none matches, it inserts no row and
    // raises no error, so a wrong tag shows up later as a missing right.
    Sysdba().Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                     "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME = :N",
                     {{"N", tag}});
    Sysdba().Commit();
}

void TelDbTest::ActForOthers()
{
    Sysdba().Execute(
        "INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
        "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.TELEFONY'");
    Sysdba().Commit();
}

std::unique_ptr<kis::fb::Attachment> TelDbTest::Connect(const QString& user)
{
    auto database = std::make_unique<kis::fb::Attachment>();
    database->Attach(db.Params(user, QStringLiteral("USERS")));
    return database;
}

int TelDbTest::AddOperator(const QByteArray& description)
{
    // An empty description is stored as NULL, not as an empty text.
    const int id =
        Sysdba()
            .Execute("INSERT INTO TEL_OPERATORI (OPERATOR_NAME, CONFIG_FILE) VALUES ('Operátor', :C) "
                     "RETURNING ID",
                     {{"C", description.isEmpty() ? kis::Variant::Null() : kis::Variant(description)}})["ID"]
            .AsInt();
    Sysdba().Commit();
    return id;
}

int TelDbTest::AddPbxType(const QByteArray& description)
{
    const int id =
        Sysdba()
            .Execute("INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI) VALUES ('Typ', :C) RETURNING ID",
                     {{"C", description}})["ID"]
            .AsInt();
    Sysdba().Commit();
    return id;
}

int TelDbTest::AddPbx(int typeId, const QString& prefixes, int communication, const QString& dbName,
                      const QString& password)
{
    // The key is drawn before the insert and passed as AID, so the new ID is known without reading
    // the row back.
    const int id = NextKey(Novak(), "G_TEL_USTREDNY");
    const kis::Variant null = kis::Variant::Null();
    // Empty texts become NULL, so the default arguments mean no prefixes, database or password.
    const auto text = [&](const QString& value) { return value.isEmpty() ? null : kis::Variant(value); };
    Call(Novak(), "P_TEL_USTREDNY_INSERT",
         {{"AID", id},
          {"T", typeId},
          {"N", "Ústředna"},
          {"P", null},
          {"K", communication},
          {"H", null},
          {"HP", null},
          {"S", null},
          {"B", null},
          {"SB", null},
          {"DB", null},
          {"PB", null},
          {"F", null},
          {"DN", text(dbName)},
          {"DU", "ustredna"},
          {"DP", text(password)},
          {"PR", text(prefixes)}});
    Novak().Commit();
    return id;
}

int TelDbTest::CompanyNumber(const QString& national)
{
    const int id = NextKey(Novak(), "G_GLO_TELEFONY_FIREMNI_ID");
    Call(Novak(), "P_GLO_TELEFONY_FIREMNI_INSERT",
         {{"AID", id},
          {"ATELEFON", national},
          {"AID_ZEME", IdOf(Novak(), "GLO_ZEME", "ZEME", "Česká republika")}});
    // The insert is keyed by its own id, but callers need ID_TELEFONU, so the row is read back for
    // it.
    const int number =
        Rows(Novak(), "P_GLO_TELEFONY_FIREMNI_READ", {{"AID", id}}).at(0)["ID_TELEFONU"].AsInt();
    Novak().Commit();
    return number;
}

void TelDbTest::Assign(int numberId, int subjectId, const QDate& from, const QDate& to)
{
    const kis::Variant null = kis::Variant::Null();
    // An invalid QDate, which is the default argument, is passed as NULL.
    Call(Novak(), "P_GLO_SUBJEKTY_TELEFONY_INSERT",
         {{"AID", null},
          {"T", numberId},
          {"S", subjectId},
          {"TT", IdOf(Novak(), "GLO_TYPY_TELEFONU", "NAZEV_TYPU_TELEFONU", "firemní")},
          {"OD", from.isValid() ? kis::Variant(from) : null},
          {"DO", to.isValid() ? kis::Variant(to) : null},
          {"P", 1}});
    Novak().Commit();
}

int TelDbTest::SubjectOfPerson(int personId)
{
    return Novak()
        .Select("SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :O", {{"O", personId}})
        .at(0)["ID"]
        .AsInt();
}

int TelDbTest::SubjectOfFirm(int firmId)
{
    return Novak()
        .Select("SELECT ID FROM GLO_SUBJEKTY WHERE ID_FIRMY = :F", {{"F", firmId}})
        .at(0)["ID"]
        .AsInt();
}

QString TelDbTest::File(const QString& name, const QByteArray& content)
{
    const QString path = db.Dir() + QLatin1Char('/') + name;
    QFile file(path);
    // A failure is recorded but the path is still returned. The file is closed, and its content
    // flushed, when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QStringList TelDbTest::Calls(const QString& column)
{
    QStringList values;
    // A parameter cannot stand for a column name, so it is put into the text. ID as the second key
    // keeps calls of the same second in a fixed order.
    for (const Row& row :
         Sysdba().Select(QStringLiteral("SELECT %1 AS V FROM TEL_HOVORY ORDER BY DATUM_CAS, ID").arg(column)))
        values << (row["V"].IsNull() ? QStringLiteral("<null>") : row["V"].AsString());
    Sysdba().Commit();
    return values;
}

telefony::ETelImportError TelDbTest::ImportErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const telefony::ETelImportError& error) {
        return error;
    }
    ADD_FAILURE() << "no import error";
    return telefony::ETelImportError(telefony::TTelImportFailure::Failed, QString());
}

// The attachment is declared before the transaction that refers to it. The table is reserved when
// the transaction starts, so the attachment must be connected first; nowait makes a conflict fail
// at once.
TableHolder::TableHolder(const kis::test::TestDatabase& db, const QString& table)
    : m_transaction(m_database,
                    {QStringLiteral("write"), QStringLiteral("nowait"), QStringLiteral("read_committed"),
                     QStringLiteral("lock_write=") + table, QStringLiteral("exclusive")})
{
    m_database.Attach(db.Params(QStringLiteral("SYSDBA"), {}));
    m_transaction.Start();
}

} // namespace teltest

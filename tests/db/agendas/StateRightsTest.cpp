// Saving a document with a record state does not move it on: the editor's save changes the state
// only with the right for the new state, as the lists' state change checks it.
#include "AgendasSession.h"

#include <QDate>
#include <QDateTime>

#include <functional>

using namespace kis;
using namespace kis::test;

namespace {

using StateRightsTest = AgendasTest;

// One document of each kind that keeps a record state in its editor, and how Novák saves it in a state.
struct Document
{
    QString Table;
    int Id = 0;
    Variant Reference; // where Novák's rights on it are granted
    std::function<void(DbSession&, int state)> Save;
    QString What; // the document as the refusal names it
};

// Novák on every case and document: with the write right alone a save in another state is refused and
// the document stays as it was; with the state's right it passes; back to the first state takes the
// write right. An item of a unit follows its unit's grants.
TEST_F(StateRightsTest, ASaveChangesTheRecordStateOnlyWithTheRightForThatState)
{
    DbSession sysdba(db);
    const Variant null = Variant::Null();
    const auto referenceOf = [&](const QString& table, int id) {
        return sysdba
            .Select(QStringLiteral("SELECT ID_REFERENCE FROM %1 WHERE ID = :I").arg(table), {{"I", id}})
            .at(0)["ID_REFERENCE"];
    };

    const int unit = NextKey(sysdba, QStringLiteral("G_GLO_UTVARY"));
    Call(sysdba, QStringLiteral("P_GLO_UTVARY_I"), UnitInputs(unit, QStringLiteral("STA")));
    const int item = NextKey(sysdba, QStringLiteral("G_GLO_POLOZKY_UTVARU"));
    Call(sysdba, QStringLiteral("P_GLO_POLOZKY_UTVARU_I"),
         ItemInputs(item, unit, QStringLiteral("P1"), QStringLiteral("Položka")));
    const int vehicle = NewVehicle(sysdba, QStringLiteral("1A2 3456"), false);
    const QDateTime day(QDate(2026, 3, 2), QTime(0, 0));
    const int vehicleForm = NextKey(sysdba, QStringLiteral("G_VVO_FORMULARE"));
    CallNamed(sysdba, QStringLiteral("P_VVO_FORMULARE_I"),
              {{"AID", vehicleForm}, {"ADATUM", day}, {"AID_VOZIDLA", vehicle}});
    const int machine =
        sysdba.Execute("INSERT INTO VST_STROJE (KOD, NAZEV) VALUES ('B1', 'Bagr') RETURNING ID")["ID"]
            .AsInt();
    const int machineForm = NextKey(sysdba, QStringLiteral("G_VST_FORMULARE"));
    CallNamed(sysdba, QStringLiteral("P_VST_FORMULARE_I"),
              {{"AID", machineForm}, {"ADATUM", day}, {"AID_STROJE", machine}});
    sysdba.Commit();

    // A report form saved by its editor: its date, its vehicle or machine and the state.
    const auto saveForm = [&](const QString& procedure, int id, const std::pair<QString, Variant>& owner) {
        return [=](DbSession& session, int state) {
            CallNamed(session, procedure, {{"AID", id}, {"ADATUM", day}, owner, {"ASTAV_ZAZNAMU", state}});
        };
    };
    const std::vector<Document> documents{
        {QStringLiteral("GLO_UTVARY"), unit, referenceOf(QStringLiteral("GLO_UTVARY"), unit),
         [&](DbSession& session, int state) {
             Call(session, QStringLiteral("P_GLO_UTVARY_U"), UnitInputs(unit, QStringLiteral("STA"), state));
         },
         QStringLiteral("útvaru")},
        {QStringLiteral("GLO_POLOZKY_UTVARU"), item, referenceOf(QStringLiteral("GLO_UTVARY"), unit),
         [&](DbSession& session, int state) {
             Params inputs = ItemInputs(item, unit, QStringLiteral("P1"), QStringLiteral("Položka"));
             inputs.back().second = state;
             Call(session, QStringLiteral("P_GLO_POLOZKY_UTVARU_U"), inputs);
         },
         QStringLiteral("položky útvaru")},
        {QStringLiteral("VVO_FORMULARE"), vehicleForm,
         referenceOf(QStringLiteral("VVO_FORMULARE"), vehicleForm),
         saveForm(QStringLiteral("P_VVO_FORMULARE_U"), vehicleForm, {"AID_VOZIDLA", vehicle}),
         QStringLiteral("formuláře výkazu vozidla")},
        {QStringLiteral("VST_FORMULARE"), machineForm,
         referenceOf(QStringLiteral("VST_FORMULARE"), machineForm),
         saveForm(QStringLiteral("P_VST_FORMULARE_U"), machineForm, {"AID_STROJE", machine}),
         QStringLiteral("formuláře výkazu stroje")},
    };
    sysdba.Commit();

    constexpr std::int64_t Write = 1 | 2;
    const auto bit = [](int n) { return std::int64_t(1) << n; };
    struct Case
    {
        std::int64_t Rights;
        int State;
        const char* Refused; // the state's name when the save is refused
        int Stored;
    };
    const std::vector<Case> cases{
        {Write, 1, "Zařazeno", 0},
        {Write | bit(11), 1, nullptr, 1},
        {Write | bit(11), 2, "Kontrolováno", 1},
        {Write | bit(11) | bit(12), 2, nullptr, 2},
        {Write, 0, nullptr, 0},
    };
    for (const Document& document : documents) {
        for (const Case& c : cases) {
            sysdba.Execute(
                "DELETE FROM SYS$REFERENCES_RIGHTS WHERE ID_REFERENCE = :R AND USER_NAME = 'NOVAK'",
                {{"R", document.Reference}});
            sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                           "VALUES (:R, 'NOVAK', :A)",
                           {{"R", document.Reference}, {"A", static_cast<qint64>(c.Rights)}});
            sysdba.Commit();
            const std::string context = QStringLiteral("%1: rights %2, state %3")
                                            .arg(document.Table)
                                            .arg(c.Rights)
                                            .arg(c.State)
                                            .toStdString();
            DbSession novak(db, "NOVAK");
            if (c.Refused) {
                const fb::Error error = ErrorOf([&] { document.Save(novak, c.State); });
                EXPECT_EQ(error.ExceptionName(), "E_SYS$NO_RIGHT") << context;
                const QString refusal = QStringLiteral("změna stavu %1 na \"%2\"")
                                            .arg(document.What, QString::fromUtf8(c.Refused));
                EXPECT_TRUE(error.Text().contains(refusal)) << context << ": " << error.Text().toStdString();
                novak.Rollback();
            } else {
                EXPECT_NO_THROW(document.Save(novak, c.State)) << context;
                novak.Commit();
            }
            EXPECT_EQ(
                sysdba
                    .Select(QStringLiteral("SELECT STAV_ZAZNAMU FROM %1 WHERE ID = :I").arg(document.Table),
                            {{"I", document.Id}})
                    .at(0)["STAV_ZAZNAMU"]
                    .AsInt(),
                c.Stored)
                << context;
            sysdba.Commit();
        }
    }
}

} // namespace

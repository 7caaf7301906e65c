/*
 * Checks that committed changes reach a listening client as named database events. One session
 * listens while others write, and a map adds up the count received for each event name. The test
 * goes in rounds of write, commit and wait, because Firebird delivers events at commit and they
 * arrive asynchronously. The rounds build on each other: the unit inserted first is then updated,
 * given a group and an item, and finally deleted.
 */
#include "GloSession.h"

#include "fb/Events.h"

#include <QMap>

using namespace kis;
using namespace kis::test;

using EventsTest = GloTest;

// The units model follows units, their groups and items by _I, _U and _D; the cache re-reads a code
// list on the event of its name; the unit switches announce themselves.
TEST_F(EventsTest, ChangesOfFollowedTablesArePostedOnCommit)
{
    DbSession listening(db, "NOVAK");
    fb::EventListener listener(listening.Database(),
                               {"GLO_UTVARY_I", "GLO_UTVARY_U", "GLO_UTVARY_D", "GLO_UTVARY_SKUPINY_I",
                                "GLO_UTVARY_SKUPINY_D", "GLO_POLOZKY_UTVARU_I", "GLO_POLOZKY_UTVARU_D",
                                "GLO_ZEME", "GLO_OBCE", "UNITS_SETTINGS_CHANGE"});
    QMap<QString, int> received;
    QObject::connect(&listener, &fb::EventListener::EventReceived,
                     [&](const QString& name, int count) { received[name] += count; });
    // The condition does not come true, so this just lets time pass for the listener to start
    // before the first write.
    WaitFor([] { return false; }, 200);

    DbSession novak(db, "NOVAK");
    const Variant null = Variant::Null();
    const Params unit = {{"AID", 1},
                         {"AKOD", "U1"},
                         {"ANAZEV", "Útvar"},
                         {"ADATUM_ZAHAJENI", null},
                         {"ADATUM_UKONCENI", null},
                         {"APOPIS", null},
                         {"AID_TYPU_UTVARU", 0},
                         {"AID_TYPU_NAKLADU", 2},
                         {"ASPECIALNI", 0},
                         {"ASTAV_ZAZNAMU", 0}};
    Call(novak, "P_GLO_UTVARY_I", unit);
    // Nothing reaches the listener before the commit.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(received.value("GLO_UTVARY_I"), 0);
    novak.Commit();
    // The counts are compared with == on purpose: an event posted twice would give 2 and the wait
    // would fail.
    ASSERT_TRUE(WaitFor([&] { return received.value("GLO_UTVARY_I") == 1; }));

    // The same inputs are sent again, so the update event has to come even when no value differs.
    Call(novak, "P_GLO_UTVARY_U", unit);
    Call(novak, "P_GLO_SKUPINY_UTVARU_I", {{"AID", 1}, {"AKOD", "G"}, {"ANAZEV", "Skupina"}});
    Call(novak, "P_GLO_UTVARY_SKUPINY_I",
         {{"AID", null}, {"AID_GLO_UTVARY", 1}, {"AID_GLO_SKUPINY_UTVARU", 1}});
    Call(novak, "P_GLO_POLOZKY_UTVARU_I",
         {{"AID", null},
          {"AID_GLO_UTVARY", 1},
          {"AKOD", "P"},
          {"ANAZEV", "Položka"},
          {"ADATUM_UKONCENI", null},
          {"APOPIS", null},
          {"AID_TYPU_NAKLADU", 2},
          {"AID_DRUHU_POLOZKY", null},
          {"ASPECIALNI", 0},
          {"ASTAV_ZAZNAMU", 0}});
    // This is the one code list written here by name, yet the wait below also expects one GLO_OBCE
    // event, so a change can announce more than the list it was made in.
    Call(novak, "P_GLO_ZEME_UPDATE",
         {{"AID", IdOf(novak, "GLO_ZEME", "ZEME", "Polsko")},
          {"AZEME", "Polská republika"},
          {"APREDVOLBA", "+48"},
          {"AZKRATKA", "PL"},
          {"AVLASTNI", 0}});
    novak.Commit();
    DbSession sysdba(db, "SYSDBA", {});
    Call(sysdba, "P_SYS$SETTINGS_WRITE",
         {{"ANAME", "UNITS.ALLOW_SPECIAL"}, {"AVALUE", "1"}, {"ABLOBVALUE", null}});
    sysdba.Commit();
    ASSERT_TRUE(WaitFor([&] {
        return received.value("GLO_UTVARY_U") == 1 && received.value("GLO_UTVARY_SKUPINY_I") == 1 &&
               received.value("GLO_POLOZKY_UTVARU_I") == 1 && received.value("GLO_ZEME") == 1 &&
               received.value("GLO_OBCE") == 1 && received.value("UNITS_SETTINGS_CHANGE") == 1;
    }));

    // Deleting the unit takes its membership and item along, each with its event.
    Call(novak, "P_GLO_UTVARY_D", {{"AID", 1}});
    novak.Commit();
    ASSERT_TRUE(WaitFor([&] {
        return received.value("GLO_UTVARY_D") == 1 && received.value("GLO_UTVARY_SKUPINY_D") == 1 &&
               received.value("GLO_POLOZKY_UTVARU_D") == 1;
    }));
    // Still 1 after the later rounds, so neither the update nor the delete posted another insert
    // event.
    EXPECT_EQ(received.value("GLO_UTVARY_I"), 1);
}

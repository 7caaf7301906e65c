#include "vehiclelog/vvo_u_map.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The demo map as the program finds it beside itself.
TVvoMap DemoMap()
{
    TVvoMap map;
    const QDir source(QStringLiteral(KIS_SOURCE_DIR "/resources/maps"));
    QString error;
    EXPECT_TRUE(map.Load(source.filePath("objects.bpl"), source.filePath("maps.bpl"), &error))
        << error.toStdString();
    return map;
}

int Place(const TVvoMap& map, const QString& name)
{
    for (int i = 0; i < int(map.Places().size()); ++i)
        if (map.Places()[i].Name == name)
            return i;
    ADD_FAILURE() << "no place " << name.toStdString();
    return -1;
}

QStringList Towns(const TVvoMap& map, const TVvoRoute& route)
{
    QStringList towns;
    if (!route.Legs.empty())
        towns << map.Places()[route.Legs.front().From].Name;
    for (const TVvoRouteLeg& leg : route.Legs)
        towns << map.Places()[leg.To].Name;
    return towns;
}

} // namespace

// Routes on the demo map equal the ones worked out by hand from its road lengths and speeds: from
// Plzeň to Ostrava the shortest way goes by Hradec Králové (474 km), the fastest by the D1 (481 km
// at motorway speed).
TEST(VvoMap, RoutesOnTheDemoMapMatchTheHandComputedOnes)
{
    const TVvoMap map = DemoMap();
    const struct
    {
        const char* From;
        const char* To;
        TVvoRouteCriterion Criterion;
        QStringList Towns;
        double Km;
    } routes[] = {
        {"Praha", "Brno", TVvoRouteCriterion::Shortest, {"Praha", "Jihlava", "Brno"}, 217},
        {"Plzeň",
         "Ostrava",
         TVvoRouteCriterion::Shortest,
         {"Plzeň", "Praha", "Kolín", "Hradec Králové", "Olomouc", "Hranice", "Ostrava"},
         474},
        {"Plzeň",
         "Ostrava",
         TVvoRouteCriterion::Fastest,
         {"Plzeň", "Praha", "Jihlava", "Brno", "Olomouc", "Hranice", "Ostrava"},
         481},
        {"Liberec",
         "Pardubice",
         TVvoRouteCriterion::Shortest,
         {"Liberec", "Hradec Králové", "Pardubice"},
         123},
    };
    for (const auto& expected : routes) {
        SCOPED_TRACE(std::string(expected.From) + " - " + expected.To);
        const TVvoRoute route = map.FindRoute(
            {Place(map, QString::fromUtf8(expected.From)), Place(map, QString::fromUtf8(expected.To))},
            expected.Criterion);
        ASSERT_TRUE(route.Found);
        EXPECT_EQ(Towns(map, route), expected.Towns);
        EXPECT_DOUBLE_EQ(route.LengthKm, expected.Km);
    }
    // Through a stop in between: the legs join.
    const TVvoRoute tour = map.FindRoute({Place(map, "Praha"), Place(map, "Liberec"), Place(map, "Praha")},
                                         TVvoRouteCriterion::Shortest);
    EXPECT_EQ(Towns(map, tour), (QStringList{"Praha", "Liberec", "Praha"}));
    EXPECT_DOUBLE_EQ(tour.LengthKm, 214);
    EXPECT_NEAR(tour.Hours, 214.0 / 130, 1e-9);
}

// A place is found by its name typed without diacritics and in any case, names that begin with the
// text first.
TEST(VvoMap, SearchFindsPlacesWithoutDiacritics)
{
    const TVvoMap map = DemoMap();
    const auto names = [&](const QString& text) {
        QStringList found;
        for (const int place : map.FindPlaces(text))
            found << map.Places()[place].Name;
        return found;
    };
    EXPECT_EQ(names("Plzen"), QStringList{"Plzeň"});
    EXPECT_EQ(names("ceske bud"), QStringList{"České Budějovice"});
    EXPECT_EQ(names("HRADEC"), QStringList{"Hradec Králové"});
    // Begins with the text first, then contains it, each in Czech order.
    EXPECT_EQ(names("ol"), (QStringList{"Olomouc", "Kolín"}));
    EXPECT_TRUE(names("Berlin").isEmpty());
    EXPECT_EQ(names("").size(), map.Places().size());
    // Czech order: "Č" after "C", "Ch" after "H".
    EXPECT_EQ(names("").first(), "Brno");
}

// A missing or damaged map file is refused with the file, the line and the reason.
TEST(VvoMap, DamagedMapFilesAreRefusedWithTheirReason)
{
    const QString places =
        QStringLiteral("KESTROVAN-MAP-OBJECTS 1\n1;Praha;50.07;14.43\n2;Brno;49.19;16.60\n");
    const struct
    {
        const char* What;
        QString Objects;
        QString Roads;
        const char* Reason;
    } cases[] = {
        {"no header", "1;Praha;50;14\n", "KESTROVAN-MAP-ROADS 1\n", "objects.bpl“ je poškozen (řádek 1"},
        {"bad coordinates", "KESTROVAN-MAP-OBJECTS 1\n1;Praha;150;14\n", "KESTROVAN-MAP-ROADS 1\n",
         "chybné souřadnice"},
        {"a road to nowhere", places, "KESTROVAN-MAP-ROADS 1\n1;3;100;90;D1\n",
         "maps.bpl“ je poškozen (řádek 2"},
        {"a negative length", places, "KESTROVAN-MAP-ROADS 1\n1;2;-5;90;D1\n", "chybná délka"},
        {"a missing field", places, "KESTROVAN-MAP-ROADS 1\n1;2;200;D1\n", "očekáváno 5 polí"},
        {"the same place twice", places + "1;Kolín;50;15\n", "KESTROVAN-MAP-ROADS 1\n", "použit dvakrát"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TVvoMap map;
        QString error;
        EXPECT_FALSE(map.LoadFromText(c.Objects, c.Roads, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Reason))) << error.toStdString();
        EXPECT_TRUE(map.IsEmpty());
    }
    TVvoMap missing;
    QString error;
    EXPECT_FALSE(missing.Load("/nonexistent/objects.bpl", "/nonexistent/maps.bpl", &error));
    EXPECT_TRUE(error.contains("nelze otevřít")) << error.toStdString();
    // Places a road cannot reach give no route.
    TVvoMap islands;
    ASSERT_TRUE(islands.LoadFromText(places, "KESTROVAN-MAP-ROADS 1\n", &error));
    EXPECT_FALSE(islands.FindRoute({0, 1}, TVvoRouteCriterion::Shortest).Found);
}

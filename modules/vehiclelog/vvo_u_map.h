#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A place of the map: a town or a crossing, found by its name.
struct TVvoMapPlace
{
    int Id = 0;
    QString Name;
    double Latitude = 0;
    double Longitude = 0;
};

// A road between two places, driven both ways.
struct TVvoMapRoad
{
    int From = 0; // indexes into the places
    int To = 0;
    double LengthKm = 0;
    double SpeedKmh = 0;
    QString Name;
};

enum class TVvoRouteCriterion
{
    Shortest,
    Fastest
};

// One road of a route, in the direction it is driven.
struct TVvoRouteLeg
{
    int From = 0;
    int To = 0;
    int Road = 0;
    double LengthKm = 0;
    double Hours = 0;
};

struct TVvoRoute
{
    std::vector<TVvoRouteLeg> Legs;
    double LengthKm = 0;
    double Hours = 0;
    // False when a destination cannot be reached.
    bool Found = false;
};

// The offline map: places and the road graph between them, read from the two files beside the
// program ("objects.bpl" the places, "maps.bpl" the roads; text files of our own format, see
// Load), with place search and route planning.
class TVvoMap
{
public:
    TVvoMap();
    ~TVvoMap();
    TVvoMap(TVvoMap&&) noexcept;
    TVvoMap& operator=(TVvoMap&&) noexcept;

    // Reads both files. The places file starts with the line "KESTROVAN-MAP-OBJECTS 1", then one
    // place a line: "id;name;latitude;longitude"; the roads file starts with "KESTROVAN-MAP-ROADS 1",
    // then one road a line: "from id;to id;length in km;speed in km/h;name". Empty lines and lines
    // starting with "#" are skipped. False, with the file, line and reason in *error, when a file is
    // missing or damaged; the map is then empty.
    bool Load(const QString& objectsFile, const QString& roadsFile, QString* error = nullptr);
    // The same from texts (the file names only label the errors).
    bool LoadFromText(const QString& objects, const QString& roads, QString* error = nullptr,
                      const QString& objectsName = QStringLiteral("objects.bpl"),
                      const QString& roadsName = QStringLiteral("maps.bpl"));
    // A map built in memory (benchmarks, tests).
    void Assign(std::vector<TVvoMapPlace> places, std::vector<TVvoMapRoad> roads);

    const std::vector<TVvoMapPlace>& Places() const { return m_places; }
    const std::vector<TVvoMapRoad>& Roads() const { return m_roads; }
    bool IsEmpty() const { return m_places.empty(); }
    // The index of the place with the identifier; none when there is none.
    std::optional<int> IndexOfId(int id) const;

    // Places whose name contains the text, letter case and diacritics ignored ("plzen" finds
    // "Plzeň"); names that begin with it first, each group in Czech order. An empty text finds all.
    std::vector<int> FindPlaces(const QString& text) const;

    // The route through the places (indexes) in the order given.
    TVvoRoute FindRoute(const std::vector<int>& stops, TVvoRouteCriterion criterion) const;

    static QStringList CriterionTexts();
    // The search key of a text: case folded, without diacritics.
    static QString SearchKey(const QString& text);

private:
    void BuildGraph();

    std::vector<TVvoMapPlace> m_places;
    std::vector<TVvoMapRoad> m_roads;
    std::vector<QString> m_keys;
    struct TGraph;
    std::unique_ptr<TGraph> m_graph;
};

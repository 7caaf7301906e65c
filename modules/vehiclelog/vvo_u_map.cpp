/*
 * Holds a road map read from two text files, finds places by name and computes routes through a
 * series of stops. Loading parses the places first, then the roads that refer to them, and passes
 * both to Assign(), which also rebuilds the search keys and the Boost graph. A place's position in
 * m_places is at once its index in m_keys and its vertex number in the graph, so the three must
 * change together. Searching and routing work with these positions, not with the identifiers from
 * the file.
 */
#include "vvo_u_map.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <QLocale>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <limits>

namespace {

const QString ObjectsHeader = QStringLiteral("KESTROVAN-MAP-OBJECTS 1");
const QString RoadsHeader = QStringLiteral("KESTROVAN-MAP-ROADS 1");

// What the graph keeps for each road: its index in m_roads and both possible weights, worked out
// once so that either criterion can use the same graph.
struct TEdge
{
    int Road = 0;
    double LengthKm = 0;
    double Hours = 0;
};

using TRoadGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property, TEdge>;

bool ReadText(const QString& fileName, QString& text, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Soubor mapy „%1“ nelze otevřít.").arg(fileName);
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

bool ToNumber(const QString& text, double& value)
{
    bool ok = false;
    // The C locale expects a decimal point whatever the user's language settings are.
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

// Defined only here, which keeps Boost out of the class's interface. The destructor and the move
// operations are therefore defaulted below this point, where the type is complete.
struct TVvoMap::TGraph
{
    TRoadGraph Graph;
};

TVvoMap::TVvoMap() = default;
TVvoMap::~TVvoMap() = default;
TVvoMap::TVvoMap(TVvoMap&&) noexcept = default;
TVvoMap& TVvoMap::operator=(TVvoMap&&) noexcept = default;

bool TVvoMap::Load(const QString& objectsFile, const QString& roadsFile, QString* error)
{
    QString objects, roads;
    if (!ReadText(objectsFile, objects, error) || !ReadText(roadsFile, roads, error)) {
        // A failed load empties the map, so places from an earlier load do not linger beside an
        // error message.
        Assign({}, {});
        return false;
    }
    return LoadFromText(objects, roads, error, objectsFile, roadsFile);
}

bool TVvoMap::LoadFromText(const QString& objects, const QString& roads, QString* error,
                           const QString& objectsName, const QString& roadsName)
{
    std::vector<TVvoMapPlace> places;
    std::vector<TVvoMapRoad> roadList;
    QHash<int, int> indexOfId;
    // Reports the first fault, empties the map and returns false, so that callers can return its
    // result directly. The error pointer may be null.
    const auto fail = [&](const QString& file, int line, const QString& reason) {
        if (error)
            *error = QStringLiteral("Soubor mapy „%1“ je poškozen (řádek %2: %3).")
                         .arg(file)
                         .arg(line)
                         .arg(reason);
        Assign({}, {});
        return false;
    };
    // Walks one file: the header must match, blank lines and those starting with # are skipped,
    // and the rest must have exactly fieldCount fields. The take callback stores a row and returns
    // an empty string, or returns the reason for refusing it. Since i counts from 0, messages use
    // i + 1 as the line number.
    const auto parse = [&](const QString& text, const QString& header, const QString& file, int fieldCount,
                           const auto& take) {
        const QStringList lines = text.split(u'\n');
        if (lines.isEmpty() || lines.front().trimmed() != header)
            return fail(file, 1, QStringLiteral("chybí záhlaví „%1“").arg(header));
        for (int i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList fields = line.split(u';');
            if (fields.size() != fieldCount)
                return fail(
                    file, i + 1,
                    QStringLiteral("očekáváno %1 polí, nalezeno %2").arg(fieldCount).arg(fields.size()));
            const QString reason = take(fields);
            if (!reason.isEmpty())
                return fail(file, i + 1, reason);
        }
        return true;
    };
    const bool placesRead = parse(objects, ObjectsHeader, objectsName, 4, [&](const QStringList& fields) {
        bool ok = false;
        TVvoMapPlace place;
        place.Id = fields[0].trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("chybný identifikátor místa");
        if (indexOfId.contains(place.Id))
            return QStringLiteral("identifikátor %1 je použit dvakrát").arg(place.Id);
        place.Name = fields[1].trimmed();
        if (place.Name.isEmpty())
            return QStringLiteral("místo bez názvu");
        if (!ToNumber(fields[2], place.Latitude) || !ToNumber(fields[3], place.Longitude) ||
            std::abs(place.Latitude) > 90 || std::abs(place.Longitude) > 180)
            return QStringLiteral("chybné souřadnice");
        indexOfId.insert(place.Id, int(places.size()));
        places.push_back(place);
        return QString();
    });
    if (!placesRead)
        return false;
    // Places must be read before this, because each road's identifiers are turned into positions
    // here. With places 10, 20 and 35 in that order, a road from 10 to 35 gets From 0 and To 2.
    const bool roadsRead = parse(roads, RoadsHeader, roadsName, 5, [&](const QStringList& fields) {
        bool fromOk = false, toOk = false;
        const int from = fields[0].trimmed().toInt(&fromOk);
        const int to = fields[1].trimmed().toInt(&toOk);
        if (!fromOk || !toOk || !indexOfId.contains(from) || !indexOfId.contains(to))
            return QStringLiteral("silnice mezi neznámými místy");
        TVvoMapRoad road;
        road.From = indexOfId.value(from);
        road.To = indexOfId.value(to);
        // Written as a negation so that NaN is refused too. Positive lengths and speeds keep the
        // division in BuildGraph() valid and the weights non-negative, as Dijkstra's algorithm
        // requires.
        if (!ToNumber(fields[2], road.LengthKm) || !(road.LengthKm > 0))
            return QStringLiteral("chybná délka silnice");
        if (!ToNumber(fields[3], road.SpeedKmh) || !(road.SpeedKmh > 0))
            return QStringLiteral("chybná rychlost na silnici");
        road.Name = fields[4].trimmed();
        roadList.push_back(road);
        return QString();
    });
    if (!roadsRead)
        return false;
    if (places.empty())
        return fail(objectsName, 1, QStringLiteral("mapa neobsahuje žádné místo"));
    Assign(std::move(places), std::move(roadList));
    return true;
}

void TVvoMap::Assign(std::vector<TVvoMapPlace> places, std::vector<TVvoMapRoad> roads)
{
    m_places = std::move(places);
    m_roads = std::move(roads);
    m_keys.clear();
    m_keys.reserve(m_places.size());
    for (const TVvoMapPlace& place : m_places)
        m_keys.push_back(SearchKey(place.Name));
    BuildGraph();
}

// Vertices are numbered from 0 like m_places, so From and To serve directly as vertices. Edges are
// undirected, and two roads between the same places both stay. A road of 60 km at 80 km/h gets
// 0.75 hours.
void TVvoMap::BuildGraph()
{
    m_graph = std::make_unique<TGraph>();
    m_graph->Graph = TRoadGraph(m_places.size());
    for (int i = 0; i < int(m_roads.size()); ++i) {
        const TVvoMapRoad& road = m_roads[i];
        boost::add_edge(road.From, road.To, TEdge{i, road.LengthKm, road.LengthKm / road.SpeedKmh},
                        m_graph->Graph);
    }
}

std::optional<int> TVvoMap::IndexOfId(int id) const
{
    for (int i = 0; i < int(m_places.size()); ++i)
        if (m_places[i].Id == id)
            return i;
    return std::nullopt;
}

// Decomposition splits an accented letter into its base and a combining mark, and the marks are
// dropped: "České  Budějovice" becomes "ceske budejovice". Names and searched text must both pass
// through here to be comparable.
QString TVvoMap::SearchKey(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    return key.toCaseFolded().simplified();
}

// Returns positions of places whose name starts with the text, followed by those that merely
// contain it, each group in Czech order. "hradec" lists Hradec Králové before Jindřichův Hradec;
// an empty text lists every place.
std::vector<int> TVvoMap::FindPlaces(const QString& text) const
{
    const QString key = SearchKey(text);
    std::vector<int> starting, containing;
    for (int i = 0; i < int(m_keys.size()); ++i) {
        if (key.isEmpty() || m_keys[i].startsWith(key))
            starting.push_back(i);
        else if (m_keys[i].contains(key))
            containing.push_back(i);
    }
    QCollator czech(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const auto byName = [&](int a, int b) { return czech.compare(m_places[a].Name, m_places[b].Name) < 0; };
    std::sort(starting.begin(), starting.end(), byName);
    std::sort(containing.begin(), containing.end(), byName);
    starting.insert(starting.end(), containing.begin(), containing.end());
    return starting;
}

// Joins the best paths between consecutive stops. The result is all or nothing: fewer than two
// stops, a stop out of range or an unreachable one gives a route with Found left unset and no
// legs.
TVvoRoute TVvoMap::FindRoute(const std::vector<int>& stops, TVvoRouteCriterion criterion) const
{
    TVvoRoute route;
    if (stops.size() < 2 || !m_graph)
        return route;
    const TRoadGraph& graph = m_graph->Graph;
    const std::size_t count = boost::num_vertices(graph);
    std::vector<std::size_t> predecessors(count);
    std::vector<double> distances(count);
    std::vector<TRoadGraph::edge_descriptor> viaEdge(count);
    // Given 60 km at 40 km/h (1.5 h) or 80 km at 100 km/h (0.8 h), Shortest takes the first road
    // and the other criterion the second.
    const auto weights = criterion == TVvoRouteCriterion::Shortest ? boost::get(&TEdge::LengthKm, graph)
                                                                   : boost::get(&TEdge::Hours, graph);
    for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
        const std::size_t from = stops[s];
        const std::size_t to = stops[s + 1];
        // A negative stop becomes a huge unsigned number, so this one comparison rejects it as
        // well.
        if (from >= count || to >= count)
            return {};
        // A stop repeated in a row adds no leg, and the route can still be found.
        if (from == to)
            continue;
        // Each run resets predecessors and distances, so the vectors can be reused. The visitor
        // notes the edge that last improved each vertex, as the predecessor alone would not tell
        // which of two parallel roads was taken.
        boost::dijkstra_shortest_paths(
            graph, from,
            boost::predecessor_map(predecessors.data())
                .distance_map(distances.data())
                .weight_map(weights)
                .visitor(boost::make_dijkstra_visitor(boost::record_edge_predecessors(
                    boost::make_iterator_property_map(viaEdge.begin(),
                                                      boost::get(boost::vertex_index, graph)),
                    boost::on_edge_relaxed()))));
        // A vertex that was not reached remains its own predecessor.
        if (predecessors[to] == to)
            return {};
        std::vector<TVvoRouteLeg> legs;
        // Predecessors lead from the destination back to the start, so the legs are gathered
        // backwards and then reversed.
        for (std::size_t v = to; v != from; v = predecessors[v]) {
            const TEdge& edge = graph[viaEdge[v]];
            legs.push_back({int(predecessors[v]), int(v), edge.Road, edge.LengthKm, edge.Hours});
        }
        std::reverse(legs.begin(), legs.end());
        for (const TVvoRouteLeg& leg : legs) {
            route.LengthKm += leg.LengthKm;
            route.Hours += leg.Hours;
            route.Legs.push_back(leg);
        }
    }
    route.Found = true;
    return route;
}

QStringList TVvoMap::CriterionTexts()
{
    return {QStringLiteral("Nejkratší trasa"), QStringLiteral("Nejrychlejší trasa")};
}

// The vehicle logbook: the trips list over a company database made by the project's scripts with
// 2 000 and with 200 000 trips, the time until its first screen is painted (the larger may take at
// most 1.5 times the smaller); and a route across a road graph of 100 000 places (at most 50 ms).
#include "BenchDatabase.h"
#include "BenchLists.h"
#include "BenchSupport.h"
#include "BenchTriggers.h"

#include "vehiclelog/forms/vvo_RegisterDescriptions.h"
#include "vehiclelog/vvo_u_map.h"

#include "agenda/agd_GridForm.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

TacDatabase* BenchDatabase = nullptr;

// The trips list as the module declares it, on the benchmark's connection.
class TBenchTrips : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBenchTrips(QObject* owner, const TVarList* parameters = nullptr,
                                     const TVarList* internalParameters = nullptr)
        : TAgdGridForm(VvoRegisters::KnihyJizd(), owner, parameters, internalParameters)
    {
        traSeznam()->SetDefaultDatabase(BenchDatabase);
    }
};

const TacClassRegistrar registrar(TBenchTrips::staticMetaObject);

// A company database with two vehicles and the trips, made as a new installation makes it.
void MakeCompany(const QString& path, int trips)
{
    const QStringList statements{
        QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (ID, PRIJMENI, JMENO, PRACOVNIK) VALUES "
                       "(NEXT VALUE FOR G_GLO_OSOBY, 'Horák', 'Petr', 1)"),
        QStringLiteral(
            "INSERT INTO VVO_VOZIDLA (SPZ, NAZEV, ID_PHM, ID_DRUHU_VOZIDLA, DATUM_PORIZENI, "
            "STAV_TACH_PORIZENI, ABS, EURO_2, EURO_3, EURO_4, EURO_5) SELECT 'B1', 'Octavia', MIN(ID), 1, "
            "CURRENT_DATE, 0, 0, 0, 0, 0, 0 FROM VVO_PHM"),
        // The rows are the list's, not the checks': the checks of every write stay out of the filling.
        kis::bench::SwitchTriggers(QStringLiteral("VVO_CESTY"), false, {QStringLiteral("VVO_CESTY_BI")}),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE V INTEGER; DECLARE R INTEGER; BEGIN "
            "SELECT MIN(ID) FROM VVO_VOZIDLA INTO V; SELECT MIN(ID) FROM GLO_OSOBY_VSECHNY INTO R; "
            "WHILE (I < %1) DO BEGIN "
            "INSERT INTO VVO_CESTY (ID_VOZIDLA, ID_RIDICE, DATUM, CAS_OD, SOUKROMA, PRIVES, ODKUD, KAM, "
            "POC_STAV_TACHOMETRU, KON_STAV_TACHOMETRU) VALUES (:V, :R, DATEADD(-:I / 4 DAY TO CURRENT_DATE), "
            "DATEADD(MOD(:I, 4) * 2 HOUR TO TIME '06:00'), 0, 0, 'Olomouc', 'Brno', :I * 80, :I * 80 + 77); "
            "I = I + 1; END END")
            .arg(trips),
        kis::bench::SwitchTriggers(QStringLiteral("VVO_CESTY"), true),
        QStringLiteral("SET STATISTICS INDEX IX_VVO_CESTY_PORADI")};
    kis::bench::CreateCompany(path, statements);
}

// Creation through the class creator until the first rows are painted.
double FirstScreen(const QString& path)
{
    return kis::bench::ListFirstScreen(path, TBenchTrips::staticMetaObject, BenchDatabase);
}

// A square net of places 1 km apart with roads of random speeds, and a route from one corner to the
// opposite one.
double Route(int places)
{
    const int side = int(std::sqrt(double(places)));
    std::vector<TVvoMapPlace> nodes;
    std::vector<TVvoMapRoad> roads;
    QRandomGenerator random(38);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int index = y * side + x;
            nodes.push_back(
                {index, QStringLiteral("Místo %1").arg(index), 49.0 + y * 0.009, 14.0 + x * 0.014});
            if (x > 0)
                roads.push_back(
                    {index - 1, index, 1.0 + random.bounded(0.5), 50.0 + random.bounded(80), QString()});
            if (y > 0)
                roads.push_back(
                    {index - side, index, 1.0 + random.bounded(0.5), 50.0 + random.bounded(80), QString()});
        }
    TVvoMap map;
    map.Assign(std::move(nodes), std::move(roads));
    const int last = side * side - 1;
    bool found = true;
    const double time = kis::bench::BestOf(5, [&] {
        found = found && map.FindRoute({0, last}, TVvoRouteCriterion::Fastest).Found;
    });
    if (!found)
        qFatal("no route across the net");
    return time;
}

} // namespace

int main(int argc, char* argv[])
{
    kis::bench::PreferOffscreenWindows();
    QApplication app(argc, argv);
    kis::fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("trips-2000.fdb"));
    const QString large = dir.filePath(QStringLiteral("trips-200000.fdb"));
    MakeCompany(small, kis::bench::Size(2000, 1000));
    const double first = FirstScreen(small);
    const double second = kis::bench::AtLargerSize(first, [&] {
        MakeCompany(large, 200000);
        return FirstScreen(large);
    });
    kis::bench::PrintGrowth("trips list", "2 000", first, "200 000", second, 1.5);
    kis::bench::PrintLimit("route across 100 000 places", Route(kis::bench::Size(100000, 2500)), 50, "ms");
    return 0;
}

#include "VehiclesBench.moc"

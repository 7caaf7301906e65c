// The work reports: the list of all work records over a company database made by the project's
// scripts with 5 000 and with 500 000 records, the time until its first screen is painted (the
// larger may take at most 1.5 times the smaller).
#include "BenchSupport.h"

#include "workreports/forms/vpr_grid_Workreports.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/ac_CentreLink.h"
#include "appframe/ac_DBComponents.h"
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/DatabaseBuilder.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"
#include "kis/BuildInfo.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

TacDatabase* BenchDatabase = nullptr;

// The list of work records as the module declares it, on the benchmark's connection.
class TBenchWorkreports : public TVprGridWorkreports
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBenchWorkreports(QObject* owner, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr)
        : TVprGridWorkreports(owner, parameters, internalParameters)
    {
        traSeznam()->SetDefaultDatabase(BenchDatabase);
    }
};

const TacClassRegistrar registrar(TBenchWorkreports::staticMetaObject);

// A company database with ten workers and the records spread over their days, made as a new
// installation makes it.
void MakeCompany(const QString& path, int records)
{
    const kis::fb::UpdateArchive archive(QDir(QStringLiteral(KIS_PROGRAM_DIR)).filePath("UpdateScripts.zip"));
    kis::fb::ConnectionParams params;
    params.Database = path;
    kis::fb::DatabaseBuilder(archive, kis::fb::DatabaseKind::Base).Create(params);
    kis::fb::Attachment database;
    database.Attach(params);
    kis::fb::Transaction fill(database);
    const QStringList statements{
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10) DO BEGIN "
                       "INSERT INTO GLO_OSOBY_VSECHNY (ID, PRIJMENI, JMENO, PRACOVNIK, KMENOVY) VALUES "
                       "(NEXT VALUE FOR G_GLO_OSOBY, 'Pracovník ' || :I, 'Jan', 1, 1); I = I + 1; END END"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
            "SELECT MIN(ID) FROM GLO_OSOBY_VSECHNY WHERE PRACOVNIK = 1 INTO P; "
            "WHILE (I < %1) DO BEGIN "
            "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, CAS_OD, CAS_DO, POCET_HODIN, "
            "POPIS, "
            "ID_ZDROJE, STAV_ZAZNAMU, SCHVALENO) SELECT :P + MOD(:I, 10), ID, "
            "DATEADD(-:I / 40 DAY TO CURRENT_DATE), TIME '07:00', TIME '09:00', 2.0 / 24, 'Práce', 5, 1, 0 "
            "FROM SYS$PERIODS ROWS 1; "
            "I = I + 1; END END")
            .arg(records),
        QStringLiteral("SET STATISTICS INDEX IX_VPR_WORKREPORTS_DATUM")};
    for (const QString& statement : statements) {
        fill.Start();
        database.ExecuteImmediate(fill, statement);
        fill.Commit();
    }
}

// Creation through the class creator until the first rows are painted.
double FirstScreen(const QString& path)
{
    TacDatabase database;
    database.SetDatabaseName(path);
    database.SetParams({QStringLiteral("user_name=SYSDBA")});
    database.Open();
    BenchDatabase = &database;
    return kis::bench::BestOf(5, [] {
        TrpsClassCreator creator;
        creator.SetClassToCreate(&TBenchWorkreports::staticMetaObject);
        auto* form = qobject_cast<TrpsGridForm*>(creator.CreateClass());
        form->resize(1100, 600);
        QPixmap picture = form->grab();
        Q_UNUSED(picture);
        delete form;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    kis::bench::PreferOffscreenWindows();
    QApplication app(argc, argv);
    kis::fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("records-5000.fdb"));
    const QString large = dir.filePath(QStringLiteral("records-500000.fdb"));
    MakeCompany(small, 5000);
    MakeCompany(large, 500000);
    const double first = FirstScreen(small);
    const double second = FirstScreen(large);
    kis::bench::PrintGrowth("work-record list", "5 000", first, "500 000", second, 1.5);
    return 0;
}

#include "WorkreportsBench.moc"

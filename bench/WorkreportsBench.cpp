// The work reports: a worker's monthly form with 40 unit rows against one with a single row, the
// time to open it and save a changed cell (at most 2 times); and the list of all work records over
// a company database made by the project's scripts with 5 000 and with 500 000 records, the time
// until its first screen is painted (the larger may take at most 1.5 times the smaller).
#include "BenchCompany.h"
#include "BenchLists.h"
#include "BenchSupport.h"
#include "BenchTriggers.h"

#include "workreports/forms/vpr_edit_MesicniPracovnik.h"
#include "workreports/forms/vpr_grid_Workreports.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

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

// The records of the administrator's own person "Správce Jan" over his days, each of a unit, in the
// state a new record takes. The rows are the list's, not the checks': only the trigger that gives
// each its key and reference stays on while they are stored.
QStringList RecordStatements(int records)
{
    return {
        QStringLiteral("INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES ('Celé období', "
                       "DATE '1900-01-01', DATE '2100-12-31')"),
        QStringLiteral("UPDATE GLO_OSOBY SET PRACOVNIK = 1, KMENOVY = 1 WHERE USER_NAME = 'SYSDBA'"),
        QStringLiteral("INSERT INTO GLO_UTVARY (KOD, NAZEV, DATUM_ZAHAJENI, ID_TYPU_NAKLADU, STAV_ZAZNAMU) "
                       "VALUES ('VYR', 'Výroba', DATE '2000-01-01', 1, 1)"),
        kis::bench::SwitchTriggers(QStringLiteral("VPR_WORKREPORTS"), false,
                                   {QStringLiteral("VPR_WORKREPORTS_BI")}),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE U INTEGER; BEGIN "
            "SELECT MIN(ID) FROM GLO_OSOBY WHERE USER_NAME = 'SYSDBA' INTO P; "
            "SELECT MIN(ID) FROM GLO_UTVARY INTO U; "
            "WHILE (I < %1) DO BEGIN "
            "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, CAS_OD, CAS_DO, POCET_HODIN, "
            "POPIS, ID_UTVARU, ID_ZDROJE, STAV_ZAZNAMU, SCHVALENO) SELECT :P, ID, "
            "DATEADD(-:I / 40 DAY TO CURRENT_DATE), TIME '07:00', TIME '09:00', "
            "CAST(2 AS DOUBLE PRECISION) / 24, 'Práce', :U, 5, 1, 0 FROM SYS$PERIODS ROWS 1; "
            "I = I + 1; END END")
            .arg(records),
        kis::bench::SwitchTriggers(QStringLiteral("VPR_WORKREPORTS"), true),
        QStringLiteral("SET STATISTICS INDEX IX_VPR_WORKREPORTS_DATUM")};
}

// Creation through the class creator until the first rows are painted, in a company of `records`
// records. The list runs under the centre, as in the program: the states its filter offers come
// from the table's options there, and without them it would ask for new records only.
double FirstScreen(int records)
{
    QString path;
    const kis::bench::BenchCompany company({QStringLiteral("globalni"), QStringLiteral("workreports")},
                                           [&](const QString& base) {
                                               for (const QString& statement : RecordStatements(records))
                                                   kis::bench::RunStatement(base, statement);
                                               path = base;
                                           });
    return kis::bench::ListFirstScreen(path, TBenchWorkreports::staticMetaObject, BenchDatabase,
                                       [](TrpsGridForm& list) {
                                           if (list.Grid()->RecordCount() == 0)
                                               qFatal("the list shows no records");
                                       });
}

// The month's form of the worker "Správce Jan" with a row of hours on every working day for each of
// `units` units (with an item each); its ID.
void FillMonth(const QString& base, int units, QDate first)
{
    const QDate last(first.year(), first.month(), first.daysInMonth());
    for (const QString& statement :
         {QStringLiteral("INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES ('Rok', '%1', '%2')")
              .arg(QDate(first.year(), 1, 1).toString(Qt::ISODate),
                   QDate(first.year(), 12, 31).toString(Qt::ISODate)),
          QStringLiteral("UPDATE GLO_OSOBY SET PRACOVNIK = 1, KMENOVY = 1 WHERE USER_NAME = 'SYSDBA'"),
          QStringLiteral(
              "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE U INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
              "INSERT INTO GLO_UTVARY (KOD, NAZEV, DATUM_ZAHAJENI, ID_TYPU_NAKLADU, STAV_ZAZNAMU) "
              "VALUES ('U' || :I, 'Útvar ' || :I, DATE '2020-01-01', 1, 1) RETURNING ID INTO U; "
              "INSERT INTO GLO_POLOZKY_UTVARU (ID_GLO_UTVARY, KOD, NAZEV, ID_TYPU_NAKLADU, STAV_ZAZNAMU) "
              "VALUES (:U, 'P' || :I, 'Položka ' || :I, 1, 1); I = I + 1; END END")
              .arg(units),
          QStringLiteral(
              "INSERT INTO VPR_VYKAZ_M_P (ID, ID_OBDOBI, DATUM, DATUM_OD, DATUM_DO, STAV_ZAZNAMU, "
              "SCHVALENO, ID_PRACOVNIKA) SELECT NEXT VALUE FOR G_VPR_VYKAZ_M_P, P.ID, '%1', '%1', '%2', 0, "
              "0, O.ID FROM SYS$PERIODS P, GLO_OSOBY O WHERE O.USER_NAME = 'SYSDBA'")
              .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)),
          QStringLiteral(
              "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, ID_UTVARU, "
              "ID_POLOZKY_UTVARU, ID_ZDROJE, STAV_ZAZNAMU, SCHVALENO, ID_VPR_VYKAZ_M_P) "
              "SELECT F.ID_PRACOVNIKA, F.ID_OBDOBI, DATEADD(D.N DAY TO F.DATUM_OD), "
              "CAST(1 AS DOUBLE PRECISION) / 24, I.ID_GLO_UTVARY, I.ID, 5, 0, 0, F.ID FROM VPR_VYKAZ_M_P F "
              "CROSS JOIN GLO_POLOZKY_UTVARU I CROSS JOIN (SELECT 0 AS N FROM RDB$DATABASE UNION ALL "
              "SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM "
              "RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION "
              "ALL SELECT 8 FROM RDB$DATABASE UNION ALL SELECT 9 FROM RDB$DATABASE UNION ALL SELECT 10 FROM "
              "RDB$DATABASE UNION ALL SELECT 11 FROM RDB$DATABASE) D")})
        kis::bench::RunStatement(base, statement);
}

// Opening the month's form of `units` rows and saving an hour more on its first row.
double MonthlyOpenAndSave(int units)
{
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const kis::bench::BenchCompany company({QStringLiteral("globalni"), QStringLiteral("workreports")},
                                           [&](const QString& base) { FillMonth(base, units, first); });
    const auto value = [](const QString& sql) {
        TacTransaction transaction;
        transaction.SetDefaultDatabase(AppCentre->BaseDatabase());
        transaction.StartTransaction();
        TacQuery query;
        query.SetDatabase(AppCentre->BaseDatabase());
        query.SetTransaction(&transaction);
        query.SetSQL(sql);
        query.Open();
        const int id = query.Fields(0).AsInteger();
        query.Close();
        transaction.Commit();
        return id;
    };
    const int form = value(QStringLiteral("SELECT MAX(ID) FROM VPR_VYKAZ_M_P"));
    const int period = value(QStringLiteral("SELECT MAX(ID) FROM SYS$PERIODS"));
    const int book =
        value(QStringLiteral("SELECT COALESCE(MAX(B.ID), -1) FROM SYS$BOOKS B JOIN SYS$BOOKS_TYPES T "
                             "ON T.ID = B.ID_BOOK_TYPE WHERE T.TABLE_NAME = 'VPR_VYKAZ_M_P'"));
    double hours = 1;
    return kis::bench::BestOf(3, [&] {
        auto* editor = kis::bench::CreateWindow<TVprEditMesicniPracovnik>(
            "TVprEditMesicniPracovnik", [&](TVarList& parameters) {
                parameters.PutValue(QLatin1String(csEditMode), static_cast<int>(emOpen));
                parameters.PutValue(QLatin1String(csCallClassName),
                                    QStringLiteral("TVprGridMesicniPracovnik"));
                parameters.PutValue(QLatin1String(csPeriodID), period);
                parameters.PutValue(QLatin1String(csBookID), book);
                parameters.PutValue(QLatin1String(csEditedRecords), form);
            });
        kis::ui::Grid& rows = *editor->WorkGrid();
        if (rows.RecordCount() != units)
            qFatal("the form shows %d rows, not %d", rows.RecordCount(), units);
        hours += 1;
        if (!rows.SetCellValue(0, rows.ColumnOfField(QStringLiteral("D01")), hours) ||
            !editor->DetailDataPost())
            qFatal("the cell was not saved");
        // Closed as the user closes it: the window goes once the events it queued have run.
        const QPointer<QWidget> closed(editor);
        editor->close();
        while (closed)
            QCoreApplication::processEvents();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    kis::bench::PreferOffscreenWindows();
    QApplication app(argc, argv);
    // A message box would wait for a user who is not there: the benchmark ends saying what it asks.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            const auto* label = box->findChild<QLabel*>(QStringLiteral("Message"));
            qFatal("a window asks: %s", qPrintable(label ? label->text() : box->windowTitle()));
        }
    });
    watchdog.start(200);
    kis::fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    const double oneRow = MonthlyOpenAndSave(1);
    const double fortyRows = kis::bench::AtLargerSize(oneRow, [] { return MonthlyOpenAndSave(40); });
    kis::bench::PrintGrowth("monthly form", "1 row", oneRow, "40 rows", fortyRows, 2.0);

    const double first = FirstScreen(kis::bench::Size(5000, 1000));
    const double second = kis::bench::AtLargerSize(first, [] { return FirstScreen(500000); });
    kis::bench::PrintGrowth("work-record list", "5 000", first, "500 000", second, 1.5);
    return 0;
}

#include "WorkreportsBench.moc"

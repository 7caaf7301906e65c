// A list window over a procedure returning 1 000 and 100 000 rows: the time until its first screen
// is painted, and the time from an editor's save of the record focused at 90 % of the list until
// the list shows the saved value, at both sizes; the same save road in the firms' list of a company
// database with 1 000 and 100 000 firms.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "RegisterListBench.h"

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"
#include "data/UpdateSql.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

constexpr int Small = 1000;
const int Large = kis::bench::Size(100000, 3000);

TacDatabase* BenchDatabase = nullptr;
int BenchRows = Small;

// The list a module would declare: its procedure, its parameter, its columns and the statement
// that reads one record again.
class TBenchGridRows : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBenchGridRows(QObject* owner, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr)
        : TrpsGridForm(owner, parameters, internalParameters)
    {
        setWindowTitle(QStringLiteral("Řádky"));
        traSeznam()->SetDefaultDatabase(BenchDatabase);
        spSeznam()->SetStoredProcName(QStringLiteral("P_ROWS"));
        auto* update = new kis::data::UpdateSql(this);
        update->RefreshSQL = QStringLiteral("SELECT NAME, AMOUNT, NOTE FROM T_ROWS WHERE ID = :ID");
        spSeznam()->SetUpdateObject(update);
        Grid()->SetColumns({{QStringLiteral("ID"), QStringLiteral("ID"), 60},
                            {QStringLiteral("NAME"), QStringLiteral("Jméno"), 160},
                            {QStringLiteral("AMOUNT"), QStringLiteral("Částka"), 90},
                            {QStringLiteral("DAY_DATE"), QStringLiteral("Den"), 90},
                            {QStringLiteral("NOTE"), QStringLiteral("Poznámka"), 220}});
    }

    void FilterDataset() override
    {
        TrpsGridForm::FilterDataset();
        if (kis::data::Param* count = FindCurrentDatasetParam(QStringLiteral("ACOUNT")))
            count->SetValue(BenchRows);
    }
};

const TacClassRegistrar registrar(TBenchGridRows::staticMetaObject);

// The editor of one row, as a module would declare it; its saves reach the list of rows.
class TBenchEditRows : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBenchEditRows(QObject* owner, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr)
        : TrpsEditForm(owner, parameters, internalParameters)
    {
        setWindowTitle(QStringLiteral("Řádek"));
        traMain()->SetDefaultDatabase(BenchDatabase);
        qMain()->SetSQL(QStringLiteral("select ID, NAME, AMOUNT, NOTE from T_ROWS"));
        usMain()->InsertSQL = QStringLiteral("insert into T_ROWS (ID, NAME) values (:ID, :NAME)");
        usMain()->ModifySQL = QStringLiteral("update T_ROWS set NAME = :NAME where ID = :OLD_ID");
        usMain()->DeleteSQL = QStringLiteral("delete from T_ROWS where ID = :OLD_ID");
        usMain()->RefreshSQL = QStringLiteral("select ID, NAME, AMOUNT, NOTE from T_ROWS where ID = :ID");
        EditProperties()->TableName = QStringLiteral("T_ROWS");
        EditProperties()->GeneratorName = QStringLiteral("G_ROWS");
        EditProperties()->IdentificationField = QStringLiteral("NAME");
    }
};

const TacClassRegistrar editRegistrar(TBenchEditRows::staticMetaObject);

// Creation through the class creator until the first rows are painted.
double FirstScreen(int rows)
{
    BenchRows = rows;
    return kis::bench::BestOf(5, [] {
        TrpsClassCreator creator;
        creator.SetClassToCreate(&TBenchGridRows::staticMetaObject);
        auto* form = qobject_cast<TrpsGridForm*>(creator.CreateClass());
        form->resize(900, 600);
        QPixmap picture = form->grab();
        Q_UNUSED(picture);
        delete form;
    });
}

// The road of a save: the editor of the record focused at 90 % of the list saves a new name, and
// the list has it on screen once the editor's message has been handled.
double SavedRowShown(int rows)
{
    BenchRows = rows;
    TrpsClassCreator lists;
    lists.SetClassToCreate(&TBenchGridRows::staticMetaObject);
    auto* list = qobject_cast<TrpsGridForm*>(lists.CreateClass());
    list->FetchAllRows();
    const int focused = rows * 9 / 10;
    list->Grid()->SetFocusedSourceRow(focused);
    const int id = list->GetCurrentRecordID();

    TrpsClassCreator editors;
    editors.SetClassToCreate(&TBenchEditRows::staticMetaObject);
    editors.InternalParameters().PutValue(QLatin1String(csEditMode), static_cast<int>(emOpen));
    editors.InternalParameters().PutValue(QLatin1String(csCallClassName), QStringLiteral("TBenchGridRows"));
    editors.InternalParameters().PutValue(QLatin1String(csEditedRecords), id);
    auto* editor = qobject_cast<TrpsEditForm*>(editors.CreateClass());

    const kis::data::DataSet* shown = list->GetCurrentDataSet();
    const int name = shown->FieldByName(QStringLiteral("NAME")).FieldNo();
    int saves = 0;
    const double time = kis::bench::BestOf(20, [&] {
        const QString text = QStringLiteral("Uloženo %1").arg(++saves);
        editor->qMain()->Edit();
        editor->qMain()->FieldByName(QStringLiteral("NAME")).SetValue(text);
        editor->DataPost();
        while (shown->ValueAt(focused, name).AsString() != text)
            QCoreApplication::processEvents();
    });
    delete editor;
    delete list;
    return time;
}

} // namespace

int main(int argc, char* argv[])
{
    kis::bench::PreferOffscreenWindows();
    // The user's runtime and data folders are not the benchmark's.
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TacDatabase database;
    kis::bench::CreateDatabase(
        dir.filePath(QStringLiteral("bench.fdb")),
        {QStringLiteral("CREATE TABLE T_ROWS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
                        "AMOUNT NUMERIC(18,4), DAY_DATE DATE, NOTE VARCHAR(100))"),
         QStringLiteral(
             "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
             "INSERT INTO T_ROWS VALUES (:I, 'Jméno ' || :I, :I * 1.5, DATE '2024-01-01' + MOD(:I, 366), "
             "'Poznámka k řádku ' || :I); I = I + 1; END END")
             .arg(Large),
         QStringLiteral("CREATE SEQUENCE G_ROWS"),
         QStringLiteral("CREATE PROCEDURE P_ROWS (ACOUNT INTEGER) RETURNS (ID INTEGER, NAME VARCHAR(40), "
                        "AMOUNT NUMERIC(18,4), DAY_DATE DATE, NOTE VARCHAR(100)) AS BEGIN "
                        "FOR SELECT ID, NAME, AMOUNT, DAY_DATE, NOTE FROM T_ROWS WHERE ID <= :ACOUNT "
                        "INTO :ID, :NAME, :AMOUNT, :DAY_DATE, :NOTE DO SUSPEND; END")},
        database);
    BenchDatabase = &database;

    const double smallScreen = FirstScreen(Small);
    const double largeScreen = FirstScreen(Large);
    kis::bench::PrintGrowth("list first screen", "1 000 rows", smallScreen, "100 000 rows", largeScreen, 1.5);
    const double smallRow = SavedRowShown(Small);
    const double largeRow = SavedRowShown(Large);
    kis::bench::PrintGrowth("saved row shown", "1 000 rows", smallRow, "100 000 rows", largeRow, 1.5);
    const double smallRegister = kis::bench::RegisterSavedRowShown(Small);
    const double largeRegister =
        kis::bench::AtLargerSize(smallRegister, [] { return kis::bench::RegisterSavedRowShown(Large); });
    kis::bench::PrintGrowth("saved firm shown", "1 000 firms", smallRegister, "100 000 firms", largeRegister,
                            1.5);
    return 0;
}

#include "ListBench.moc"

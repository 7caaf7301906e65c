/*
 * Prepares and takes down the surroundings of the time clock tests: a main window, the demo
 * company database, and a connection and core carrying one worker's login. SetUp builds them in
 * the order they depend on each other, and TearDown releases them the other way round. A test
 * usually adds activities, opens the clock with StartClock, and then compares the grid with what
 * the database holds. The worker's ID read in SetUp goes into the later SQL, so AddActivity and
 * RunningInDatabase need SetUp to have finished.
 */
#include "TimeClockFixture.h"

#include "workreports/forms/vpr_u_stopkydelegates.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QMdiArea>

namespace kis::test {

void TimeClockFixture::SetUp()
{
    main = std::make_unique<QMainWindow>();
    main->setObjectName(QStringLiteral("TfrmMain"));
    main->setCentralWidget(new QMdiArea);
    main->resize(1366, 768);
    main->show();
    GloWindowsFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the database is touched.
    if (HasFatalFailure())
        return;
    Execute(
        QStringLiteral("Demo.fdb"),
        QStringLiteral("UPDATE GLO_OSOBY_VSECHNY SET PRACOVNIK = 1, KMENOVY = 1 WHERE USER_NAME = 'NOVAK'"));
    novak = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY_VSECHNY WHERE USER_NAME = 'NOVAK'"));
    TAppCore::SetUserSettingsFile(QDir(program.path()).filePath(QStringLiteral("TimeClock.conf")));
    connection = std::make_unique<TdmConnection>();
    core = std::make_unique<TAppCore>(*connection, ProgramDir());
    core->SetDataFolder(data.path());
    core->UserName = QStringLiteral("novak");
    core->Password = QStringLiteral("heslo");
    core->DatabaseName = QStringLiteral("Demo");
    core->DatabaseFullName = QStringLiteral("Firma s.r.o. - Demo");
}

void TimeClockFixture::TearDown()
{
    // The window goes first, then the core, then the connection the core was constructed on.
    clock.reset();
    core.reset();
    connection.reset();
    TAppCore::SetUserSettingsFile({});
    GloWindowsFixture::TearDown();
    main.reset();
}

TVprFrmStopky* TimeClockFixture::StartClock(const QDateTime& now)
{
    clock = std::make_unique<TVprFrmStopky>();
    if (now.isValid())
        clock->SetClock(now);
    clock->resize(1000, 480);
    clock->show();
    // The wait also ends when the window is hidden, so a failed start still returns a pointer.
    // Callers check isVisible() before they go on.
    EXPECT_TRUE(WaitFor([&] { return !clock->isVisible() || !clock->Starting(); })) << Errors().toStdString();
    QApplication::setActiveWindow(clock.get());
    QCoreApplication::processEvents();
    return clock.get();
}

int TimeClockFixture::AddActivity(const QString& description, const QDate& day)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY (DATUM_CINNOSTI, POPIS, ID_PRACOVNIKA, STATUS) "
                           "VALUES (DATE '%1', '%2', %3, 0)")
                .arg(day.toString(Qt::ISODate), description)
                .arg(novak));
    return DemoInt(QStringLiteral("SELECT MAX(ID) FROM VPR_STOPKY WHERE POPIS = '%1'").arg(description));
}

QString TimeClockFixture::RunningInDatabase()
{
    return DemoValue(
               QStringLiteral("SELECT LIST(POPIS) FROM VPR_STOPKY WHERE ID_PRACOVNIKA = %1 AND STATUS = 1")
                   .arg(novak))
        .AsString();
}

int TimeClockFixture::RowOf(const kis::data::DataSet& rows, const QString& description)
{
    if (!rows.Active())
        return -1;
    // The column number is looked up once, before the loop, because ValueAt takes a number and not
    // a name.
    const int field = rows.FieldByName(QStringLiteral("POPIS")).FieldNo();
    for (int row = 0; row < rows.RecordCount(); ++row)
        if (rows.ValueAt(row, field).AsString() == description)
            return row;
    return -1;
}

void TimeClockFixture::ClickRow(kis::ui::Grid& grid, int sourceRow)
{
    grid.View()->setFocus();
    grid.SetFocusedSourceRow(sourceRow);
    grid.View()->selectionModel()->select(grid.View()->currentIndex(),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
}

QString TimeClockFixture::ShownText(kis::ui::Grid& grid, int sourceRow, const QString& field)
{
    const int column = grid.ColumnOfField(field);
    const QAbstractItemModel* model = grid.View()->model();
    // View rows need not be in data set order, so each is mapped back with SourceRowOf until it
    // meets the wanted one. An unknown field gives a negative column, skips the loop and returns
    // an empty string.
    for (int row = 0; column >= 0 && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        if (grid.SourceRowOf(index) != sourceRow)
            continue;
        if (const auto* elapsed =
                dynamic_cast<const TVprElapsedDelegate*>(grid.View()->itemDelegateForColumn(column)))
            return elapsed->Text(index);
        return index.data().toString();
    }
    return {};
}

} // namespace kis::test

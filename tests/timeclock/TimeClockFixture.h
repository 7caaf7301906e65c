#pragma once

#include "../modules/globalni/GloWindowsFixture.h"

#include "dm_Connection.h"
#include "u_AppCore.h"
#include "vpr_frm_Stopky.h"

#include <QDateTime>
#include <QMainWindow>

#include <memory>

namespace kis::test {

// The demo company with Novák as a worker, the desktop program's centre on it (for the on-line
// worker window) and a time clock core logged in as Novák on the same embedded database, with its
// stored settings in a file of the test.
class TimeClockFixture : public GloWindowsFixture
{
protected:
    QStringList Modules() const override
    {
        return {QStringLiteral("globalni"), QStringLiteral("workreports")};
    }
    void SetUp() override;
    void TearDown() override;

    // The time clock window after its first showing, on the clock given (invalid: the real one).
    TVprFrmStopky* StartClock(const QDateTime& now = {});
    // An activity of Novák for the day, stopped; its ID.
    int AddActivity(const QString& description, const QDate& day = QDate::currentDate());
    // Novák's running activities' descriptions ("" for none).
    QString RunningInDatabase();
    int DemoInt(const QString& sql) { return DemoValue(sql).AsInt(); }
    // The row of the data set whose POPIS is the text; -1 when there is none.
    static int RowOf(const kis::data::DataSet& rows, const QString& description);
    static void ClickRow(kis::ui::Grid& grid, int sourceRow);
    // The text the grid shows in the row's cell of the field, as its delegate draws it.
    static QString ShownText(kis::ui::Grid& grid, int sourceRow, const QString& field);

    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<TdmConnection> connection;
    std::unique_ptr<TAppCore> core;
    std::unique_ptr<TVprFrmStopky> clock;
    int novak = 0;
};

} // namespace kis::test

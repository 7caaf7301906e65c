/*
 * Builds the grid the tests share: Rows() fills the source table, Columns() declares six columns
 * over its fields, and the constructor joins the two and shows the widget. Columns() also points
 * the state column at the second table, so a number in a row is displayed as that table's text.
 * Tests derive expected sums, counts and dates from the row number i, so a change to Rows() moves
 * the figures they assert.
 */
#pragma once

#include "TableModel.h"

#include "ui/Grid.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A grid over 40 people in four towns, with money, dates, counts and a state looked up in a
// second table, shown offscreen.
class GridFixture : public ::testing::Test
{
protected:
    // Used both as a column of the source table and as a column of the grid, so its order must
    // match Rows() and Columns().
    enum Column
    {
        Town,
        Name,
        Amount,
        Day,
        Count,
        State
    };

    GridFixture()
        : model({"MESTO", "JMENO", "CASTKA", "DATUM", "POCET", "ID_STAV"}, Rows()),
          states({"ID", "NAZEV"}, {{1, "Pořízeno"}, {2, "Zařazeno"}, {3, "Kontrolováno"}})
    {
        grid.SetColumns(Columns());
        grid.SetSourceModel(&model);
        grid.resize(820, 520);
        grid.show();
    }

    std::vector<kis::ui::GridColumn> Columns()
    {
        using kis::ui::GridColumn;
        GridColumn amount("CASTKA", "Částka", 110);
        amount.DisplayFormat = "#,##0.00";
        amount.FooterSummary = kis::ui::SummaryKind::Sum;
        amount.GroupSummary = kis::ui::SummaryKind::Sum;
        GridColumn day("DATUM", "Datum", 90);
        day.DisplayFormat = "d.m.yyyy";
        GridColumn count("POCET", "Počet", 70);
        count.GroupSummary = kis::ui::SummaryKind::Max;
        count.FooterSummary = kis::ui::SummaryKind::Count;
        GridColumn state("ID_STAV", "Stav", 110);
        state.Lookup = {&states, 0, 1};
        return {
            GridColumn("MESTO", "Město", 120), GridColumn("JMENO", "Jméno", 160), amount, day, count, state};
    }

    static std::vector<TableModel::Row> Rows()
    {
        const QStringList towns{"Brno", "Praha", "Čáslav", "Cheb"};
        const QStringList names{"Novák",     "Svoboda", "Dvořák", "Černý",
                                "Procházka", "Kučera",  "Veselý", "Horák"};
        std::vector<TableModel::Row> rows;
        // Row 4, for example, is Brno, Procházka 4, 150.0, 13.1.2026, 4 and state 2.
        for (int i = 0; i < 40; ++i)
            rows.push_back({towns[i % 4], QStringLiteral("%1 %2").arg(names[i % 8]).arg(i), 100.0 + i * 12.5,
                            QDate(2026, 1, 1).addDays(i * 3), qlonglong(i % 7), qlonglong(1 + i % 3)});
        return rows;
    }

    // Static, so that lambdas without a capture can call it.
    static QString Artifact(const QString& name)
    {
        const QString folder = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }

    TableModel model;
    TableModel states;
    // Declared after both tables it reads, so it is destroyed before them.
    kis::ui::Grid grid;
    QTemporaryDir folder;
};

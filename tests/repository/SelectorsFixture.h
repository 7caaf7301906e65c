/*
 * Prepares the database and the two models that the selector tests work on, and reads a combo's
 * list back as texts. Rows are written and committed through the SYSDBA session "other"; the
 * period and book models then load them over a SPRAVCE connection. A test points its controls at
 * periods and books, and writes and commits through other when a change should come from another
 * client.
 */
#pragma once

#include "../appframe/OrgModelsSupport.h"
#include "RepositoryTestSupport.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <optional>

inline QString All()
{
    return CentreMessage(QStringLiteral("messages.captions.all_items"));
}

inline QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The years 2024 (with two half-year segments) and 2025; the books FV (off in 2025), FP (without
// settings for 2025) and a book of another type. The selectors work on
// models of SPRAVCE; "other" writes behind their backs.
class SelectorsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantTestUsers(db);
        y2024 = InsertPeriod(other, QStringLiteral("Rok 2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        y2025 = InsertPeriod(other, QStringLiteral("Rok 2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        h1 = InsertSegment(QStringLiteral("1. pololetí"), QDate(2024, 1, 1));
        h2 = InsertSegment(QStringLiteral("2. pololetí"), QDate(2024, 7, 1));
        const int invoices = InsertType(QStringLiteral("Faktury"));
        const int orders = InsertType(QStringLiteral("Objednávky"));
        fv = InsertBook(invoices, QStringLiteral("FV"));
        fp = InsertBook(invoices, QStringLiteral("FP"));
        InsertBook(orders, QStringLiteral("OBJ"));
        // The update and the delete act on rows that must exist by now, so they follow the inserts
        // of both the periods and the books.
        other.Execute(
            QStringLiteral("UPDATE SYS$BOOKS_DETAILS SET ACTIVE = 0 WHERE ID_BOOK = :B AND ID_PERIOD = :P"),
            {{"B", fv}, {"P", y2025}});
        other.Execute(QStringLiteral("DELETE FROM SYS$BOOKS_DETAILS WHERE ID_BOOK = :B AND ID_PERIOD = :P"),
                      {{"B", fp}, {"P", y2025}});
        other.Commit();
        // Connects only after the commit, so the models see the finished data on their first load.
        admin.emplace(db, QStringLiteral("SPRAVCE"));
        periods.SetTransaction(&admin->transaction);
        periods.SetActive(true);
        books.SetPeriods(&periods);
        books.SetTransaction(&admin->transaction);
        books.SetActive(true);
        invoiceType = invoices;
    }

    int InsertSegment(const QString& name, QDate from)
    {
        // The segment ends six months on, less a day: from 1 July 2024 that is 1 January 2025,
        // then 31 December 2024. It belongs to y2024, which must be set before the call.
        return other
            .Execute(QStringLiteral("INSERT INTO SYS$PERIOD_SEGMENTS (ID_PERIOD, NAME, \"GROUP\", DATE_FROM, "
                                    "DATE_TO) VALUES (:P, :N, 'Pololetí', :F, :T) RETURNING ID"),
                     {{"P", y2024}, {"N", name}, {"F", from}, {"T", from.addMonths(6).addDays(-1)}})["ID"]
            .AsInt();
    }

    int InsertType(const QString& name)
    {
        return other
            .Execute(QStringLiteral("INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME) "
                                    "VALUES (:N, :N, 'sys$states_options') RETURNING ID"),
                     {{"N", name}})["ID"]
            .AsInt();
    }

    // The :: is needed because this method hides the free function of the same name.
    int InsertBook(int type, const QString& code) { return ::InsertBook(other, type, code); }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    kis::test::DbSession other{db, QStringLiteral("SYSDBA"), {}};
    // Destruction runs in reverse order of declaration: books goes before the periods it points
    // to, both before the connection whose transaction they use, and db last.
    std::optional<TestConnection> admin;
    TacPeriods periods;
    TacBooks books;
    int y2024 = 0, y2025 = 0, h1 = 0, h2 = 0, fv = 0, fp = 0, invoiceType = 0;
};

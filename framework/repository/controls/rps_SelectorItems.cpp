/*
 * Translates between combo box rows, record IDs and books, with -1 for no particular record.
 * ItemID turns a row into an ID, from which FilterID makes filter text and ChosenBook finds the
 * book. BookDescription and BookCode accept the null book that may result.
 */
#include "rps_SelectorItems.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Books.h"

namespace rps::selectors {

TacAppCentre* Centre()
{
    // Null when there is no link or the link is of another type.
    return dynamic_cast<TacAppCentre*>(CentreLink());
}

int ItemID(const QComboBox& combo, int index)
{
    // In a list of 3, rows 1 and 2 give their stored ID; rows -1, 0 and 3 give -1.
    return index > 0 && index < combo.count() ? combo.itemData(index).toInt() : -1;
}

void SelectAll(QComboBox& combo)
{
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

QString FilterID(int id)
{
    return id == -1 ? QStringLiteral("Null") : QString::number(id);
}

QString BookDescription(int itemIndex, const TacBook* book)
{
    if (itemIndex == 0)
        return CentreMessage(QStringLiteral("messages.captions.no_selection"));
    return book ? book->Description() : QString();
}

TacBook* ChosenBook(const TacBooks* books, int id)
{
    return books && id != -1 ? books->BookByID(id) : nullptr;
}

QString BookCode(const TacBook* book)
{
    return book ? book->Code() : QString();
}

QString CannotSetBookText(int id)
{
    return CentreMessage(QStringLiteral("messages.errors.cannot_set_combo_to_id"))
        .arg(QStringLiteral("BooksComboBox"))
        .arg(id);
}

bool BookListed(TacBook& book, int bookType, int periodID, bool withoutDetail)
{
    if (bookType != -1 && book.BookTypeID() != bookType)
        return false;
    const std::shared_ptr<TacBookDetail> detail = book.DetailByPeriod(periodID);
    // A detail that exists but is inactive rules the book out even when withoutDetail is true.
    return detail ? detail->Active() : withoutDetail;
}

void ShowError(const std::exception& error, QObject* sender)
{
    acShowDatabaseException(error, {}, sender);
}

void ShowRefreshError(const std::exception& error, QObject* sender)
{
    const QString text = CentreLink() ? CentreMessage(QStringLiteral("messages.errors.cannot_refresh_data"))
                                      : QStringLiteral("cannot_refresh_data");
    acShowDatabaseException(error, text, sender);
}

} // namespace rps::selectors

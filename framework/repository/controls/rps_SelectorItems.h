#pragma once

#include <QComboBox>
#include <QString>

#include <exception>

class QObject;
class TacAppCentre;
class TacBook;
class TacBooks;

// What the period, segment and book selectors share: item 0 is "all" with the ID -1, every other
// item carries the ID of its record.
namespace rps::selectors {

TacAppCentre* Centre();
// The ID an item stands for; -1 for "all" and for no item.
int ItemID(const QComboBox& combo, int index);
// Selects "all", or nothing in an empty list.
void SelectAll(QComboBox& combo);
// The ID as text for filter expressions, "Null" for -1.
QString FilterID(int id);
// The description of a book selector's choice: "(no selection)" for "all", empty for none.
QString BookDescription(int itemIndex, const TacBook* book);
// The chosen book (-1: none) and its code.
TacBook* ChosenBook(const TacBooks* books, int id);
QString BookCode(const TacBook* book);
// The error text of a book that is not listed.
QString CannotSetBookText(int id);
// Whether a book of the type (-1 any) is offered in the period: its detail there decides; a book
// without a detail for the period is offered only when `withoutDetail`.
bool BookListed(TacBook& book, int bookType, int periodID, bool withoutDetail);
void ShowError(const std::exception& error, QObject* sender);
// The failed reload of a lookup's list ("cannot_refresh_data" without a centre).
void ShowRefreshError(const std::exception& error, QObject* sender);

} // namespace rps::selectors

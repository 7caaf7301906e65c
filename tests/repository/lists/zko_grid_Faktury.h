#pragma once

#include "repository/lists/rps_DocGridForm.h"

#include "appframe/ui/ac_Form.h"

#include <vector>

// The test agenda's invoices, numbered in books: windows declared as data.

// Invoices over a procedure that takes the period and the book.
class TZkoGridFaktury : public TrpsDocGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoGridFaktury(QObject* owner, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
};

// The same invoices over a procedure that takes only the period: the list is narrowed by its book
// column.
class TZkoGridFakturyObdobi : public TrpsDocGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoGridFakturyObdobi(QObject* owner, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

// A stand-in editor: records the book and the mode it was opened with and closes at once.
class TZkoEditFaktura : public TacForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoEditFaktura(QObject* owner, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);

    struct Opening
    {
        kis::Variant EditMode, BookID;
    };
    static std::vector<Opening>& Opened();
};

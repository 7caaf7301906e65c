#pragma once

#include "repository/lists/rps_GridForm.h"

#include <vector>

// The test agenda's list windows: everything they need is declared data (the procedure, the
// columns and the list properties).

// Documents with periods, record states and confirmation, over a selectable procedure.
class TZkoGridDoklady : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoGridDoklady(QObject* owner, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
};

// Kinds of documents, over the in-memory copy of a cached table.
class TZkoGridDruhy : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoGridDruhy(QObject* owner, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};

// A stand-in editor: records how it was asked to open and closes at once.
class TZkoEditDoklad : public TacForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoEditDoklad(QObject* owner, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);

    struct Opening
    {
        kis::Variant EditMode, EditedRecords, PeriodID, CallClassName;
    };
    // How every editor opened so far was asked to open.
    static std::vector<Opening>& Opened();
};

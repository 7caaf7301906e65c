#pragma once

#include "repository/lists/rps_GridForm.h"

struct TGloCodeList;

// The operators of the exchanges' outside lines.
class TTelGridProvozovatele : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridProvozovatele(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);

    // The register as the list and its editor share it.
    static const TGloCodeList& Register();
};

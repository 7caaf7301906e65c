/*
 * Declares a grid form that adds only an invokable constructor, so Qt's meta-object system can
 * create it.
 */
#pragma once

#include "repository/lists/rps_GridForm.h"

// Kinds of addresses (permanent, contact, invoicing, ...).
class TGloGridTypyAdres : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridTypyAdres(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};

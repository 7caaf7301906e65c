#pragma once

#include "appframe/ui/ac_Form.h"

// The forms of the test module "pokus". The class creator makes a form from its registered class
// through the invokable constructor (owner, parameters, internal parameters).
class TPokGridZaznamy : public TacForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPokGridZaznamy(QObject* owner, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr)
        : TacForm(owner, parameters, internalParameters)
    {}
};

class TPokEditZakazane : public TacForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPokEditZakazane(QObject* owner, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr)
        : TacForm(owner, parameters, internalParameters)
    {}
};

class TPokEditStrankami : public TacForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPokEditStrankami(QObject* owner, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr)
        : TacForm(owner, parameters, internalParameters)
    {}
};

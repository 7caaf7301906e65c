/*
 * Gives each trade list, and the two editors that need no code of their own, a distinct class, so
 * that it can be named by a string and made through Qt's meta-object system. Lookups in the order
 * description use such strings, for example TObvGridUzivatele, so renaming a class means changing
 * them too.
 */
#pragma once

#include "agenda/agd_EditForm.h"
#include "agenda/agd_GridForm.h"

// The trade registers: goods, delivery methods, payment forms, customers and orders.

class TObvGridZbozi : public TAgdGridForm
{
    Q_OBJECT
public:
    // Q_INVOKABLE is what lets QMetaObject::newInstance() reach the constructor; the default
    // arguments let it be called with fewer than three.
    Q_INVOKABLE explicit TObvGridZbozi(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};

class TObvEditZbozi : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvEditZbozi(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};

class TObvGridZpusobyDodani : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvGridZpusobyDodani(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

class TObvEditZpusobyDodani : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvEditZpusobyDodani(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

// Has no editor beside it, as its description names no edit class.
class TObvGridFormyUhrady : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvGridFormyUhrady(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
};

class TObvGridUzivatele : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvGridUzivatele(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};

// The editor for this list is TObvEditObjednavky, declared in its own header because it also
// handles the ordered goods.
class TObvGridObjednavky : public TAgdDocGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvGridObjednavky(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
};

/*
 * Declares a grid and an editor for each rental register, as thin classes over the generic forms.
 * They add no members beyond a constructor; separate classes exist so that each has its own
 * meta-object, through which the registrar can offer it by name.
 */
#pragma once

#include "agenda/agd_EditForm.h"
#include "agenda/agd_GridForm.h"

// The rental registers: outlets, item groups and kinds of income.

class TPujGridPujcovny : public TAgdGridForm
{
    Q_OBJECT
public:
    // Q_INVOKABLE makes the constructor reachable through the meta-object, so the form can be
    // created without naming its type in code. The argument types must stay the same for such a
    // call to find it.
    Q_INVOKABLE explicit TPujGridPujcovny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
};

// The class name also stands as text in the register's description, so the two must be renamed
// together.
class TPujEditPujcovny : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPujEditPujcovny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
};

class TPujGridSkupinyPredmetu : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPujGridSkupinyPredmetu(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

// Named as text in the description built by SkupinyPredmetu.
class TPujEditSkupinyPredmetu : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPujEditSkupinyPredmetu(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

class TPujGridDruhyPrijmuDoPujcoven : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPujGridDruhyPrijmuDoPujcoven(QObject* owner = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);
};

// Named as text in the description built by DruhyPrijmu, with the longer ending that the function
// lacks.
class TPujEditDruhyPrijmuDoPujcoven : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPujEditDruhyPrijmuDoPujcoven(QObject* owner = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);
};

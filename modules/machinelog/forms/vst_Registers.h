/*
 * Declares the grid and edit forms of the machine logbook's registers, thin classes that differ
 * mainly in the description their constructors pass to the base. Register descriptions refer to
 * the forms by class name, for instance as the editor of a tab or the grid behind a lookup, so a
 * class must keep the name spelled there. The invokable constructors can be called through Qt's
 * meta-object system, which matches arguments by type; their signatures should therefore stay
 * alike.
 */
#pragma once

#include "agenda/agd_EditForm.h"
#include "agenda/agd_GridForm.h"

// The machine logbook: machines, downtime codes, rates and the machines' work.

class TVstGridStroje : public TAgdGridForm
{
    Q_OBJECT
public:
    // All three arguments have defaults, so a form can also be made without an owner or
    // parameters.
    Q_INVOKABLE explicit TVstGridStroje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
};

// A machine with its operators, responsible persons, rates and membership. Checking the continuity
// of motor hours needs them recorded.
class TVstEditStroje : public TAgdMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditStroje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
};

// Also named as the selection grid of both downtime code lookups in a logbook entry.
class TVstGridKodyProstoju : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstGridKodyProstoju(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

// A plain editor of a code and its description, without tabs.
class TVstEditKodyProstoju : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditKodyProstoju(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

class TVstGridSazby : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstGridSazby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};

// Called from the machine editor, it has its machine locked; called from the grid of rates, the
// machine can be chosen.
class TVstEditSazby : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditSazby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};

// Lists the logbook entries, whose editor is TVstEditMachinelog.
class TVstGridMachinelog : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstGridMachinelog(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
};

class TVstGridPrislusnostStroju : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstGridPrislusnostStroju(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
};

// Edits one membership: unit, item of the unit, machine and starting date. It is also the editor
// of the membership tab of a machine.
class TVstEditPrislusnostStroju : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditPrislusnostStroju(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
};

// Edits one operator of a machine for a span of time, opened from the operators tab of
// TVstEditStroje.
class TVstEditObsluhaStroje : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditObsluhaStroje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

// The counterpart of TVstEditObsluhaStroje for responsible persons, with the same fields but its
// own procedures.
class TVstEditOdpovedneOsobyStroje : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditOdpovedneOsobyStroje(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);
};

// Lists the report forms, sorted by date and document number.
class TVstGridFormulare : public TAgdDocGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstGridFormulare(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};

// A machine report form: the entries of one machine for a date range, numbered in a book.
class TVstEditFormulare : public TAgdMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditFormulare(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};

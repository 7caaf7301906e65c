/*
 * Declares the grid and edit forms of the vehicle registers as thin subclasses of the agenda
 * forms. They add no fields or overrides; what each contributes is a type with its own Qt
 * meta-object and a constructor that picks the register. The constructors share one signature and
 * are invokable, so code that holds only a QMetaObject can create a form through newInstance. The
 * base class decides the kind of form: plain grid, document grid, plain edit or MD edit.
 */
#pragma once

#include "agenda/agd_EditForm.h"
#include "agenda/agd_GridForm.h"

// The vehicle registers and the trips list.

class TVvoGridVozidla : public TAgdGridForm
{
    Q_OBJECT
public:
    // Q_INVOKABLE records the constructor in the meta-object; without it QMetaObject::newInstance
    // would find no match and return null. Because of the default arguments moc also registers the
    // shorter signatures, so it can be invoked with zero to three arguments.
    Q_INVOKABLE explicit TVvoGridVozidla(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
};

// Derives from TAgdMDEditForm rather than TAgdEditForm, which sets it apart from most edit forms
// here; the constructor's initializer has to name the same base.
class TVvoEditVozidla : public TAgdMDEditForm
{
    Q_OBJECT
public:
    // Since the later arguments have defaults, a single QObject pointer is enough to call this;
    // explicit stops such a pointer from being converted to a form silently.
    Q_INVOKABLE explicit TVvoEditVozidla(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
};

// Q_OBJECT is needed although the class adds no signals or slots. Without it the meta-object and
// className() would be those of the base, and the invokable constructor would not be registered.
class TVvoGridPhm : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridPhm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                     const TVarList* internalParameters = nullptr);
};

class TVvoEditPhm : public TAgdEditForm
{
    Q_OBJECT
public:
    // Dynamic creation matches arguments by type at run time, so changing a parameter type here
    // can break newInstance callers without a compile error.
    Q_INVOKABLE explicit TVvoEditPhm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                     const TVarList* internalParameters = nullptr);
};

class TVvoGridRidici : public TAgdGridForm
{
    Q_OBJECT
public:
    // The default values belong to this declaration alone; repeating them in the constructor's
    // definition would not compile.
    Q_INVOKABLE explicit TVvoGridRidici(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
};

class TVvoEditRidici : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditRidici(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
};

// This register has an edit form in this group but no grid, so there is no sibling class to keep
// in step with it.
class TVvoEditAktivityVozidel : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditAktivityVozidel(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

class TVvoGridPlatebniKarty : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridPlatebniKarty(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

// Grid and edit form do not refer to each other in these declarations; what ties them together is
// the PlatebniKarty() description that both constructors pass on.
class TVvoEditPlatebniKarty : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditPlatebniKarty(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

class TVvoGridDruhyDuvoduJizd : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridDruhyDuvoduJizd(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

// A new register form follows this same pattern: Q_OBJECT, a public invokable constructor with
// these three defaulted arguments, and a definition that passes the description to the base.
class TVvoEditDruhyDuvoduJizd : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditDruhyDuvoduJizd(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

class TVvoGridKartyVozidla : public TAgdGridForm
{
    Q_OBJECT
public:
    // The constructor has to stay public, because moc records only public constructors for
    // newInstance.
    Q_INVOKABLE explicit TVvoGridKartyVozidla(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

class TVvoEditKartyVozidla : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditKartyVozidla(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

class TVvoGridOdpovedneOsobyVozidla : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridOdpovedneOsobyVozidla(QObject* owner = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);
};

// Note the TVVo prefix: className() returns the name exactly as spelled here, so a lookup by
// string has to use this letter case, not the TVvo of the grid.
class TVVoEditOdpovedneOsobyVozidla : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVVoEditOdpovedneOsobyVozidla(QObject* owner = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);
};

// The trips list: a grid without an edit class of its own in this group.
class TVvoGridKnihyJizd : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridKnihyJizd(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};

class TVvoGridSazbyVozidel : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridSazbyVozidel(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

// Bound to the same SazbyVozidel() description as its grid, so a field changed there concerns both
// classes.
class TVvoEditSazbyVozidel : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditSazbyVozidel(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

class TVvoGridPrislusnostVozidel : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridPrislusnostVozidel(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);
};

class TVvoEditPrislusnostVozidel : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditPrislusnostVozidel(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);
};

// Distinct from TVvoGridRidici: this one is bound to RidiciVozidla(), that one to Ridici().
class TVvoGridRidiciVozidla : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridRidiciVozidla(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

class TVvoEditRidiciVozidla : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditRidiciVozidla(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

// The one grid here that derives directly from TAgdDocGridForm; its edit counterpart is likewise
// not a plain TAgdEditForm but a TAgdMDEditForm.
class TVvoGridFormulare : public TAgdDocGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridFormulare(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};

// A logbook form: the trips of one vehicle for a date range, numbered in a book.
class TVvoEditFormulare : public TAgdMDEditForm
{
    Q_OBJECT
public:
    // Nothing about the vehicle, the date range or the numbering is handled in this class; the
    // constructor only supplies the Formulare() description, and the rest is up to the base.
    Q_INVOKABLE explicit TVvoEditFormulare(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};

// Grid only: this group declares no edit form for TerminyKontroly().
class TVvoGridTerminyKontroly : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridTerminyKontroly(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

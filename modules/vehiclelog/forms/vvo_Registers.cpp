/*
 * Binds the form classes to the registers they work on. Every constructor does the same: it calls
 * one VvoRegisters accessor and passes the description, together with the owner and both parameter
 * lists, to its base form. The bodies are empty, so what a form shows and does comes from the base
 * class and the description. Where a register has both a grid and an edit form, both call the same
 * accessor, and a change to that description reaches both.
 */
#include "vvo_Registers.h"

#include "vvo_RegisterDescriptions.h"

// The accessor is called while the base is being built, before this class's own part exists, so
// the description has to be obtainable without help from the form.
TVvoGridVozidla::TVvoGridVozidla(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::Vozidla(), owner, parameters, internalParameters)
{}

// Passes the same description as the grid above, but to TAgdMDEditForm, so the Vozidla()
// description has to suit both base classes.
TVvoEditVozidla::TVvoEditVozidla(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TAgdMDEditForm(VvoRegisters::Vozidla(), owner, parameters, internalParameters)
{}

// Null pointers, the defaults of all three arguments, go on to the base as they are; nothing here
// checks or replaces them.
TVvoGridPhm::TVvoGridPhm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::Phm(), owner, parameters, internalParameters)
{}

// The initializer must name the direct base given in the class declaration, so moving the form to
// another base means changing both places.
TVvoEditPhm::TVvoEditPhm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::Phm(), owner, parameters, internalParameters)
{}

// Ridici() and RidiciVozidla() are separate accessors with the same return type, so mixing them up
// would compile and only show as a form on the wrong register.
TVvoGridRidici::TVvoGridRidici(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::Ridici(), owner, parameters, internalParameters)
{}

TVvoEditRidici::TVvoEditRidici(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::Ridici(), owner, parameters, internalParameters)
{}

// Among the forms defined here, this edit form alone uses AktivityVozidel(), so a change to that
// description touches no grid in this group.
TVvoEditAktivityVozidel::TVvoEditAktivityVozidel(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::AktivityVozidel(), owner, parameters, internalParameters)
{}

// Both parameter lists have the same type, so swapping them in the call would compile; keep the
// order owner, parameters, internalParameters.
TVvoGridPlatebniKarty::TVvoGridPlatebniKarty(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::PlatebniKarty(), owner, parameters, internalParameters)
{}

TVvoEditPlatebniKarty::TVvoEditPlatebniKarty(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::PlatebniKarty(), owner, parameters, internalParameters)
{}

// Shares DruhyDuvoduJizd() with the edit form that follows; keep the two on one accessor so that
// the list and the editor describe the same records.
TVvoGridDruhyDuvoduJizd::TVvoGridDruhyDuvoduJizd(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::DruhyDuvoduJizd(), owner, parameters, internalParameters)
{}

TVvoEditDruhyDuvoduJizd::TVvoEditDruhyDuvoduJizd(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::DruhyDuvoduJizd(), owner, parameters, internalParameters)
{}

TVvoGridKartyVozidla::TVvoGridKartyVozidla(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::KartyVozidla(), owner, parameters, internalParameters)
{}

TVvoEditKartyVozidla::TVvoEditKartyVozidla(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::KartyVozidla(), owner, parameters, internalParameters)
{}

TVvoGridOdpovedneOsobyVozidla::TVvoGridOdpovedneOsobyVozidla(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::OdpovedneOsobyVozidla(), owner, parameters, internalParameters)
{}

// The class name starts with TVVo, unlike its grid's TVvo. C++ names are case sensitive, so the
// definition has to repeat the declared spelling exactly.
TVVoEditOdpovedneOsobyVozidla::TVVoEditOdpovedneOsobyVozidla(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::OdpovedneOsobyVozidla(), owner, parameters, internalParameters)
{}

// KnihyJizd() is bound to a grid only, so its description is used here without a matching edit
// class.
TVvoGridKnihyJizd::TVvoGridKnihyJizd(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::KnihyJizd(), owner, parameters, internalParameters)
{}

TVvoGridSazbyVozidel::TVvoGridSazbyVozidel(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::SazbyVozidel(), owner, parameters, internalParameters)
{}

TVvoEditSazbyVozidel::TVvoEditSazbyVozidel(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::SazbyVozidel(), owner, parameters, internalParameters)
{}

TVvoGridPrislusnostVozidel::TVvoGridPrislusnostVozidel(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::PrislusnostVozidel(), owner, parameters, internalParameters)
{}

TVvoEditPrislusnostVozidel::TVvoEditPrislusnostVozidel(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::PrislusnostVozidel(), owner, parameters, internalParameters)
{}

TVvoGridRidiciVozidla::TVvoGridRidiciVozidla(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::RidiciVozidla(), owner, parameters, internalParameters)
{}

TVvoEditRidiciVozidla::TVvoEditRidiciVozidla(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::RidiciVozidla(), owner, parameters, internalParameters)
{}

// Hands the description to TAgdDocGridForm, where the other grids here use TAgdGridForm, so
// Formulare() has to meet what that base expects.
TVvoGridFormulare::TVvoGridFormulare(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TAgdDocGridForm(VvoRegisters::Formulare(), owner, parameters, internalParameters)
{}

// Like TVvoEditVozidla, this form builds on TAgdMDEditForm, while the remaining edit forms use
// TAgdEditForm.
TVvoEditFormulare::TVvoEditFormulare(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TAgdMDEditForm(VvoRegisters::Formulare(), owner, parameters, internalParameters)
{}

TVvoGridTerminyKontroly::TVvoGridTerminyKontroly(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::TerminyKontroly(), owner, parameters, internalParameters)
{}

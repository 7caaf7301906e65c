/*
 * Binds each form class to its register description by handing the description to a common base
 * form, which receives the owner and both parameter lists unchanged. A grid and an editor of the
 * same register pass the same object, so they agree on fields and procedures. Only the machine
 * editor adds behaviour of its own, a rule between two check boxes that is hooked up whenever the
 * record is opened.
 */
#include "vst_Registers.h"

#include "vst_RegisterDescriptions.h"

#include "agenda/agd_u_rules.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

TVstGridStroje::TVstGridStroje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::Stroje(), owner, parameters, internalParameters)
{}

// Uses the master-detail base because the machines' description has tabs with rows of their own.
TVstEditStroje::TVstEditStroje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdMDEditForm(VstRegisters::Stroje(), owner, parameters, internalParameters)
{
    // The fields are made anew each time the record is read.
    qMain()->AfterOpen = [this, before = qMain()->AfterOpen](kis::data::DataSet& dataSet) {
        // The capture took the earlier handler before the assignment replaced it. Calling it first
        // keeps whatever the base form had set up on opening.
        if (before)
            before(dataSet);
        // Looked up on each opening, since a handler set on an earlier field object would be lost
        // with it.
        kis::data::Field* continuity = dataSet.FindField(QStringLiteral("KONTROLA_NAVAZNOSTI"));
        if (!continuity)
            return;
        // Ticking the continuity check while the record is being edited also ticks the recording
        // of motor hours. Null is tested before AsInt, and the editing test keeps value changes
        // outside an edit from writing to the record. It works one way: clearing the continuity
        // check leaves EVIDOVAT_MOTOHODINY as it is.
        continuity->OnChange = [this](kis::data::Field& field) {
            if (AgdEditing(*this) && !field.Value().IsEmptyOrNull() && field.Value().AsInt() == 1)
                qMain()->FieldByName(QStringLiteral("EVIDOVAT_MOTOHODINY")).SetValue(1);
        };
    };
}

TVstGridKodyProstoju::TVstGridKodyProstoju(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::KodyProstoju(), owner, parameters, internalParameters)
{}

TVstEditKodyProstoju::TVstEditKodyProstoju(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::KodyProstoju(), owner, parameters, internalParameters)
{}

TVstGridSazby::TVstGridSazby(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::Sazby(), owner, parameters, internalParameters)
{}

// Serves both the register of rates and the rates tab of the machine editor.
TVstEditSazby::TVstEditSazby(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::Sazby(), owner, parameters, internalParameters)
{}

TVstGridMachinelog::TVstGridMachinelog(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::Machinelog(), owner, parameters, internalParameters)
{}

TVstGridPrislusnostStroju::TVstGridPrislusnostStroju(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::PrislusnostStroju(), owner, parameters, internalParameters)
{}

TVstEditPrislusnostStroju::TVstEditPrislusnostStroju(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::PrislusnostStroju(), owner, parameters, internalParameters)
{}

TVstEditObsluhaStroje::TVstEditObsluhaStroje(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::ObsluhaStroje(), owner, parameters, internalParameters)
{}

TVstEditOdpovedneOsobyStroje::TVstEditOdpovedneOsobyStroje(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::OdpovedneOsobyStroje(), owner, parameters, internalParameters)
{}

// The report forms use the document grid base, unlike the other grids here.
TVstGridFormulare::TVstGridFormulare(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TAgdDocGridForm(VstRegisters::Formulare(), owner, parameters, internalParameters)
{}

// The detail rows are the logbook entries of the form, which the description opens in
// TVstEditMachinelog.
TVstEditFormulare::TVstEditFormulare(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TAgdMDEditForm(VstRegisters::Formulare(), owner, parameters, internalParameters)
{}

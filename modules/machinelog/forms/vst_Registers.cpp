#include "vst_Registers.h"

#include "vst_RegisterDescriptions.h"

TVstGridStroje::TVstGridStroje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::Stroje(), owner, parameters, internalParameters)
{}

TVstEditStroje::TVstEditStroje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::Stroje(), owner, parameters, internalParameters)
{}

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

TVstEditSazby::TVstEditSazby(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::Sazby(), owner, parameters, internalParameters)
{}

TVstGridMachinelog::TVstGridMachinelog(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::Machinelog(), owner, parameters, internalParameters)
{}

TVstEditMachinelog::TVstEditMachinelog(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::Machinelog(), owner, parameters, internalParameters)
{}

TVstGridPrislusnostStroju::TVstGridPrislusnostStroju(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TAgdGridForm(VstRegisters::PrislusnostStroju(), owner, parameters, internalParameters)
{}

TVstEditPrislusnostStroju::TVstEditPrislusnostStroju(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::PrislusnostStroju(), owner, parameters, internalParameters)
{}

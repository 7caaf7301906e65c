#pragma once

#include "tel_u_actsforothers.h"

#include "globalni/forms/glo_u_detail.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/editors/rps_MDEditForm.h"

class TGloLookupList;

// A payer of calls: a subject of the shared registers, with the subjects whose calls he pays and
// from when to when. A changed assignment tells the payer list to count them again.
class TTelEditPlatciOsoby : public TTelActingForOthersForm<TrpsMDEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditPlatciOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);

private:
    TGloLookupList* m_subjects;
    TGloDetailParts m_paidSubjects;
};

// A subject (through his billing parameters) whose calls a payer pays from one day to another.
class TTelEditVolajiciKPlatcum : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditVolajiciKPlatcum(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);

private:
    TGloLookupList* m_callers;
};

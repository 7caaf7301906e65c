#pragma once

#include "tel_u_actsforothers.h"

#include "globalni/forms/glo_u_detail.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/editors/rps_MDEditForm.h"

#include <memory>

class QDoubleSpinBox;
class QLineEdit;
class TGloLookupList;

namespace kis::ui {
class DateEdit;
class LookupCombo;
} // namespace kis::ui

// The billing parameters of a subject: the templates assigned to him from day to day and the
// numbers excepted from them. A changed assignment tells the list to read its rows again, so that
// it shows the template valid now.
class TTelEditParametryVyuctovaniHovoru : public TTelActingForOthersForm<TrpsMDEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditParametryVyuctovaniHovoru(QObject* owner = nullptr,
                                                           const TVarList* parameters = nullptr,
                                                           const TVarList* internalParameters = nullptr);
    ~TTelEditParametryVyuctovaniHovoru() override;

    kis::ui::LookupCombo* lcSubjekt() const { return m_subjekt; }

private:
    kis::ui::LookupCombo* m_subjekt;
    TGloLookupList* m_subjects;
    TGloDetailParts m_templates;
    TGloDetailParts m_exceptions;
};

// A template assigned to a subject from one day to another, with a limit and a bonus.
class TTelEditSablonakVolajicimu : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditSablonakVolajicimu(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);

private:
    TGloLookupList* m_templates;
};

// A number of the subject paid otherwise than his templates say, from one day to another.
class TTelEditVyjimkaKSubjektu : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditVyjimkaKSubjektu(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);

private:
    TGloLookupList* m_numbers;
    TGloLookupList* m_paymentTypes;
};

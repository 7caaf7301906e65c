#pragma once

#include "repository/editors/rps_MDEditForm.h"

#include "glo_u_detail.h"

#include <memory>

namespace Ui {
class TGloEditCustomTelefony;
class TGloEditCustomPrirazeniTelefonSubjekt;
} // namespace Ui

class TGloLookupList;
class TGloPhoneAssignmentLists;

// A phone number of the company (country and number, never changed once stored) with the subjects
// it is assigned to. A new number is of the own country unless the caller gives one.
class TGloEditCustomTelefony : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditCustomTelefony(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
    ~TGloEditCustomTelefony() override;

    Ui::TGloEditCustomTelefony& Form() const { return *m_ui; }
    Ui::TGloEditCustomPrirazeniTelefonSubjekt& SubjectsPanel() const { return *m_subjectsPanel; }
    const TGloDetailParts& Subjects() const { return m_subjects; }
    TGloPhoneAssignmentLists& Lists() const { return *m_lists; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    void DoMainDataSourceStateChange() override;

private:
    void AfterInit();
    void PresetFromCaller();

    std::unique_ptr<Ui::TGloEditCustomTelefony> m_ui;
    std::unique_ptr<Ui::TGloEditCustomPrirazeniTelefonSubjekt> m_subjectsPanel;
    TGloDetailParts m_subjects;
    TGloLookupList* m_countries = nullptr;
    TGloPhoneAssignmentLists* m_lists = nullptr;
};

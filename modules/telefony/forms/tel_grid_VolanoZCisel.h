#pragma once

#include "repository/lists/rps_ExtGridForm.h"

#include <vector>

namespace kis::ui {
class DateEdit;
}

// The numbers that called in a period, with their count of calls and the subject each was
// assigned to at a chosen date; numbers missing from the firm's phone register are added to it
// from here, registered ones edited.
class TTelGridVolanoZCisel : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridVolanoZCisel(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);

    kis::ui::DateEdit* dedDatumK() const { return m_datumK; }
    kis::ui::DateEdit* dedDatumOd() const { return m_datumOd; }
    kis::ui::DateEdit* dedDatumDo() const { return m_datumDo; }

    void FilterDataset() override;
    bool OnNewRecordUpdate() override { return false; }
    bool OnOpenRecordUpdate() override { return false; }
    bool OnEditRecordUpdate() override { return false; }
    bool OnDeleteRecordUpdate() override { return false; }

    // Adds the focused unregistered number to the firm's register; edits the selected registered ones.
    void NewTelRecord();
    void EditTelRecord();

    QAction *actNewTelRecord, *actEditTelRecord;

protected:
    void AfterBuildUserInterface() override;
    void BuildMenu() override;
    void BuildToolbars() override;

private:
    void UpdateFunctionActions();
    // The register keys of the selected rows that have one.
    QStringList SelectedRegisterKeys() const;
    kis::Variant FocusedValue(const QString& field) const;
    void ShowPhoneEditor(int mode, const kis::Variant& records, const kis::Variant& country,
                         const kis::Variant& number);

    kis::ui::DateEdit* m_datumK = nullptr;
    kis::ui::DateEdit* m_datumOd = nullptr;
    kis::ui::DateEdit* m_datumDo = nullptr;
    std::vector<QAction*> m_functions;
    std::vector<QAction*> m_reports;
    bool m_canEditPhones = false;
    bool m_initialising = true;
};

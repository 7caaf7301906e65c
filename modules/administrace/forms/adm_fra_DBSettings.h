#pragma once

#include "repository/admin/rps_AdminFrame.h"

#include <memory>

class QTableWidgetItem;
class TacDBSettings;
class TacTransaction;

namespace Ui {
class TAdmFraDBSettings;
}

// The settings of the agenda modules in the company database: how each module uses units and
// their items, how the balance groups its data and whether records are activated only once
// confirmed. A value chosen is written at once; the module's units setting follows it in the
// running program.
class TAdmFraDBSettings : public TrpsAdminFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmFraDBSettings(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
    ~TAdmFraDBSettings() override;

    // Writes the value of a module's setting (a column of the grid); false when refused (shown).
    bool WriteModuleSetting(int row, int column, int value);
    // The record-state options are kept in the frame's transaction until it closes.
    void CommitStates();

protected:
    void AdminObjectChanged() override;

private:
    void FillModules();
    void FillStates();
    void WriteStateOption(QTableWidgetItem* item);

    std::unique_ptr<Ui::TAdmFraDBSettings> m_ui;
    TacTransaction* m_transaction;
    TacTransaction* m_traStates;
    TacDBSettings* m_settings;
    bool m_filling = false;
};

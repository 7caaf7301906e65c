#pragma once

#include "repository/forms/rps_ConfigForm.h"

#include <memory>

namespace Ui {
class TVprConfigOnLinePracovnik;
}

// "Nastavení OnLine výkazu práce": how the on-line worker window closes with an activity running,
// how it rounds the times it moves into semi-finished records and work records, the shortest slice
// it moves, and whether it aligns its columns. Kept in the user's settings of the window.
class TVprConfigOnLinePracovnik : public TrpsConfigForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprConfigOnLinePracovnik(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
    ~TVprConfigOnLinePracovnik() override;

    Ui::TVprConfigOnLinePracovnik& Form() const { return *m_ui; }

protected:
    void LoadConfiguration() override;
    void SaveConfiguration() override;

private:
    void AutoAskChanged();
    void IntervalRequiredChanged();
    void ShowPage(QWidget* page);

    std::unique_ptr<Ui::TVprConfigOnLinePracovnik> m_ui;
};

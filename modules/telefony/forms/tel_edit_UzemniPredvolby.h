#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TTelEditUzemniPredvolby;
}

class TGloLookupList;

// One area code of a country: its digits, the area's name and how many digits of a number it takes.
class TTelEditUzemniPredvolby : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditUzemniPredvolby(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
    ~TTelEditUzemniPredvolby() override;

    Ui::TTelEditUzemniPredvolby& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TTelEditUzemniPredvolby> m_ui;
    TGloLookupList* m_countries;
};

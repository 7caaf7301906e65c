#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditKontaktyOsoby;
}

class TGloContactLists;

// One assignment of a person to a firm, from the firm editor (the firm is given, only "Osoba:" is
// shown), from the person editor (only "Kontakt:") or on its own (both).
class TGloEditKontaktyOsoby : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditKontaktyOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TGloEditKontaktyOsoby() override;

    Ui::TGloEditKontaktyOsoby& Form() const { return *m_ui; }

private:
    void AfterInit();

    std::unique_ptr<Ui::TGloEditKontaktyOsoby> m_ui;
    TGloContactLists* m_lists = nullptr;
};

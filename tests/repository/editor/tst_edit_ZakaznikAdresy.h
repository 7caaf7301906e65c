#pragma once

#include "repository/editors/rps_MDEditForm.h"

#include <memory>

namespace Ui {
class TTstEditZakaznikAdresy;
}

class TacDatabase;

// A master-detail editor as the agendas declare one: the customer on tsMain, its addresses on
// tsDetail edited in place, its contacts on tsKontakty each in a detail editor of its own.
class TTstEditZakaznikAdresy : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTstEditZakaznikAdresy(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
    ~TTstEditZakaznikAdresy() override;

    Ui::TTstEditZakaznikAdresy& Form() const { return *m_ui; }
    QWidget* tsKontakty() const { return m_tsKontakty; }
    TacQuery* qKontakty() const { return m_qKontakty; }
    TrpsDetailProperties* dpKontakty() const { return m_dpKontakty; }

    // The next editor created works on this connection instead of the centre's (a second user).
    static inline QPointer<TacDatabase> NextDatabase;

protected:
    void AfterBuildUserInterface() override;

private:
    std::unique_ptr<Ui::TTstEditZakaznikAdresy> m_ui;
    QWidget* m_tsKontakty = nullptr;
    TacQuery* m_qKontakty = nullptr;
    TrpsDetailProperties* m_dpKontakty = nullptr;
};

#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TTstEditZakaznik;
}

class TacDatabase;

// A module editor as the agendas declare one: its select, its update statements, its table and
// generator, and its controls on tsMain from the form data, each naming its field.
class TTstEditZakaznik : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTstEditZakaznik(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
    ~TTstEditZakaznik() override;

    Ui::TTstEditZakaznik& Form() const { return *m_ui; }

    // The next editor created works on this connection instead of the centre's (a second user).
    static inline QPointer<TacDatabase> NextDatabase;

protected:
    void AfterBuildUserInterface() override;

private:
    std::unique_ptr<Ui::TTstEditZakaznik> m_ui;
};

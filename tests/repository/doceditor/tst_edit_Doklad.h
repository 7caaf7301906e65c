#pragma once

#include "repository/editors/rps_DocEditForm.h"

#include <memory>

namespace Ui {
class TTstEditDoklad;
}

// A document editor as the agendas declare one: documents numbered in books, with record states.
class TTstEditDoklad : public TrpsDocEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTstEditDoklad(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TTstEditDoklad() override;

    Ui::TTstEditDoklad& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TTstEditDoklad> m_ui;
};

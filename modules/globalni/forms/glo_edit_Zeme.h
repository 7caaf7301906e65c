#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditZeme;
}

// A country with its dialling prefix; "Vlastní" marks the company's own country.
class TGloEditZeme : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditZeme(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
    ~TGloEditZeme() override;

    Ui::TGloEditZeme& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditZeme> m_ui;
};

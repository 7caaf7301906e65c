#pragma once

#include "appframe/models/ac_Books.h"

#include <QGroupBox>

#include <memory>

namespace Ui {
class TAdmBookSettings;
}

class QLineEdit;

// The numbering settings of a book: the defaults of a book type or a book's settings in one
// period. Choosing a way of numbering keeps the other controls consistent with it.
class TAdmBookSettings : public QGroupBox
{
    Q_OBJECT
public:
    explicit TAdmBookSettings(QWidget* parent = nullptr);
    ~TAdmBookSettings() override;

    void Load(const TacBookTypeDefaults& settings);
    TacBookTypeDefaults Settings() const;
    QLineEdit* CodeEdit() const;
    QLineEdit* MaskEdit() const;

signals:
    // A control was changed by the user.
    void Changed();

private:
    void ApplyEnabling();

    std::unique_ptr<Ui::TAdmBookSettings> m_ui;
    bool m_loading = false;
};

#pragma once

#include "agenda/agd_EditForm.h"

class QLineEdit;

// A customer with his account. A password typed here is stored as a salted slow hash; the editor
// never shows the stored one, and saving without typing one keeps it.
class TObvEditUzivatele : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvEditUzivatele(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);

    QLineEdit* PasswordEdit() const { return m_password; }
    bool MainDataPost() override;

private:
    QLineEdit* m_password;
};

/*
 * Declares the dialog for one book detail's settings and the exception its initialisation throws
 * when the detail can't be found. The inherited settings form carries the editing, and this class
 * supplies the loading and the SaveSettings override.
 */
#pragma once

#include "adm_u_booksettingsform.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgBookDetailProperties;
}

class TaoBookTypes;

class EAdmDlgBookDetailProperties : public EacException
{
public:
    explicit EAdmDlgBookDetailProperties(const QString& message) : EacException(message) {}
};

// A book's settings in one period: the detail "BookDetailID", as the application's books hold it.
class TAdmDlgBookDetailProperties : public TAdmBookSettingsForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgBookDetailProperties(QObject* owner = nullptr,
                                                     const TVarList* parameters = nullptr,
                                                     const TVarList* internalParameters = nullptr);
    ~TAdmDlgBookDetailProperties() override;

protected:
    bool SaveSettings(const TacBookTypeDefaults& settings) override;

private:
    void acFormAfterInit();

    std::unique_ptr<Ui::TAdmDlgBookDetailProperties> m_ui;
    // Shared ownership keeps the detail alive between loading and SaveSettings; it stays null
    // until acFormAfterInit finds one.
    std::shared_ptr<TacBookDetail> m_detail;
};

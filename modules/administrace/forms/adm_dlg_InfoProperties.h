#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgInfoProperties;
}

class QLineEdit;
class TacCompanyInfoLogo;
class TacCompanyInfoLogos;
class TaoInfo;
class TaoInfos;
struct TacCompanyInfoRec;

class EAdmDlgInfoPropertiesError : public EacException
{
public:
    explicit EAdmDlgInfoPropertiesError(const QString& message) : EacException(message) {}
};

// One version of a company database's company information and its logo: a new version of the
// object "Infos" ("New"), or the version of the object "Info". The information is saved from its
// page (the logo page opens once it has been), the logo from the logo page.
class TAdmDlgInfoProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgInfoProperties(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TAdmDlgInfoProperties() override;

    bool IsNew() const { return m_new; }
    bool InfoChanged() const { return m_infoChanged; }
    bool LogoChanged() const { return m_logoChanged; }
    TaoInfo* EditedInfo() const { return m_info; }

    bool SaveInfo();
    bool SaveLogo();

protected:
    void actOKExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acFormAfterInit();
    void SetInfoChanged(bool changed);
    void ShowLogo();
    void LoadLogo();
    TacCompanyInfoLogos* Logos() const;
    TacCompanyInfoRec Record() const;
    void PageChanged(int index);

    std::unique_ptr<Ui::TAdmDlgInfoProperties> m_ui;
    QPointer<TaoInfos> m_infos;
    QPointer<TaoInfo> m_info;
    int m_logoID = -1;
    bool m_new = false;
    bool m_infoChanged = false;
    bool m_logoChanged = false;
    bool m_newLogo = true;
    bool m_loading = false;
    int m_page = 0;
};

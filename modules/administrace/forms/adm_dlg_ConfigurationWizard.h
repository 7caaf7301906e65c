#pragma once

#include "adm_u_wizardbooks.h"

#include "repository/lists/rps_WizardForm.h"

#include <QDate>
#include <QPointer>

#include <memory>
#include <vector>

namespace Ui {
class TAdmDlgConfigurationWizard;
}

class TacCompanies;
class TacCompany;
class TacTransaction;

enum TAdmWizardMode
{
    wmAfterInstall = 0,
    wmAddCompany = 1,
    wmAddDatabase = 2
};

// Sets up a working company database in one run: a company (new, or the company "CompanyID" when
// adding a database), its company database built with or without demonstration data, the company
// information valid from 1 January 1990 with its logo, and, without demonstration data, the first
// accounting period and the document books. Parameters: "WizardMode" (TAdmWizardMode), "Companies"
// (a reference to the companies model the company and database are written through; the
// application's when absent) and "CompanyID".
class TAdmDlgConfigurationWizard : public TrpsWizardForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgConfigurationWizard(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);
    ~TAdmDlgConfigurationWizard() override;

    TAdmWizardMode Mode() const { return m_mode; }
    TacCompanies* GetCompanies() const;
    TAdmWizardBooks* Books() const;

    void NextPageQuery(bool& allow) override;
    void DoChangePage(QWidget* page) override;
    void FinishWizard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acFormBeforeInit();
    void acFormAfterInit();
    QString DefaultDatabaseName() const;
    bool RequireText(QWidget* control, const QString& text);
    bool CheckPresets();
    // The company of the run: found for a new database, else made (or, after a first set-up cut
    // short, the company it made without a database). None ends the finish.
    TacCompany* CompanyOfRun(TacCompanies& companies);
    void WriteCompanyInformation(int databaseID);
    void LoadLogo();
    void SaveLogo();

    std::unique_ptr<Ui::TAdmDlgConfigurationWizard> m_ui;
    TacTransaction* m_traSettings;
    TAdmWizardMode m_mode = wmAfterInstall;
    QPointer<TacCompanies> m_companies;
    int m_companyID = -1;
};

// What the wizard writes into a new company database without demonstration data: the accounting
// period and the books whose type the database knows (the others are skipped), through a
// connection of the logged-in user. Throws when the database cannot be reached or refuses.
void AdmWritePeriodAndBooks(const QString& connection, const QString& user, const QString& password,
                            const QString& periodName, QDate from, QDate to,
                            const std::vector<TAdmWizardBook>& books);

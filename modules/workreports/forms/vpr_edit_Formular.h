#pragma once

#include "repository/editors/rps_MDEditForm.h"

class QCheckBox;
class QLineEdit;
class TGloLookupList;
class TrpsDBGridLookup;

// What sets up the master of a work-report form's editor: its caption, tag, procedures and table.
struct TVprFormularEditor
{
    QString Caption;
    int HelpContext = 0;
    QString SecurityTag;
    QString Procedures; // "P_VPR_VYKAZ_D_P" for its _R, _I, _U and _D
    QString TableName;
    QString GeneratorName;
};

// The master of a work-report form (continuous or monthly): the worker, the check box "Vykázáno na
// firmu:" that enables the firm (and lists every worker instead of the own employees), the report
// number without signs, and the right to work with other workers' forms. A descendant's form data
// holds the controls lcPracovnik, chbVykazanoNaFirmu, lcFirma, edCisloVykazu and cbStavZaznamu.
class TVprEditFormular : public TrpsMDEditForm
{
    Q_OBJECT
public:
    bool EditAllWorkers() const { return m_editAllWorkers; }
    TGloLookupList& Workers() const { return *m_workers; }
    TGloLookupList& Firms() const { return *m_firms; }

protected:
    TVprEditFormular(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                     const TVprFormularEditor& editor);

    // Binds the master's controls (after the descendant's form data was set up).
    void SetUpMaster();
    // Opens the lookups and sets the master's controls; throws what the database says.
    virtual void OpenMaster();
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    void DoMainDataSourceDataChange() override;
    // The master record that is current changed (another record, or the one read again).
    virtual void MasterRecordChanged() {}
    void ReopenWorkers();
    // A new form's worker is the user's own person when he is among the workers.
    void TakeUsersPerson(kis::data::DataSet& dataSet);
    // Shows a failed step as the module's windows do.
    void ShowOpenError(const std::exception& error);

    TrpsDBGridLookup* WorkerLookup() const { return m_workerLookup; }
    QCheckBox* FirmCheckBox() const { return m_firmCheck; }

private:
    void FirmCheckClicked();
    void ReportNumberEdited(const QString& text);

    TVprFormularEditor m_editor;
    TGloLookupList* m_workers;
    TGloLookupList* m_firms;
    TrpsDBGridLookup* m_workerLookup = nullptr;
    TrpsDBGridLookup* m_firmLookup = nullptr;
    QCheckBox* m_firmCheck = nullptr;
    QLineEdit* m_reportNumber = nullptr;
    bool m_editAllWorkers = true;
    int m_lastMasterID = -1;
    bool m_settingMaster = false;
};

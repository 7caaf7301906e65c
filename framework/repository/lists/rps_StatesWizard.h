#pragma once

#include "rps_WizardForm.h"

#include "core/Variant.h"

#include <memory>
#include <vector>

class TacTransaction;
class TProgressThread;
class TStateConvertExecuteThread;
struct TStateConvertResult;

namespace Ui {
class TrpsStatesWizard;
}

enum TSelectionOperation
{
    soSelectNone = 0,
    soSelectSuccessfull = 1,
    soSelectUnsuccessfull = 2
};

// Moves the records selected in a list window to a record state. The internal parameters:
// "TABLE_NAME", "STAV_ZAZNAMU" (the target state), "RECORDS" (a header of field names and
// labels, then one array per record starting with its ID_REFERENCE) and optionally
// "FIELDS_ORDER_LIST". The procedure P_SYS$STATES_UPDATE_RECORDS runs on a worker thread in
// traConvertStates, which stays open until the user decides on the result page whether the
// records without errors are committed or everything is rolled back; a second thread reads the
// progress over its own connection. Gives back "SUCCESSFULL_RECORDS", "UNSUCCESSFULL_RECORDS"
// (the reference identities) and "SELECTION_OPERATION".
class TrpsStatesWizard : public TrpsWizardForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsStatesWizard(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
    ~TrpsStatesWizard() override;

    QWidget* tsInformations() const;
    QWidget* tsProgress() const;
    QWidget* tsResult() const;
    TacTransaction* traConvertStates() const { return m_traConvertStates; }
    const QString& ProgressVarName() const { return m_progressVarName; }
    int RecordCount() const { return m_recordCount; }
    TSelectionOperation SelectionOperation() const { return m_selectionOperation; }
    bool Started() const { return m_started; }

    void NextPageQuery(bool& allow) override;
    void DoChangePage(QWidget* page) override;
    void FinishWizard() override;

protected:
    void actNextUpdate() override;
    void DoClose(TCloseAction& action) override;
    bool event(QEvent* event) override;

private:
    void acFormAfterInit();
    void ThreadDone();
    void ProgressUpdate(int position);
    void FillResult();
    // The record row of "RECORDS" whose first element is the reference; empty when none.
    const std::vector<kis::Variant>* RecordRow(const kis::Variant& reference) const;
    void ShowStateError(const std::exception& error);
    void StopThreads();
    // The SQL-wait cursor while the procedure runs.
    void SetWaitCursor(bool on);

    std::unique_ptr<Ui::TrpsStatesWizard> m_ui;
    TacTransaction* m_traConvertStates;
    std::unique_ptr<TStateConvertExecuteThread> m_worker;
    std::unique_ptr<TProgressThread> m_progress;
    QString m_tableName;
    int m_stateIndex = 0;
    QString m_stateName;
    kis::Variant m_records;
    QString m_fieldsOrderList;
    QString m_progressVarName;
    QString m_yesText;
    QString m_noText;
    int m_recordCount = 0;
    bool m_started = false;
    bool m_destroying = false;
    bool m_waitCursor = false;
    TSelectionOperation m_selectionOperation = soSelectNone;
};

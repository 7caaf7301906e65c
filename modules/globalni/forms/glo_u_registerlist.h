#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

class QAction;
class TReportExecuteAction;
class TrpsGridForm;

// A report of a register list: the selected rows' keys go to it as "(" + keys joined by "," + ")"
// under the parameter; no parameter passes nothing.
struct TGloReportAction
{
    TGloReportAction(const char* name, QString caption, QString reportPath, QString parameter,
                     bool beginGroup = false, QString field = {})
        : Name(name), Caption(std::move(caption)), ReportPath(std::move(reportPath)),
          Parameter(std::move(parameter)), BeginGroup(beginGroup), Field(std::move(field))
    {}

    const char* Name;
    QString Caption;
    QString ReportPath;
    QString Parameter;
    bool BeginGroup = false;
    // The field of the selected rows whose values the parameter lists; their keys when empty.
    QString Field;
};

// What the persons, firms and subjects lists share: the inactive filter (remembered per user), the
// approval of the selected subjects (and its withdrawal) for a user with the right to approve, and
// report actions that pass the selected rows.
class TGloRegisterList : public QObject
{
    Q_OBJECT
public:
    // `keyParameter` is the approval procedures' input that takes a row's key ("AID_OSOBY",
    // "AID_FIRMY", "AID_SUBJEKTU"); `inactiveName` the object name of the inactive filter.
    TGloRegisterList(TrpsGridForm& list, QString keyParameter, const char* inactiveName, bool withdraw);

    QAction* actNeAktivni() const { return m_actNeAktivni; }
    QAction* actSchvalit() const { return m_actSchvalit; }
    // None in a list without withdrawal.
    QAction* actZrusitSchvaleni() const { return m_actZrusitSchvaleni; }
    const std::vector<TReportExecuteAction*>& Reports() const { return m_reports; }

    // The right to approve: the form information of the list's class grants rights bit 17.
    void ReadApprovalRight();
    bool ApprovalRight() const { return m_approvalRight; }
    void AddReports(const std::vector<TGloReportAction>& reports);

    // AAKTIVNI of the list's procedure: 0 shows inactive rows too, 1 only active ones.
    void FilterActive();
    // Approves or withdraws the approval of the selected rows: all or none. False when nothing
    // was selected or the database refused; the error has been shown then.
    bool SetApproval(bool approve);

    // The inactive filter under the user's setting "actNeAktivni".
    void LoadSetting();
    void SaveSetting();

    // The report actions into "siTisk"; the approval actions and the inactive filter into
    // "siFunkce", the pop-up "siPopupFunctions" and the functions tool bar.
    void BuildPrintMenu();
    void BuildFunctionsMenu();
    void BuildFunctionsToolbar();

    // The approval actions are enabled only with the right, for a grid that holds the focus over
    // an open, not empty list of a table with some rows selected.
    void UpdateActions();

private:
    QString FunctionsBar() const;
    // The distinct values of the field in the selected rows, joined by commas.
    QString SelectedValues(const QString& field) const;
    std::vector<QAction*> ApprovalActions() const;

    TrpsGridForm& m_list;
    QString m_keyParameter;
    QAction* m_actNeAktivni = nullptr;
    QAction* m_actSchvalit = nullptr;
    QAction* m_actZrusitSchvaleni = nullptr;
    std::vector<TReportExecuteAction*> m_reports;
    bool m_approvalRight = false;
};

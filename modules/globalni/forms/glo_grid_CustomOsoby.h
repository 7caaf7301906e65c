#pragma once

#include "glo_RegisterGridForm.h"

#include <QStringList>

class QAction;

// The base list of persons: the inactive filter, the worker and employee filters given by the form
// parameters "APRACOVNIK" and "AKMENOVY", approval of the selected persons and its withdrawal, and
// the exchange of persons as vCard files. The persons list of the menu and the telephony module's
// list of the user's own contacts derive from it.
class TGloGridCustomOsoby : public TGloRegisterGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridCustomOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
    ~TGloGridCustomOsoby() override;

    QAction* actNeAktivni() const;
    QAction* actSchvalit() const;
    QAction* actZrusitSchvaleni() const;
    QAction* actImportKontaktnichOsob() const { return m_actImport; }
    QAction* actExportKontaktnichOsob() const { return m_actExport; }

    // -1: not given.
    int WorkerFilter() const { return m_workerFilter; }
    int EmployeeFilter() const { return m_employeeFilter; }

    // Stores a person of every card of the files in one transaction, then re-reads the list. On
    // the first failure nothing is stored and the error names the file. The progress window shows
    // the files read and can stop the import, which then stores nobody. The number of persons
    // stored, 0 when stopped, -1 after a failure (shown).
    int ImportContacts(const QStringList& files);
    // Writes a card file for every selected person into the folder, shown in the progress window,
    // which can stop the export after a file; the number of files written.
    int ExportContacts(const QString& folder);
    // The register's normalisation of a phone number (an empty pattern is the default one).
    QString FormatTelephoneNumber(const QString& number, const QString& pattern = {}) const;

protected:
    void AfterBuildUserInterface() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    void ImportExecute();
    void ExportExecute();
    // The answer to an existing file: write it or not; `stop` ends the run after this file.
    bool OverwriteExisting(const QString& file, bool& stop);
    void GridPropertiesDataSetDeleteError(const std::exception& error, bool& handled);

    QAction* m_actImport = nullptr;
    QAction* m_actExport = nullptr;
    int m_workerFilter = -1;
    int m_employeeFilter = -1;
    // The choice "Yes to all" (1) or "No to all" (0) of one export run, -1 before.
    int m_overwriteAll = -1;
};

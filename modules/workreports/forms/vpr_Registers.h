#pragma once

#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "core/Variant.h"
#include "ui/GridColumn.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <utility>
#include <vector>

class QComboBox;
class QStandardItemModel;
class TGloLookupList;
class TrpsCustomUnitItemsComboBox;
class TrpsCustomUnitsComboBox;
class TrpsDBGridLookup;
class TVprWorkerFilter;

// What sets up a register of the module: its list and its editor differ only by these values.
struct TVprRegister
{
    QString Caption;
    int HelpContext = 0;
    QString SecurityTag;
    QString TableName;
    QString GeneratorName;
    // The read: the list calls it with every parameter unset (every record), the editor with :ID.
    QString ReadProcedure;
    // What follows :ID in the editor's read ("NULL", "NULL, NULL" or a parameter the editor sets).
    QString ReadRest;
    QString InsertProcedure;
    QStringList InsertFields; // after :ID, in the procedure's order
    QString UpdateProcedure;
    QStringList UpdateFields;
    QString DeleteProcedure;
    QString EditClassName;
    std::vector<kis::ui::GridColumn> Columns;
    QString SortField;
    QString IdentificationField;
    std::vector<std::pair<QString, QString>> Required; // field, caption
    // The list filters its rows by the worker chosen on its tool bar (AID_PRACOVNIKA).
    bool WorkerFilter = false;
};

namespace VprRegisters {
const TVprRegister& MimopracovniPriznaky();
const TVprRegister& DatoveZdroje();
const TVprRegister& SazbyPracovniku();
const TVprRegister& PrislusnostPracovniku();
const TVprRegister& PracovniDoba();
const TVprRegister& PracovniDobaPracovniku();
const TVprRegister& CinnostiOblibene();
const TVprRegister& PremiePracovniku();
const TVprRegister& OnLinePracovnikCinnosti();
} // namespace VprRegisters

// The list of a register; with WorkerFilter, the worker combo of the tool bar filters it.
class TVprGridRegister : public TrpsGridForm
{
    Q_OBJECT
public:
    TVprWorkerFilter* WorkerFilter() const { return m_workerFilter; }

protected:
    TVprGridRegister(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                     const TVprRegister& reg);

    void BuildToolbars() override;
    void AfterBuildUserInterface() override;
    void FilterDataset() override;
    // The model of a small code list shown in a column (a key and its text), owned by the list.
    QStandardItemModel* TextsModel(const std::vector<std::pair<int, QString>>& texts);

    const TVprRegister& Register() const { return m_register; }

private:
    const TVprRegister& m_register;
    TVprWorkerFilter* m_workerFilter = nullptr;
    // The worker the list was opened for (the form parameter "ID_PRACOVNIKA").
    std::optional<int> m_contextWorker;
};

// The editor of a register's record, reading and writing through its procedures.
class TVprEditRegister : public TrpsEditForm
{
    Q_OBJECT
protected:
    TVprEditRegister(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                     const TVprRegister& reg);

    // Call after the descendant's form data was set up.
    void SetUpRegister(QWidget* startControl);
    // The worker lookup: the company's workers; a new record takes the user's person; a user who may
    // not work with other workers has only his own.
    void AttachWorker(TrpsDBGridLookup& lookup);
    // Opens the lookups; throws what the database says.
    virtual void OpenLookups();
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

    bool EditAllWorkers() const { return m_editAllWorkers; }
    // Opened from a list of one worker ("ZPracovniku" 1): the worker stays his.
    bool ForOneWorker();

private:
    const TVprRegister& m_register;
    kis::Variant m_handedWorker;
    TGloLookupList* m_workers = nullptr;
    TrpsDBGridLookup* m_workerLookup = nullptr;
    bool m_editAllWorkers = true;
};

// The editor's caption, tag, read and write statements and required fields from the register.
void VprSetUpRegisterEditor(TrpsEditForm& form, const TVprRegister& reg);
// The unit and item combos over the units model of the centre, with the module's setting.
void VprAttachUnits(TrpsCustomUnitsComboBox& unit, TrpsCustomUnitItemsComboBox& item);
// A combo of a code's texts: the items carry the codes as their data.
void VprFillCodeCombo(QComboBox& combo, const std::vector<std::pair<int, QString>>& texts);
// The texts of a non-working flag's type.
const std::vector<std::pair<int, QString>>& VprFlagTypeTexts();

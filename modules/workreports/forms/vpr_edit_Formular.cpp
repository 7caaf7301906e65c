/*
 * Runs the master record common to the work-report forms. The constructor derives the SQL from the
 * procedures' common name; the descendant then creates its controls and calls SetUpMaster, which
 * binds them and leaves OpenMaster to run after initialisation. OpenMaster opens the lookups and
 * forces a pass through DoMainDataSourceDataChange, the place where the controls follow a change
 * of record. m_lastMasterID keeps that pass to one run per record, and m_settingMaster keeps it
 * from entering itself.
 */
#include "vpr_edit_Formular.h"

#include "vpr_u_entryform.h"

#include "../vpr_u_utils.h"

#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// Each field becomes a named parameter, so P_VPR_VYKAZ_D_P_D with the field ID gives "execute
// procedure P_VPR_VYKAZ_D_P_D(:ID)". The procedure receives them by position, so the order of the
// list has to be the order of its arguments.
QString Call(const QString& procedure, const QStringList& fields)
{
    QStringList parameters;
    for (const QString& field : fields)
        parameters << u':' + field;
    return QStringLiteral("execute procedure %1(%2)").arg(procedure, parameters.join(QStringLiteral(", ")));
}

} // namespace

TVprEditFormular::TVprEditFormular(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters, const TVprFormularEditor& editor)
    : TrpsMDEditForm(owner, parameters, internalParameters), m_editor(editor),
      m_workers(new TGloLookupList(
          *this, QStringLiteral("select * from P_GLO_OSOBY_PRACOVNICI_R(NULL, :AVLASTNI)"))),
      m_firms(new TGloLookupList(*this, QStringLiteral("select * from P_GLO_FIRMY_READ(NULL, NULL)")))
{
    setWindowTitle(editor.Caption);
    SetHelpContext(editor.HelpContext);
    SecurityTags().SecurityTags().Add().SecurityTag = editor.SecurityTag;
    const QString read = QStringLiteral("select * from %1_R(:ID, NULL, NULL, NULL)").arg(editor.Procedures);
    qMain()->SetSQL(read);
    // One list serves both the _I and the _U procedure, so the two have to take the same arguments
    // in the same order.
    const QStringList fields{"ID",
                             "ID_OBDOBI",
                             "ID_KNIHY",
                             "DATUM",
                             "DATUM_OD",
                             "DATUM_DO",
                             "CISLO_DOKLADU",
                             "CISLO_DOKLADU_UZIVATEL",
                             "POZNAMKA",
                             "STAV_ZAZNAMU",
                             "SCHVALENO",
                             "DATUM_PORIZENO",
                             "DATUM_ZARAZENO",
                             "DATUM_UZAVRENO",
                             "CHYBA",
                             "ID_PRACOVNIKA",
                             "ID_FIRMY"};
    usMain()->InsertSQL = Call(editor.Procedures + QStringLiteral("_I"), fields);
    usMain()->ModifySQL = Call(editor.Procedures + QStringLiteral("_U"), fields);
    usMain()->DeleteSQL = Call(editor.Procedures + QStringLiteral("_D"), {QStringLiteral("ID")});
    usMain()->RefreshSQL = read;
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = editor.TableName;
    properties.GeneratorName = editor.GeneratorName;
    properties.IdentificationField = QStringLiteral("CISLO_DOKLADU");
    properties.AllowRecordInfo = true;
    properties.AllowStates = true;
    properties.AllowRelations = false;
    m_workers->Query()->ParamByName(QStringLiteral("AVLASTNI")).SetValue(1);
}

// The lookups, the check box and the number's edit are used without a test for null, so a
// descendant's form must hold them under these names and types. Only the combo box of states may
// be left out.
void TVprEditFormular::SetUpMaster()
{
    m_workerLookup = findChild<TrpsDBGridLookup*>(QStringLiteral("lcPracovnik"));
    m_firmLookup = findChild<TrpsDBGridLookup*>(QStringLiteral("lcFirma"));
    m_firmCheck = findChild<QCheckBox*>(QStringLiteral("chbVykazanoNaFirmu"));
    m_reportNumber = findChild<QLineEdit*>(QStringLiteral("edCisloVykazu"));
    if (auto* states = findChild<QComboBox*>(QStringLiteral("cbStavZaznamu")))
        EditProperties()->SetStateComboBox(states);
    VprAttachWorkerLookup(*this, *m_workers, *m_workerLookup, *m_firmCheck);
    m_firms->Attach(*m_firmLookup, QStringLiteral("ID"), QStringLiteral("NAZEV"), QStringLiteral("Název"),
                    QStringLiteral("TGloGridFirmy"), QStringLiteral("TGloEditFirmy"));
    // clicked and textEdited come from the user's own actions only. Setting the box or the text in
    // code sends neither, so DoMainDataSourceDataChange can tick the box without running
    // FirmCheckClicked.
    connect(m_firmCheck, &QCheckBox::clicked, this, &TVprEditFormular::FirmCheckClicked);
    connect(m_reportNumber, &QLineEdit::textEdited, this, &TVprEditFormular::ReportNumberEdited);
    EditProperties()->SetStartControl(m_workerLookup);
    // By the time this runs the object is complete, so the call reaches the descendant's
    // OpenMaster. A failure is shown and the form is set to close, since it is of no use without
    // its data.
    OnAfterInit = [this](QObject*) {
        try {
            OpenMaster();
        } catch (const std::exception& error) {
            ShowOpenError(error);
            SetCloseForm(true);
        }
    };
}

void TVprEditFormular::ShowOpenError(const std::exception& error)
{
    VprShowOpenError(*this, error);
}

// The right to edit other workers' forms is read first, as it decides below whether the worker can
// be chosen and which control the form starts in.
void TVprEditFormular::OpenMaster()
{
    m_editAllWorkers = VprEditAllWorkers(*this);
    m_firms->Open();
    ReopenWorkers();
    // A new form was prepared before the workers were there to choose from.
    if (kis::data::DataSet* master = GetMainQuery();
        master && master->State() == kis::data::DataSetState::Insert) {
        // The insert values are remembered again after the worker is filled in, so that they
        // include him.
        TakeUsersPerson(*master);
        RememberInsertValues();
    }
    m_workerLookup->setEnabled(m_editAllWorkers && !BrowsingMode());
    if (!m_editAllWorkers)
        EditProperties()->SetStartControl(m_firmCheck);
    // A record without a key counts as 0, so -1 differs from that too and the call below does not
    // stop at the comparison of IDs.
    m_lastMasterID = -1;
    DoMainDataSourceDataChange();
}

void TVprEditFormular::ReopenWorkers()
{
    VprReopenWorkers(*m_workers, m_firmCheck->isChecked());
}

// During the form's preparation the workers are not open yet, which is why OpenMaster fills in the
// person once more.
void TVprEditFormular::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsMDEditForm::DoMainQueryAfterInsert(dataSet);
    TakeUsersPerson(dataSet);
    dataSet.FieldByName(QStringLiteral("SCHVALENO")).SetValue(0);
}

void TVprEditFormular::TakeUsersPerson(kis::data::DataSet& dataSet)
{
    VprTakeUsersPerson(*m_workers, dataSet);
}

// Does nothing until SetUpMaster has found the check box. A null ID counts as 0. Editing a field
// keeps the ID, so the method returns early and a box the user has just ticked is not reset from
// an ID_FIRMY that is still null.
void TVprEditFormular::DoMainDataSourceDataChange()
{
    TrpsMDEditForm::DoMainDataSourceDataChange();
    const kis::data::DataSet* master = GetMainQuery();
    if (m_settingMaster || !master || !master->Active() || !m_firmCheck)
        return;
    const kis::data::Field* id = master->FindField(QStringLiteral("ID"));
    const int current = id && !id->IsNull() ? id->AsInteger() : 0;
    if (current == m_lastMasterID)
        return;
    m_lastMasterID = current;
    // MasterRecordChanged may write to the master, which would bring the control back here. The
    // guard stops that and is released even when an exception leaves the method.
    const QScopedValueRollback<bool> guard(m_settingMaster, true);
    const kis::data::Field* firm = master->FindField(QStringLiteral("ID_FIRMY"));
    m_firmCheck->setChecked(firm && !firm->IsNull());
    m_firmLookup->setEnabled(m_firmCheck->isChecked() && !BrowsingMode());
    MasterRecordChanged();
}

// Clearing the box also clears ID_FIRMY, while ticking it leaves the field null until a firm is
// chosen. The workers are read again both ways, as their list depends on the box.
void TVprEditFormular::FirmCheckClicked()
{
    m_firmLookup->setEnabled(m_firmCheck->isChecked());
    kis::data::DataSet* master = GetMainQuery();
    if (!master || !master->Active() || BrowsingMode())
        return;
    try {
        ReopenWorkers();
        // A firm that is null already is left alone, so the record is not switched to editing for
        // nothing.
        if (!m_firmCheck->isChecked() && !master->FieldByName(QStringLiteral("ID_FIRMY")).IsNull()) {
            if (master->State() == kis::data::DataSetState::Browse)
                master->Edit();
            master->FieldByName(QStringLiteral("ID_FIRMY")).Clear();
        }
    } catch (const std::exception& error) {
        ShowOpenError(error);
    }
}

// Takes the signs out wherever they stand, so "12-34+5" becomes "12345". The text is set back only
// when something was removed, because setText moves the cursor to the end and would disturb typing
// in the middle.
void TVprEditFormular::ReportNumberEdited(const QString& text)
{
    QString digits = text;
    digits.remove(u'-');
    digits.remove(u'+');
    if (digits != text)
        m_reportNumber->setText(digits);
}

// Record states and confirmation in the list window: filters, columns, rights, state changes.
#include "rps_GridForm.h"
#include "rps_GridFormSupport.h"
#include "rps_SQLMemQuery.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_States.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_ProgressManager.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "fb/Statement.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>

namespace {

// One row of the state table. The row's index is the state's number throughout the window: it
// picks the actions, the answer of StateSupported, the bit in the filter mask and the value handed
// to the wizard.
struct StateDeclaration
{
    const char* FilterAction;
    const char* ChangeAction;
    QString Name;
    QString DateField;
    QString ChangeHint;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// may be kept. The index is not checked; callers pass 0 up to ciStatesCount - 1.
const StateDeclaration& StateOf(int index)
{
    // The order of the rows is binding: row 2 is the controlled state because case 2 of
    // StateSupported reads SUP_CONTROLLED. A row moved here would need its case, its right number
    // and its bit moved too.
    static const StateDeclaration states[ciStatesCount] = {
        {"actFilterStateInserted", "actSetToStateInserted", QStringLiteral("Pořízeno"),
         QStringLiteral("DATUM_PORIZENO"), QStringLiteral("Změnit stav na pořízeno")},
        {"actFilterStateRegistered", "actSetToStateRegistered", QStringLiteral("Zařazeno"),
         QStringLiteral("DATUM_ZARAZENO"), QStringLiteral("Změnit stav na zařazeno")},
        {"actFilterStateControlled", "actSetToStateControlled", QStringLiteral("Kontrolováno"),
         QStringLiteral("DATUM_KONTROLOVANO"), QStringLiteral("Změnit stav na kontrolováno")},
        {"actFilterStateActBalance", "actSetToStateActBalance", QStringLiteral("Aktivováno pro bilanci"),
         QStringLiteral("DATUM_AKTIVOVANO_B"), QStringLiteral("Změnit stav na aktivováno pro bilanci")},
        {"actFilterStateActAccount", "actSetToStateActAccount", QStringLiteral("Aktivováno pro účetnictví"),
         QStringLiteral("DATUM_AKTIVOVANO_U"), QStringLiteral("Změnit stav na aktivováno pro účetnictví")},
        {"actFilterStateActivated", "actSetToStateActivated", QStringLiteral("Aktivováno"),
         QStringLiteral("DATUM_AKTIVOVANO"), QStringLiteral("Změnit stav na aktivováno")},
        {"actFilterStateClosed", "actSetToStateClosed", QStringLiteral("Uzavřeno"),
         QStringLiteral("DATUM_UZAVRENO"), QStringLiteral("Změnit stav na uzavřeno")}};
    return states[index];
}

const QString StateField = QStringLiteral("STAV_ZAZNAMU");
const QString ConfirmedField = QStringLiteral("SCHVALENO");

} // namespace

// Must run before ReadStatesOptions, GetStatesFilter and UpdateStateActions, which use the action
// pointers without testing them.
void TrpsGridForm::CreateStateActions()
{
    for (int i = 0; i < ciStatesCount; ++i) {
        const StateDeclaration& state = StateOf(i);
        actFilterState[i] =
            NewGridAction(this, state.FilterAction, state.Name, state.Name, csCategoryView, -1, {}, true);
        // The signal triggered comes from a user's choice and not from setChecked, so
        // ReadStatesOptions can check the filters without reopening the list for each one.
        connect(actFilterState[i], &QAction::triggered, this, [this] { AfterStatesFilterChanged(); });
        actSetToState[i] = NewGridAction(this, state.ChangeAction, state.Name + QStringLiteral("..."),
                                         state.ChangeHint, csCategoryEditing);
        // The index is captured by value, since the loop variable is gone by the time the action
        // is chosen.
        connect(actSetToState[i], &QAction::triggered, this, [this, i] { SetSelectedRecordsToState(i); });
    }
    actFilterConfirmed = NewGridAction(this, "actFilterConfirmed", QStringLiteral("Schváleno"),
                                       QStringLiteral("Schváleno"), csCategoryView, -1, {}, true);
    actFilterUnconfirmed = NewGridAction(this, "actFilterUnconfirmed", QStringLiteral("Neschváleno"),
                                         QStringLiteral("Neschváleno"), csCategoryView, -1, {}, true);
    // Both reopen the list like the state filters do, but they have no bit in the mask of
    // GetStatesFilter, which covers the states only.
    for (QAction* filter : {actFilterConfirmed, actFilterUnconfirmed})
        connect(filter, &QAction::triggered, this, [this] { AfterStatesFilterChanged(); });
    actSetStateToConfirmed = NewGridAction(this, "actSetStateToConfirmed", QStringLiteral("Schváleno..."),
                                           QStringLiteral("Změnit stav na schváleno"), csCategoryEditing);
    actSetStateToUnConfirmed =
        NewGridAction(this, "actSetStateToUnConfirmed", QStringLiteral("Neschváleno..."),
                      QStringLiteral("Změnit stav na neschváleno"), csCategoryEditing);
    connect(actSetStateToConfirmed, &QAction::triggered, this, [this] { SetSelectedRecordsConfirmation(1); });
    connect(actSetStateToUnConfirmed, &QAction::triggered, this,
            [this] { SetSelectedRecordsConfirmation(0); });
}

// State 0 is supported in every table, while the others follow the options held in
// m_statesOptions. A number outside 0 to 6 counts as unsupported.
bool TrpsGridForm::StateSupported(int state) const
{
    const TTableStatesOptions& o = m_statesOptions;
    switch (state) {
    case 0:
        return true;
    case 1:
        return o.SUP_REGISTERED;
    case 2:
        return o.SUP_CONTROLLED;
    case 3:
        return o.SUP_ACT_BALANCE;
    case 4:
        return o.SUP_ACT_ACCOUNT;
    case 5:
        return o.SUP_ACTIVATED;
    case 6:
        return o.SUP_CLOSED;
    default:
        return false;
    }
}

// Without a table name in use or without the states model, m_statesOptions keeps its present
// values, and the filters below are set by those.
void TrpsGridForm::ReadStatesOptions()
{
    if (m_useTableName && AppCentre && AppCentre->States()) {
        TTableStatesOptions options;
        AppCentre->States()->TableStatesOptions(m_gridProperties->TableName, options);
        SetStatesOptions(options);
    }
    for (int i = 0; i < ciStatesCount; ++i) {
        // Hidden filters are checked as well. That does not widen the list, because
        // GetStatesFilter tests StateSupported before it looks at the check mark.
        actFilterState[i]->setChecked(true);
        actFilterState[i]->setVisible(StateSupported(i));
    }
    for (QAction* filter : {actFilterConfirmed, actFilterUnconfirmed}) {
        filter->setChecked(true);
        filter->setVisible(m_statesOptions.SUP_CONFIRMED);
    }
}

void TrpsGridForm::SetRights()
{
    TrpsMenuForm::SetRights();
    // True in the module test mode or when the window has no form info. Because it is tested first
    // below, FormInfo() is not dereferenced when it is null.
    const bool all = (AppCentre && AppCentre->TestModul()) || !FormInfo();
    // The right's number is 10 plus the state: state 3 asks for right 13 and state 6 for right 16,
    // which leaves 17 for the confirmation. State 0 is skipped, so its entry is not set here.
    for (int i = 1; i < ciStatesCount; ++i)
        m_stateRights[i] = all || FormInfo()->IsRightEnabled(10 + i);
    m_confirmRight = all || FormInfo()->IsRightEnabled(17);
}

// Joins the bits of the states that are both supported and checked. With only states 0 and 2
// checked, the result is the bit of 0 or-ed with the bit of 2; with none checked it is 0.
int TrpsGridForm::GetStatesFilter() const
{
    int mask = 0;
    for (int i = 0; i < ciStatesCount; ++i)
        if (StateSupported(i) && actFilterState[i]->isChecked())
            mask |= TacStates::GetStateBitConst(i);
    return mask;
}

void TrpsGridForm::AfterStatesFilterChanged()
{
    // While the window is still being set up, a changed filter must not open the list.
    if (!Initializing())
        OpenData();
}

// The filters depend only on what the table supports. The state changes also need a selected row
// and the user's right to the target state.
void TrpsGridForm::UpdateStateActions()
{
    const bool states = m_gridProperties->AllowStates;
    const bool selected = m_grid->SelectedCount() > 0;
    for (int i = 0; i < ciStatesCount; ++i) {
        actFilterState[i]->setEnabled(states && StateSupported(i));
        actSetToState[i]->setEnabled(states && selected && StateSupported(i) && StateRight(i));
    }
    actFilterConfirmed->setEnabled(states && m_statesOptions.SUP_CONFIRMED);
    actFilterUnconfirmed->setEnabled(states && m_statesOptions.SUP_CONFIRMED);
    actSetStateToConfirmed->setEnabled(OnSetStateToConfirmedUpdate());
    actSetStateToUnConfirmed->setEnabled(OnSetStateToUnconfirmedUpdate());
}

bool TrpsGridForm::OnSetStateToConfirmedUpdate()
{
    return m_gridProperties->AllowStates && m_statesOptions.SUP_CONFIRMED && m_grid->SelectedCount() > 0 &&
           m_confirmRight;
}

// The same conditions hold in both directions, as the present confirmation of the selected rows is
// not looked at.
bool TrpsGridForm::OnSetStateToUnconfirmedUpdate()
{
    return OnSetStateToConfirmedUpdate();
}

// Adds the state columns that the grid lacks, in three steps: collect what the table supports,
// append the missing columns hidden or shown by their properties, then move them to their places.
// It reads m_statesOptions, so the options have to be set beforehand.
void TrpsGridForm::CreateStateColumns()
{
    struct Wanted
    {
        QString Field;
        QString Caption;
        // May be null when the properties have no item for the date field; such a column is added
        // hidden and stays at the end.
        TrpsStateColumn* Item;
    };
    TrpsStateColums& items = m_gridProperties->StateColumns();
    // The state and the date of state 0 are wanted for every table, the other dates only for
    // supported states.
    std::vector<Wanted> wanted{{StateField, QStringLiteral("Stav záznamu"), &items.StavZaznamu()},
                               {StateOf(0).DateField, StateOf(0).Name, &items.DatumPorizeno()}};
    for (int i = 1; i < ciStatesCount; ++i)
        if (StateSupported(i))
            wanted.push_back(
                {StateOf(i).DateField, StateOf(i).Name, items.ColumnOfField(StateOf(i).DateField)});
    if (m_statesOptions.SUP_CONFIRMED)
        wanted.push_back({ConfirmedField, QStringLiteral("Schváleno"), &items.Schvaleno()});

    // SetColumns is given the whole set, so the present columns are copied first and the new ones
    // go behind them.
    std::vector<kis::ui::GridColumn> columns;
    for (int i = 0; i < m_grid->ColumnCount(); ++i)
        columns.push_back(m_grid->Column(i));
    std::vector<std::pair<int, TrpsStateColumn*>> added;
    for (const Wanted& state : wanted) {
        if (m_grid->ColumnOfField(state.Field) >= 0)
            continue; // the module's own column stays as the module made it
        kis::ui::GridColumn column(state.Field, state.Caption);
        // The label of the data set's field goes before the built-in caption, which remains when
        // the list does not read the field.
        if (const kis::data::Field* field = m_spSeznam->FindField(state.Field))
            column.Caption = field->DisplayLabel();
        if (state.Field == StateField) {
            column.Width = 60;
            if (AppCentre && AppCentre->States() && AppCentre->States()->DataSource())
                column.Lookup = {AppCentre->States()->DataSource(), 0, 1};
        } else if (state.Field == ConfirmedField) {
            column.Width = 74;
            // The lookup maps column 0, the stored value, to column 1, the text shown: 1 appears
            // as "Ano". The window is the model's parent and frees it.
            auto* yesNo = new QStandardItemModel(2, 2, this);
            yesNo->setObjectName(QStringLiteral("SchvalenoTexts"));
            yesNo->setData(yesNo->index(0, 0), 0);
            yesNo->setData(yesNo->index(0, 1), QStringLiteral("Ne"));
            yesNo->setData(yesNo->index(1, 0), 1);
            yesNo->setData(yesNo->index(1, 1), QStringLiteral("Ano"));
            column.Lookup = {yesNo, 0, 1};
        } else {
            // Day and month go without leading zeros: the fifth of March 2024 reads 5.3.2024.
            column.DisplayFormat = QStringLiteral("d.M.yyyy");
        }
        column.Visible = state.Item && state.Item->Visible();
        columns.push_back(column);
        // Remembers the index in the new set, not in the wanted list, because columns already
        // present were skipped. With five columns in the grid, the first one added gets index 5.
        added.emplace_back(static_cast<int>(columns.size()) - 1, state.Item);
    }
    if (added.empty())
        return;
    m_grid->SetColumns(columns);
    // Moving waits until SetColumns has put the columns into the grid. A negative position leaves
    // the column where it was appended.
    for (const auto& [column, item] : added)
        if (item && item->Position() >= 0)
            m_grid->MoveColumn(column, item->Position());
}

// Hands the selected records to the states wizard, then reloads the list and selects the records
// the wizard's answer asks for. True means the wizard ended with mrOk; it does not say that every
// record was changed.
bool TrpsGridForm::SetSelectedRecordsToState(int state)
{
    if (!AppCentre || !AppCentre->States() || !AppCentre->States()->Active())
        return false;
    QStringList keys;
    FillSelectedRecords(keys);
    if (keys.isEmpty())
        return false;
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet)
        return false;
    // Commas and semicolons both separate and empty parts are dropped, so "A; B,,C" gives three
    // names. The space before B survives the split, hence the trimming at each use.
    const QStringList fields = m_gridProperties->FieldsToStateChange.split(
        QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts);
    struct RecordInfo
    {
        qint64 Key;
        kis::Variant Reference;
        int Row;
    };
    std::vector<RecordInfo> infos;
    // Element 0 is the header, an array of name and caption pairs; each further element belongs to
    // one selected key. Values in a row stand in the order of the header, beginning with
    // ID_REFERENCE.
    std::vector<kis::Variant> records;
    {
        // The block ends before the wizard is shown, so the wait cursor does not stay over the
        // dialog.
        const TacHourGlassCursor cursor;
        std::vector<kis::Variant> header{
            kis::Variant(std::vector<kis::Variant>{QStringLiteral("ID_REFERENCE"), {}})};
        for (const QString& name : fields) {
            // The wizard names a field as the list's column does; a field without one, by its label.
            const int column = m_grid ? m_grid->ColumnOfField(name.trimmed()) : -1;
            const kis::data::Field* field = dataSet->FindField(name.trimmed());
            QString caption = column >= 0 ? m_grid->Column(column).Caption : QString();
            if (caption.isEmpty() && field)
                caption = field->DisplayLabel();
            header.emplace_back(std::vector<kis::Variant>{
                name.trimmed(), caption.isEmpty() ? kis::Variant() : kis::Variant(caption)});
        }
        records.emplace_back(std::move(header));
        const kis::data::Field* id = dataSet->FindField(QStringLiteral("ID"));
        const kis::data::Field* reference = dataSet->FindField(QStringLiteral("ID_REFERENCE"));
        // A key not found among the fetched rows still adds an empty array, so three keys always
        // give four elements with the header.
        for (const QString& key : keys) {
            std::vector<kis::Variant> row;
            for (int r = 0; id && r < dataSet->RecordCount(); ++r) {
                if (dataSet->ValueAt(r, id->FieldNo()).AsString() != key)
                    continue;
                const kis::Variant ref =
                    reference ? dataSet->ValueAt(r, reference->FieldNo()) : kis::Variant();
                row.push_back(ref);
                for (const QString& name : fields) {
                    const kis::data::Field* field = dataSet->FindField(name.trimmed());
                    // A field the data set does not know gives an empty value, which keeps the
                    // later values under their headings.
                    row.push_back(field ? dataSet->ValueAt(r, field->FieldNo()) : kis::Variant());
                }
                infos.push_back({key.toLongLong(), ref, r});
                break;
            }
            records.emplace_back(std::move(row));
        }
    }
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(QStringLiteral("TrpsStatesWizard"), false))
        return false;
    creator.SetCallForm(this);
    TVarList& internal = creator.InternalParameters();
    internal.PutValue(QStringLiteral("TABLE_NAME"), m_gridProperties->TableName);
    internal.PutValue(QStringLiteral("STAV_ZAZNAMU"), state);
    internal.PutValue(QStringLiteral("RECORDS"), kis::Variant(std::move(records)));
    internal.PutValue(QLatin1String(csCallClassName), QString::fromLatin1(metaObject()->className()));
    if (!m_gridProperties->FieldsToOrderStateChange.isEmpty())
        internal.PutValue(QStringLiteral("FIELDS_ORDER_LIST"), m_gridProperties->FieldsToOrderStateChange);
    // Any other result leaves the list and its selection as they were.
    if (creator.CreateClassAndShowModal() != mrOk)
        return false;
    const TacHourGlassCursor cursor;
    GridTV()->setFocus();
    m_grid->ClearSelection();
    // The answer comes back in the same parameter list that carried the request.
    const TVarList& answer = creator.InternalParameters();
    // 1 selects the records that were changed, 2 those that were not; any other value leaves
    // nothing selected.
    const int operation = ParamValue(answer, QStringLiteral("SELECTION_OPERATION")).AsInt();
    const kis::Variant chosen =
        operation == 1
            ? ParamValue(answer, QStringLiteral("SUCCESSFULL_RECORDS"))
            : (operation == 2 ? ParamValue(answer, QStringLiteral("UNSUCCESSFULL_RECORDS")) : kis::Variant());
    // The answer names records by reference, while the rows are found by ID, so references are
    // translated through infos. Records without a reference cannot be matched and are left out.
    QSet<qint64> reselect;
    if (chosen.IsArray())
        for (const kis::Variant& reference : chosen.AsArray())
            for (const RecordInfo& info : infos)
                if (!info.Reference.IsEmptyOrNull() && info.Reference.AsString() == reference.AsString())
                    reselect.insert(info.Key);
    RefreshData();
    // The rows are found again by their keys: the refresh may have moved them.
    if (!reselect.isEmpty()) {
        // A record may lie beyond the rows fetched so far, where the search below would miss it.
        FetchAllRows();
        std::vector<int> rows;
        if (kis::data::DataSet* refreshed = GetCurrentDataSet())
            if (const kis::data::Field* id = refreshed->FindField(QStringLiteral("ID")))
                for (int r = 0; r < refreshed->RecordCount(); ++r)
                    if (reselect.contains(refreshed->ValueAt(r, id->FieldNo()).AsInt64()))
                        rows.push_back(r);
        m_grid->SelectSourceRows(rows);
    }
    return true;
}

// Confirms (1) or unconfirms (0) all selected records in one transaction of its own: either every
// record is changed or none is.
bool TrpsGridForm::SetSelectedRecordsConfirmation(int value)
{
    QStringList keys;
    FillSelectedRecords(keys);
    if (keys.isEmpty())
        return false;
    const QString caption = GetMessage(value ? QStringLiteral("messages.captions.confirmed")
                                             : QStringLiteral("messages.captions.unconfirmed"));
    if (acMessageDlg(
            GetMessage(QStringLiteral("messages.confirmations.change_state")).arg(keys.size()).arg(caption),
            mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return false;
    const TacHourGlassCursor cursor;
    TacDatabase* database = m_transaction ? m_transaction->DefaultDatabase() : nullptr;
    if (!database)
        return false;
    TacTransaction transaction(this);
    transaction.SetLogger(Logger());
    transaction.SetDefaultDatabase(database);
    // With nowait, a record locked by another transaction raises an error at once instead of
    // holding up the window.
    transaction.SetParams({QStringLiteral("write"), QStringLiteral("nowait"),
                           QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    TacProgressManager* progress = AppCentre ? AppCentre->ProgressManager() : nullptr;
    // Null when there is no progress manager; the work runs the same without it, so each use is
    // guarded.
    TacProgressAction* step = progress ? progress->AddAction(nullptr) : nullptr;
    if (step) {
        step->SetCaption(GetMessage(QStringLiteral("messages.captions.change_state")));
        step->SetProgressName(GetMessage(QStringLiteral("messages.captions.change_state_to")).arg(caption));
        step->SetProgressMode(pmProgress | pmAnimate);
        step->SetAnimate(aviCopyFiles);
        step->SetMin(0);
        step->SetMax(static_cast<int>(keys.size()));
        step->Show();
    }
    try {
        transaction.StartTransaction();
        // The table name and the IDs are values of the procedure, never statement text.
        kis::fb::Statement confirm(
            *database, transaction,
            QStringLiteral("EXECUTE PROCEDURE P_SYS$STATES_SET_CONFIRMED(:ATABLE_NAME, :AID, "
                           ":ASCHVALENO)"));
        for (const QString& key : keys) {
            bool number = false;
            const qint64 id = key.toLongLong(&number);
            // A key that is no whole number stops the run, and the catch below takes back the
            // records already done.
            if (!number)
                throw EacException(QStringLiteral("Záznam s klíčem \"%1\" nelze změnit podle ID.").arg(key));
            confirm.SetParam(QStringLiteral("ATABLE_NAME"), m_gridProperties->TableName);
            confirm.SetParam(QStringLiteral("AID"), static_cast<long long>(id));
            confirm.SetParam(QStringLiteral("ASCHVALENO"), value);
            confirm.Execute();
            if (step)
                step->StepIt();
        }
        transaction.Commit();
        // Done: the entry leaves the progress window, which hides and frees the main window.
        if (step) {
            step->SetCompleted(true);
            progress->RemoveAction(step);
        }
    } catch (const std::exception& e) {
        // StartTransaction itself may have failed, in which case there is nothing to roll back.
        if (transaction.InTransaction())
            transaction.Rollback();
        // The form's own handler gets the error first; the general dialog appears only if it
        // declines.
        if (!HandleDatabaseError(e, QString()))
            acShowDatabaseException(e, QString(), this);
        if (step)
            step->SetError(true);
        return false;
    }
    RefreshData();
    return true;
}

/*
 * Edits one statement of calls from an operator and shows its calls below in a grid that is not
 * edited row by row. Calls come in through the import action, which is open only while record and
 * detail are both unchanged, and they go out together when the operator is changed. That deletion
 * runs in the form's main transaction, and m_callsDeleted remembers it so that DataCancel() can
 * read the calls again once it is undone. State changes of both queries lead to
 * UpdateImportAction(), which keeps the action in step with CanImport().
 */
#include "tel_edit_DatoveVyuctovani.h"

#include "ui_tel_edit_DatoveVyuctovani.h"

#include "tel_u_list.h"
#include "tel_u_lookups.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "ui/Grid.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

#include <limits>
#include <utility>

namespace {

const QString Operator = QStringLiteral("ID_OPERATORA");

// The statement's number as its mask takes it (any leading ones and twos, then up to nine digits),
// and no greater than its INTEGER column holds: a longer run of ones and twos would not be stored.
class StatementNumberValidator : public QRegularExpressionValidator
{
public:
    // The whole text has to match. "123456789" fits as nine digits, and "2147483647" fits because
    // its leading 2 and 1 are taken by the first group; "3000000000" does not, as ten digits would
    // have to start with a one or a two.
    explicit StatementNumberValidator(QObject* parent)
        : QRegularExpressionValidator(
              QRegularExpression(QStringLiteral("([1-2]*)\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?")), parent)
    {}

    // Narrows the mask's answer by the column's range: 2147483647 is still accepted, 2147483648
    // matches the mask but is refused. A number too long even for qlonglong fails the conversion
    // and is refused too. Empty input returns early, because it does not convert either and the
    // field could then not be cleared.
    State validate(QString& input, int& pos) const override
    {
        const State state = QRegularExpressionValidator::validate(input, pos);
        if (state == Invalid || input.isEmpty())
            return state;
        bool number = false;
        const qlonglong value = input.toLongLong(&number);
        return number && value <= std::numeric_limits<qint32>::max() ? state : Invalid;
    }
};

} // namespace

TTelEditDatoveVyuctovani::TTelEditDatoveVyuctovani(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TTelEditDatoveVyuctovani>()),
      m_operators(new TGloLookupList(*this, QStringLiteral("select * from P_TEL_OPERATORI_READ(null)"))),
      m_actTelHovoryImport(NewGridAction(this, "actTelHovoryImport", QStringLiteral("Import hovorů"),
                                         QStringLiteral("Import hovorů"), QStringLiteral("Funkce"), 162,
                                         QKeySequence(Qt::CTRL | Qt::Key_I)))
{
    setWindowTitle(QStringLiteral(" Hovory od operátorů"));
    SetHelpContext(9230);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.HOVORY_OD_OPERATORU");
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    m_ui->meCislo->setValidator(new StatementNumberValidator(m_ui->meCislo));
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_DATOVE_VYUCTOVANI_READ"),
        QStringLiteral("P_TEL_DATOVE_VYUCTOVANI_INSERT"), QStringLiteral("P_TEL_DATOVE_VYUCTOVANI_UPDATE"),
        QStringLiteral("P_TEL_DATOVE_VYUCTOVANI_DELETE"),
        {QStringLiteral("CISLO"), Operator, QStringLiteral("POPIS"), QStringLiteral("DATUM")});
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_DATOVE_VYUCTOVANI");
    properties.GeneratorName = QStringLiteral("G_TEL_DATOVE_VYUCTOVANI");
    properties.IdentificationField = QStringLiteral("CISLO");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.AllowFunction = true;
    properties.SetStartControl(m_ui->meCislo);
    GloSetRequiredFields(*this, {{QStringLiteral("CISLO"), QStringLiteral("Číslo vyúčtování")},
                                 {Operator, QStringLiteral("Operátor")},
                                 {QStringLiteral("DATUM"), QStringLiteral("Datum")}});
    kis::ui::LookupCombo& operators = *m_ui->lcbxOperator;
    TelShowLookupList(operators, m_operators->Model(), QStringLiteral("OPERATOR_NAME"));

    TGloDetail calls = GloSeparatelyEditedDetail(
        QStringLiteral("Detail"), QStringLiteral("Uskutečněné &hovory"),
        QStringLiteral("select * from P_TEL_HOVORY_READ(:ID)"),
        QStringLiteral("execute procedure P_TEL_HOVORY_DELETE(:ID)"), QStringLiteral("TEL_HOVORY"),
        QStringLiteral("ID_DATOVEHO_VYUCTOVANI"), QString(),
        {TelColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 80),
         TelColumn(QStringLiteral("CAS"), QStringLiteral("Čas"), 70),
         TelColumn(QStringLiteral("TYP_HOVORU"), QStringLiteral("Typ hovoru"), 120),
         TelColumn(QStringLiteral("DELKA"), QStringLiteral("Délka[min,počet sms nebo KByte]"), 200),
         TelColumn(QStringLiteral("VOLANO_Z_PREDVOLBA"), QStringLiteral("Země (z)"), 80),
         TelColumn(QStringLiteral("VOLANO_Z_CISLA"), QStringLiteral("Voláno z čísla"), 110),
         TelColumn(QStringLiteral("VOLANO_NA_PREDVOLBA"), QStringLiteral("Země (na)"), 85),
         TelColumn(QStringLiteral("VOLANO_NA_CISLO"), QStringLiteral("Voláno na číslo"), 110),
         TelColumn(QStringLiteral("CIL"), QStringLiteral("Cíl"), 120),
         TelColumn(QStringLiteral("CENA"), QStringLiteral("Cena"), 70, true, QStringLiteral("0.00"))},
        {QStringLiteral("DATUM_CAS")});
    // The statement's calls are shown, not opened one by one.
    calls.SeparateEditing = false;
    // The calls are read by the statement's key and deleted by their own. GloAddDetail() returns
    // the grid and the query that the methods below use through m_calls, so it has to run before
    // the query's signals are connected.
    m_calls = GloAddDetail(*this, calls, nullptr);

    addAction(m_actTelHovoryImport);
    m_actTelHovoryImport->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The condition is tested again at the moment of the trigger and not left to the enabled state
    // alone.
    connect(m_actTelHovoryImport, &QAction::triggered, this, [this] {
        if (CanImport())
            TelHovoryImport();
    });
    // Fires also when the box merely follows the record, not just when the user picks an operator;
    // SmazaniHovoru() tells the two apart.
    connect(&operators, &kis::ui::LookupCombo::EditValueChanged, this, [this] { SmazaniHovoru(); });
    // CanImport() depends on the state of both queries, so a change in either one refreshes the
    // action. The casts give the list one common element type.
    for (kis::data::DataSet* dataSet :
         {static_cast<kis::data::DataSet*>(qMain()), static_cast<kis::data::DataSet*>(m_calls.Query)})
        connect(dataSet, &kis::data::DataSet::StateChanged, this, [this] { UpdateImportAction(); });
    resize(900, 560);
    OnAfterInit = [this](QObject*) { FormAfterInit(); };
}

// Defined here, where the included ui header makes the Ui type complete: a unique_ptr cannot
// delete a type that is only declared.
TTelEditDatoveVyuctovani::~TTelEditDatoveVyuctovani() = default;

kis::ui::Grid* TTelEditDatoveVyuctovani::HovoryGrid() const
{
    return m_calls.Grid;
}

void TTelEditDatoveVyuctovani::FormAfterInit()
{
    const TacHourGlassCursor cursor;
    if (!GloOpenLookupLists(*this, {m_operators}))
        return;
    // The import ends by showing its report, so it is offered only if the report's form class can
    // be obtained. The flag has to be set before UpdateImportAction(), which reads it through
    // CanImport().
    m_informationAllowed =
        AppCentre && AppCentre->GetClass(QStringLiteral("TTelInformaceImportuHovoru"), true);
    UpdateImportAction();
}

void TTelEditDatoveVyuctovani::BuildMenu()
{
    TrpsMDEditForm::BuildMenu();
    TelBuildFunctionsMenu(*this, {m_actTelHovoryImport});
}

void TTelEditDatoveVyuctovani::BuildToolbars()
{
    TrpsMDEditForm::BuildToolbars();
    TelBuildFunctionsToolbar(*this, {m_actTelHovoryImport});
}

// Proposes the next number: with 41 as the highest stored, the new statement gets 42. If the query
// fails, the user sees the error and the record goes on without a number; the date is set in
// either case.
void TTelEditDatoveVyuctovani::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsMDEditForm::DoMainQueryAfterInsert(dataSet);
    try {
        dataSet.FieldByName(QStringLiteral("CISLO"))
            .SetValue(
                FindMaxInt(QStringLiteral("CISLO"), QStringLiteral("TEL_DATOVE_VYUCTOVANI"), traMain()) + 1);
    } catch (const std::exception& error) {
        acExceptionDlg(&error, QString(), this, true, true);
    }
    dataSet.FieldByName(QStringLiteral("DATUM")).SetValue(QDateTime::currentDateTime());
}

void TTelEditDatoveVyuctovani::DataCancel()
{
    // The flag is read and cleared before the base class cancels, so one deletion leads to one
    // reading of the calls.
    const bool callsDeleted = std::exchange(m_callsDeleted, false);
    TrpsMDEditForm::DataCancel();
    // The deletion is undone with the change of operator: the calls are shown again, and a
    // further change of operator asks about them again.
    if (callsDeleted && m_calls.Query->Active()) {
        // An open query keeps the rows it has fetched, so closing and opening it is what brings
        // the restored calls back.
        DetailDataClose();
        DetailDataOpen();
        UpdateImportAction();
    }
}

// Both queries must be in the browse state, which means that no change of the statement or its
// calls is pending. The form itself must have been opened for more than viewing, with the right to
// edit, and the report's form must be available.
bool TTelEditDatoveVyuctovani::CanImport() const
{
    const TacQuery* calls = m_calls.Query;
    return calls && calls->Active() && qMain()->State() == kis::data::DataSetState::Browse &&
           calls->State() == kis::data::DataSetState::Browse && EditMode() != emBrowse && RightEdit() &&
           m_informationAllowed;
}

void TTelEditDatoveVyuctovani::UpdateImportAction()
{
    m_actTelHovoryImport->setEnabled(CanImport());
}

void TTelEditDatoveVyuctovani::TelHovoryImport()
{
    TacQuery& calls = *m_calls.Query;
    // The guard reopens the detail on every way out, an exception included. It opens the data
    // before enabling the controls, so the grid goes from the old rows straight to the new ones.
    const auto reopen = qScopeGuard([this, &calls] {
        DetailDataOpen();
        calls.EnableControls();
        UpdateImportAction();
    });
    calls.DisableControls();
    DetailDataClose();
    // The values are copied from the record, which CanImport() has found without pending changes,
    // so the import works with what the statement holds now.
    TTelStatementToImport statement;
    statement.Id = qMain()->FieldByName(QStringLiteral("ID")).AsInteger();
    statement.OperatorId = qMain()->FieldByName(Operator).AsInteger();
    statement.Number = qMain()->FieldByName(QStringLiteral("CISLO")).AsInteger();
    statement.Date = qMain()->FieldByName(QStringLiteral("DATUM")).AsDateTime();
    statement.Description = qMain()->FieldByName(QStringLiteral("POPIS")).AsString();
    // The import runs first, as the argument, and its result goes to the report. The guard follows
    // at the end of the method, so the calls are read again after both.
    TelShowImportInformation(
        *this, TelImportStatement(*this, statement, m_actTelHovoryImport->iconText(), ChooseFile));
}

void TTelEditDatoveVyuctovani::SmazaniHovoru()
{
    TacQuery& calls = *m_calls.Query;
    // Changing the record or cancelling can make the combo box signal again; the flag stops such a
    // nested call. Without loaded calls there is nothing to delete and the change of operator
    // needs no question.
    if (m_deletingCalls || !calls.Active() || calls.IsEmpty())
        return;
    // Compares the box with the record. If the record holds operator 3 and the user picks 5, they
    // differ and the question follows; if the box has just taken over the record's 3, they are
    // equal and nothing happens. An emptied box deletes nothing.
    const QVariant shown = m_ui->lcbxOperator->EditValue();
    if (shown.isNull() || shown.toInt() == qMain()->FieldByName(Operator).AsInteger())
        return;
    m_deletingCalls = true;
    const auto done = qScopeGuard([this] { m_deletingCalls = false; });
    if (acMessageDlg(GetMessage(QStringLiteral("messages.modules.telefony.confirmations.tel_delete_all")),
                     mtConfirmation, {mbOK, mbCancel}, 0) != mrOk) {
        // A refusal cancels the form's edit as a whole, not just the choice of operator.
        DataCancel();
        return;
    }
    try {
        // Runs in the main transaction and is not committed here, so the deletion shares the fate
        // of the statement's other changes.
        TacStoredProc deleteCalls;
        deleteCalls.setObjectName(QStringLiteral("qDeleteCalls"));
        deleteCalls.SetDatabase(traMain()->DefaultDatabase());
        deleteCalls.SetTransaction(traMain());
        deleteCalls.SetStoredProcName(QStringLiteral("P_TEL_HOVORY_DELETE_ALL"));
        deleteCalls.ParamByName(QStringLiteral("AID"))
            .SetValue(qMain()->FieldByName(QStringLiteral("ID")).Value());
        deleteCalls.ExecProc();
        // Set right after the deletion and before the steps that may still fail, so that a later
        // cancel knows about it even if one of them throws.
        m_callsDeleted = true;
        // The new operator is the record's before the detail is read again and the controls follow
        // the record.
        if (qMain()->State() == kis::data::DataSetState::Browse)
            qMain()->Edit();
        qMain()->FieldByName(Operator).SetValue(shown.toInt());
        const TacHourGlassCursor cursor;
        calls.DisableControls();
        // If reading the detail fails, this guard has already enabled the controls again by the
        // time the error dialog opens.
        const auto enable = qScopeGuard([&calls] { calls.EnableControls(); });
        DetailDataClose();
        DetailDataOpen();
    } catch (const std::exception& error) {
        acExceptionDlg(&error, QString(), this, true, true);
    }
}

/*
 * Edits one phone-call payment document whose counts and amounts come from the database and are
 * only shown. The constructor builds the controls and gives the base form its SQL statements; the
 * payer list and the rights check wait for FormAfterInit. Data, state and focus changes all lead
 * to UpdateFunctionActions, which enables or disables the form's two functions. OpenPrehled hands
 * the payment's payer and dates to another form, while PrepocetPlatby runs a stored procedure in
 * the main transaction and reads the record again. The record's state decides both whether the
 * dates are required and whether the payment may be recalculated.
 */
#include "tel_edit_Platby.h"

#include "tel_u_formfields.h"
#include "tel_u_list.h"

#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Names both the column and the form parameter that carries a preset payer, so
// DoMainQueryAfterInsert can copy one to the other under a single name.
const QString PayerField = QStringLiteral("ID_PLATCE");
const QString StateField = QStringLiteral("STAV_ZAZNAMU");

// The columns the insert and update procedures take, in their order after ID.
const QStringList WrittenFields{"ID_KNIHY",
                                "ID_OBDOBI",
                                "STAV_ZAZNAMU",
                                "DATUM",
                                "CISLO_DOKLADU",
                                "SCHVALENO",
                                "DATUM_PORIZENO",
                                "DATUM_ZARAZENO",
                                "DATUM_KONTROLOVANO",
                                "DATUM_AKTIVOVANO_B",
                                "DATUM_AKTIVOVANO_U",
                                "DATUM_AKTIVOVANO",
                                "DATUM_UZAVRENO",
                                "ID_PLATCE",
                                "DATUM_OD",
                                "DATUM_DO",
                                "POCET_HOVORU_F",
                                "CENA_F",
                                "POCET_HOVORU_S",
                                "CENA_S",
                                "CENA_NAD_LIMIT",
                                "UPLATNENY_BONUS",
                                "K_UHRADE"};

// Binds one named parameter per column, with :ID in front. For the insert this gives "execute
// procedure P_TEL_PLATBY_INSERT(:ID, :ID_KNIHY, :ID_OBDOBI, ..., :K_UHRADE)". The procedure
// matches its arguments by position, so a changed order in WrittenFields would send values to the
// wrong parameters.
QString ProcedureCall(const QString& procedure)
{
    QStringList parameters{QStringLiteral(":ID")};
    for (const QString& field : WrittenFields)
        parameters << u':' + field;
    return QStringLiteral("execute procedure %1(%2)").arg(procedure, parameters.join(QStringLiteral(", ")));
}

// A value the database computes, shown but never typed.
template <typename T>
T* AddShownValue(QFormLayout& layout, const QString& label, const char* name, const char* field)
{
    // T has to be a spin box type, because the button symbols and the special value text below
    // belong to QAbstractSpinBox.
    auto* control = TelAddField<T>(layout, label, name, field);
    control->setReadOnly(true);
    // Read-only alone would still let Tab and the mouse stop here; without a focus policy the box
    // is passed over.
    control->setFocusPolicy(Qt::NoFocus);
    control->setButtonSymbols(QAbstractSpinBox::NoButtons);
    control->setAlignment(Qt::AlignRight);
    control->setMaximumWidth(130);
    // A payment not computed yet shows nothing (the binder shows no value as the minimum).
    control->setSpecialValueText(QStringLiteral(" "));
    return control;
}

// An amount with two decimals, blank while the database has no value for it.
QDoubleSpinBox* AddAmount(QFormLayout& layout, const QString& label, const char* name, const char* field)
{
    auto* amount = AddShownValue<QDoubleSpinBox>(layout, label, name, field);
    amount->setDecimals(2);
    // The minimum is the value shown as blank, so it lies far below real amounts: 0 still shows as
    // a zero amount and a negative amount stays visible. The default range of a QDoubleSpinBox, 0
    // to 99.99, would clamp larger sums.
    amount->setRange(-1e15, 1e15);
    amount->setGroupSeparatorShown(true);
    return amount;
}

QSpinBox* AddCount(QFormLayout& layout, const QString& label, const char* name, const char* field)
{
    auto* count = AddShownValue<QSpinBox>(layout, label, name, field);
    // The minimum of -1 is kept for "no value": a payment with 0 calls shows 0, and a count that
    // is null shows blank. With a minimum of 0 the two could not be told apart, and the default
    // maximum of 99 would clamp higher counts.
    count->setRange(-1, std::numeric_limits<int>::max());
    return count;
}

// The text counterpart of AddShownValue. It needs no special value text, since a line edit can
// simply be empty.
QLineEdit* AddShownText(QFormLayout& layout, const QString& label, const char* name, const char* field)
{
    auto* text = TelAddField<QLineEdit>(layout, label, name, field);
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    return text;
}

kis::ui::DateEdit* AddDate(QFormLayout& layout, const QString& label, const char* name, const char* field)
{
    auto* date = TelAddField<kis::ui::DateEdit>(layout, label, name, field);
    date->setMaximumWidth(120);
    return date;
}

} // namespace

// The initializer list creates the payer list and both actions before the body runs, and
// BuildControls depends on all three.
TTelEditPlatby::TTelEditPlatby(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDocEditForm(owner, parameters, internalParameters),
      m_payers(new TGloLookupList(*this, QStringLiteral("select * from P_TEL_PLATCI_READ(null)"))),
      m_actOpenPrehled(NewGridAction(this, "actOpenPrehled", QStringLiteral("Otevřit Přehled hovorů"),
                                     QStringLiteral("Otevřit Přehled hovorů"), QStringLiteral("Funkce"),
                                     166)),
      m_actPrepocetPlatby(NewGridAction(this, "actPrepocetPlatby", QStringLiteral("Přepočítat platbu"),
                                        QStringLiteral("Přepočítat platbu"), QStringLiteral("Editace"), 71))
{
    setWindowTitle(QStringLiteral(" Platby za hovorné"));
    SetHelpContext(9190);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.PLATBY");
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    BuildControls();

    // One statement both opens the record and refreshes it, so a refreshed row has the same
    // columns as the opened one. Only the first argument is filled; the other four are passed as
    // null.
    const QString read = QStringLiteral("select * from P_TEL_PLATBY_READ(:ID, null, null, null, null)");
    qMain()->SetSQL(read);
    // Insert and update share one column list, so shown amounts such as K_UHRADE are bound on
    // saving too, with the values the record holds.
    usMain()->InsertSQL = ProcedureCall(QStringLiteral("P_TEL_PLATBY_INSERT"));
    usMain()->ModifySQL = ProcedureCall(QStringLiteral("P_TEL_PLATBY_UPDATE"));
    usMain()->DeleteSQL = QStringLiteral("execute procedure P_TEL_PLATBY_DELETE(:ID)");
    usMain()->RefreshSQL = read;
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_PLATBY");
    properties.GeneratorName = QStringLiteral("G_TEL_PLATBY");
    properties.IdentificationField = QStringLiteral("PLNE_CISLO_DOKLADU");
    properties.AllowStates = true;
    properties.AllowRecordInfo = true;
    properties.AllowFunction = true;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    // BuildControls has to run before this, as m_payerLookup is null until then.
    properties.SetStartControl(m_payerLookup);
    // The field rules are set after each opening of the query, when its fields can be found. The
    // payer is required in every state; the dates depend on the state, so RequireDateRange sets
    // them here for the loaded record and DoOnStateFieldChange sets them again when the state
    // changes.
    qMain()->AfterOpen = [this](kis::data::DataSet& dataSet) {
        if (kis::data::Field* payer = dataSet.FindField(PayerField)) {
            payer->SetRequired(true);
            payer->SetDisplayLabel(QStringLiteral("Plátce"));
        }
        RequireDateRange(dataSet);
    };

    for (QAction* action : {m_actOpenPrehled, m_actPrepocetPlatby}) {
        addAction(action);
        // The shortcut works while the focus is in this form or one of its children, so other open
        // windows do not trigger it. For this the action must be added to the form, as the line
        // above does.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Both stay off until UpdateFunctionActions has looked at the record and the rights.
        action->setEnabled(false);
    }
    connect(m_actOpenPrehled, &QAction::triggered, this, &TTelEditPlatby::OpenPrehled);
    connect(m_actPrepocetPlatby, &QAction::triggered, this, &TTelEditPlatby::PrepocetPlatby);
    // This signal comes for focus changes in the whole application, so the slot runs often and may
    // run while the form is closing. UpdateFunctionActions must therefore stay cheap and check
    // CloseForm first.
    connect(qApp, &QApplication::focusChanged, this, &TTelEditPlatby::UpdateFunctionActions);
    resize(760, 470);
    OnAfterInit = [this](QObject*) { FormAfterInit(); };
}

// Lays the page out from top to bottom: document and payer side by side, the computed amounts in
// two columns, then the warning with the recalculation button.
void TTelEditPlatby::BuildControls()
{
    auto* page = new QVBoxLayout(tsMain());
    page->setContentsMargins(4, 4, 4, 4);
    auto* header = new QHBoxLayout;
    page->addLayout(header);

    auto* documentPart = new QWidget(tsMain());
    QFormLayout& document = *TelNewFormLayout(documentPart);
    auto* number =
        TelAddField<QLineEdit>(document, QStringLiteral("Čí&slo:"), "edCisloDokladu", "CISLO_DOKLADU");
    number->setMaximumWidth(120);
    AddShownText(document, QStringLiteral("Plné číslo dokladu:"), "lblPlneCisloDokladu",
                 "PLNE_CISLO_DOKLADU");
    AddDate(document, QStringLiteral("D&atum:"), "deDatum", "DATUM");
    auto* states =
        TelAddField<QComboBox>(document, QStringLiteral("S&tav záznamu:"), "cbStavZaznamu", "STAV_ZAZNAMU");
    states->setMaximumWidth(160);
    // Hands the state box to the edit properties, which belong to the base form, where AllowStates
    // is switched on as well.
    EditProperties()->SetStateComboBox(states);
    AddShownText(document, QStringLiteral("Kniha:"), "lblKniha", "KNIHA");
    AddShownText(document, QStringLiteral("Období:"), "lblObdobi", "OBDOBI");
    header->addWidget(documentPart, 1);

    auto* payerPart = new QWidget(tsMain());
    QFormLayout& payer = *TelNewFormLayout(payerPart);
    m_payerLookup =
        TelAddField<TrpsDBGridLookup>(payer, QStringLiteral("&Plátce:"), "grlpPlatce", "ID_PLATCE");
    // ID is the key stored in ID_PLATCE and SUBJEKT the text shown for it. The last two arguments
    // name the form classes for the payer list and the payer editor.
    m_payers->Attach(*m_payerLookup, QStringLiteral("ID"), QStringLiteral("SUBJEKT"),
                     QStringLiteral("Plátce"), QStringLiteral("TTelGridPlatci"),
                     QStringLiteral("TTelEditPlatciOsoby"));
    m_payerLookup->SetListColumns({{QStringLiteral("SUBJEKT"), QStringLiteral("Plátce"), 80, 220, true},
                                   {QStringLiteral("POCET_PRIRAZENYCH_SUBJEKTU"),
                                    QStringLiteral("Počet přiřaz.subjektů"), 60, 120, true}});
    AddDate(payer, QStringLiteral("Datum &od:"), "deDatumOd", "DATUM_OD");
    AddDate(payer, QStringLiteral("Datum &do:"), "deDatumDo", "DATUM_DO");
    header->addWidget(payerPart, 1);

    auto* amountsBox = new QGroupBox(QStringLiteral("Vypočtené částky"), tsMain());
    auto* amountsRow = new QHBoxLayout(amountsBox);
    auto* callsPart = new QWidget(amountsBox);
    QFormLayout& calls = *TelNewFormLayout(callsPart);
    AddCount(calls, QStringLiteral("Počet fir.hovorů:"), "lblPocetHovoruF", "POCET_HOVORU_F");
    AddAmount(calls, QStringLiteral("Cena fir.hovorů:"), "lblCenaF", "CENA_F");
    AddCount(calls, QStringLiteral("Počet soukr.hovorů:"), "lblPocetHovoruS", "POCET_HOVORU_S");
    AddAmount(calls, QStringLiteral("Cena soukr.hovorů:"), "lblCenaS", "CENA_S");
    amountsRow->addWidget(callsPart, 1);
    auto* sumsPart = new QWidget(amountsBox);
    QFormLayout& sums = *TelNewFormLayout(sumsPart);
    AddAmount(sums, QStringLiteral("Cena nad limit:"), "lblCenaNadLimit", "CENA_NAD_LIMIT");
    AddAmount(sums, QStringLiteral("Uplatněný bonus:"), "lblUplatnenyBonus", "UPLATNENY_BONUS");
    QDoubleSpinBox* toPay = AddAmount(sums, QStringLiteral("K úhradě:"), "lblKUhrade", "K_UHRADE");
    // The font is copied, changed and set back, so only the amount to pay turns bold and the other
    // boxes keep theirs.
    QFont bold = toPay->font();
    bold.setBold(true);
    toPay->setFont(bold);
    amountsRow->addWidget(sumsPart, 1);
    page->addWidget(amountsBox);

    auto* note =
        new QLabel(QStringLiteral("Mohlo dojít ke změnám ovlivňujícím vypočtené částky platby. Před prací s "
                                  "platbami doporučujeme spustit Přepočet hovorů!"),
                   tsMain());
    note->setObjectName(QStringLiteral("lblUpozorneni"));
    note->setWordWrap(true);
    auto* recalculate = new QPushButton(tsMain());
    recalculate->setObjectName(QStringLiteral("btnPrepocetPlatby"));
    recalculate->setText(m_actPrepocetPlatby->text());
    recalculate->setEnabled(false);
    // The click goes through the action, not straight to PrepocetPlatby, so the button and the
    // shortcut share one path and a disabled action does nothing.
    connect(recalculate, &QPushButton::clicked, m_actPrepocetPlatby, &QAction::trigger);
    // QAction::changed reports a change of any property, so the enabled state is read afresh each
    // time. With the button as the context object, the connection ends when the button is
    // destroyed.
    connect(m_actPrepocetPlatby, &QAction::changed, recalculate,
            [this, recalculate] { recalculate->setEnabled(m_actPrepocetPlatby->isEnabled()); });
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(note, 1);
    noteRow->addWidget(recalculate, 0, Qt::AlignTop);
    page->addLayout(noteRow);
    page->addStretch(1);
}

// Opens the payer list first. If that fails, the rights check is skipped and m_canOpenPrehled
// keeps its initial false, so the overview action stays disabled.
void TTelEditPlatby::FormAfterInit()
{
    if (!GloOpenLookupLists(*this, {m_payers}))
        return;
    const TacFormInfo* overview =
        AppCentre ? AppCentre->FindFormInfo(QStringLiteral("TTelGridPrehledHovoru")) : nullptr;
    // The right is asked once and kept, because UpdateFunctionActions needs it at each focus
    // change. An absent AppCentre or an unknown form class counts as no right.
    m_canOpenPrehled = overview && overview->IsRightEnabled(0);
    UpdateFunctionActions();
}

void TTelEditPlatby::BuildMenu()
{
    TrpsDocEditForm::BuildMenu();
    // Only the overview action goes into the functions menu and toolbar; the recalculation has its
    // own button on the page.
    TelBuildFunctionsMenu(*this, {m_actOpenPrehled});
}

void TTelEditPlatby::BuildToolbars()
{
    TrpsDocEditForm::BuildToolbars();
    TelBuildFunctionsToolbar(*this, {m_actOpenPrehled});
}

// Runs after the base form has prepared the new record, so the values set here are the ones that
// remain.
void TTelEditPlatby::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsDocEditForm::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("SCHVALENO")).SetValue(0);
    // A payment made from the payments of one payer is his.
    if (Parameters().Exists(PayerField))
        dataSet.FieldByName(PayerField).SetValue(Parameters().GetValue(PayerField));
}

void TTelEditPlatby::DoOnStateFieldChange(kis::data::Field& field)
{
    TrpsDocEditForm::DoOnStateFieldChange(field);
    RequireDateRange(field.GetDataSet());
}

// Dates are required from state 1 upwards. In state 0, or with no state, a payment may be saved
// without them; moving to 1 makes both required, and going back to 0 releases them again.
void TTelEditPlatby::RequireDateRange(kis::data::DataSet& dataSet) const
{
    const kis::data::Field* state = dataSet.FindField(StateField);
    const bool required = state && !state->IsNull() && state->AsInteger() >= 1;
    const std::pair<const char*, const char*> dates[] = {{"DATUM_OD", "Datum od"}, {"DATUM_DO", "Datum do"}};
    for (const auto& [name, label] : dates)
        if (kis::data::Field* date = dataSet.FindField(QLatin1String(name))) {
            // Set in both directions, not only to true, so that a return to a lower state lifts
            // the requirement.
            date->SetRequired(required);
            // The label gives the field a readable name in place of its column name, such as
            // "Datum od" for DATUM_OD.
            date->SetDisplayLabel(QString::fromUtf8(label));
        }
}

void TTelEditPlatby::DoMainDataSourceDataChange()
{
    TrpsDocEditForm::DoMainDataSourceDataChange();
    UpdateFunctionActions();
}

void TTelEditPlatby::DoMainDataSourceStateChange()
{
    TrpsDocEditForm::DoMainDataSourceStateChange();
    UpdateFunctionActions();
}

// The procedure works on the stored row, found by its ID. A record still being inserted has no
// such row yet, and unsaved edits would not enter the calculation, so both cases are refused, as
// are browsing mode and an empty or closed query.
bool TTelEditPlatby::CanRecalculate() const
{
    const TacQuery* query = GetMainQuery();
    if (!query || !query->Active() || query->IsEmpty() || BrowsingMode() || GetDataChanged() ||
        query->State() == kis::data::DataSetState::Insert)
        return false;
    const kis::data::Field* state = query->FindField(StateField);
    // States 0 and 1 allow a recalculation; 2 and above refuse it, and so does a missing state.
    return state && !state->IsNull() && state->AsInteger() < 2;
}

// The one place that enables the actions. Data, state and focus changes as well as FormAfterInit
// call it, so a new condition belongs here or in CanRecalculate.
void TTelEditPlatby::UpdateFunctionActions()
{
    if (CloseForm())
        return;
    m_actOpenPrehled->setEnabled(m_canOpenPrehled);
    m_actPrepocetPlatby->setEnabled(CanRecalculate());
}

void TTelEditPlatby::OpenPrehled()
{
    const TacQuery* query = GetMainQuery();
    // Fields are looked up only in an open query; otherwise the pointer stays null and the check
    // below ends the call.
    const kis::data::Field* payer = query && query->Active() ? query->FindField(PayerField) : nullptr;
    // The right is tested again, since this method is public and can be called without the action.
    if (!m_canOpenPrehled || !payer || payer->IsNull())
        return;
    const TacHourGlassCursor cursor;
    TrpsClassCreator creator;
    if (!creator.SetClassName(QStringLiteral("TTelGridPrehledHovoru"), true))
        return;
    TVarList& parameters = creator.Parameters();
    // A payment being made has no calls of its own yet: the overview shows the payer's range.
    if (query->State() != kis::data::DataSetState::Insert)
        parameters.PutValue(QStringLiteral("AID_PLATBY"), query->FieldByName(QStringLiteral("ID")).Value());
    // The payer is known to be set here, but the dates may still be null: below state 1 they are
    // not required.
    parameters.PutValue(QStringLiteral("AID_PLATCE"), payer->Value());
    parameters.PutValue(QStringLiteral("ADATUM_OD"), query->FieldByName(QStringLiteral("DATUM_OD")).Value());
    parameters.PutValue(QStringLiteral("ADATUM_DO"), query->FieldByName(QStringLiteral("DATUM_DO")).Value());
    try {
        creator.CreateClass();
    } catch (const std::exception& error) {
        if (AppCentre)
            AppCentre->AppException(this, error);
    }
}

// Repeats the check made for the action, because the method is public and the record may have
// changed since the last update.
void TTelEditPlatby::PrepocetPlatby()
{
    if (!CanRecalculate())
        return;
    TacTransaction* transaction = traMain();
    {
        // The cursor object lives until the end of this inner block, so the hourglass is gone
        // before the record is read again.
        const TacHourGlassCursor cursor;
        try {
            // A transaction that is already running is used as it is; StartTransaction is called
            // only when there is none.
            if (!transaction->InTransaction())
                transaction->StartTransaction();
            TacStoredProc recalculation;
            recalculation.SetDatabase(transaction->DefaultDatabase());
            recalculation.SetTransaction(transaction);
            recalculation.SetStoredProcName(QStringLiteral("P_TEL_PREPOCET_PLATBY"));
            // The record's ID is the only argument; the results reach the form through the refresh
            // below, not through output parameters.
            recalculation.ParamByName(QStringLiteral("AID")).SetValue(GetEditedRecordID());
            recalculation.ExecProc();
            // Makes the new amounts permanent but keeps the transaction context, so queries open
            // in this transaction need not be reopened.
            transaction->CommitRetaining();
        } catch (const std::exception& error) {
            // StartTransaction itself may have thrown, so there is not always something to roll
            // back. The retaining form again keeps the transaction context.
            if (transaction->InTransaction())
                transaction->RollbackRetaining();
            // The handler does not return, so after an error the record is read again too and
            // shows what the database holds.
            acExceptionDlg(&error, QString(), this, true, true);
        }
    }
    // The saved record again with its new amounts, read as "Obnovit data" reads it.
    MainDataRefresh();
    // Asks for the conditions again, as the refreshed record may have come back with another
    // state.
    UpdateFunctionActions();
}

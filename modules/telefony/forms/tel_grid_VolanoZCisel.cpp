/*
 * Lists the numbers that calls were made from and lets the user add a number to the firm's
 * register or edit it there. Three date fields are passed to the list's procedure by
 * FilterDataset. The register key of a row decides which action applies: a row without a key can
 * be added, a row with one can be edited. A timer keeps the two actions in step with the grid, and
 * both end in ShowPhoneEditor, which opens the shared phone editor and then reads the list again.
 */
#include "tel_grid_VolanoZCisel.h"

#include "tel_u_list.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

const QString PhoneEditor = QStringLiteral("TGloEditTelefony");
const QString RegisterKey = QStringLiteral("ID_TELEFONU_FIREMNI");
// More selected numbers than one editor takes at once.
constexpr int EditLimit = 1500;

// A column the list reads for its actions, never shown.
kis::ui::GridColumn Hidden(const QString& field)
{
    // The list needs three such fields: the register key, which decides between adding and
    // editing, and the country and number that a new record starts with.
    kis::ui::GridColumn column = TelColumn(field, {}, 80, false);
    column.Customizable = false;
    return column;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy makes the letter after the ampersand in the text a shortcut to the field:
    // "Přiřazeno &k:" moves the focus to its date with Alt+K. The field has to exist before its
    // label is made.
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TTelGridVolanoZCisel::TTelGridVolanoZCisel(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsExtGridForm(owner, parameters, internalParameters)
{
    // The empty entries stand for the table and the deleting procedure, so the editor's class
    // keeps its sixth place. The editor belongs to the phone register, not to this list of calling
    // numbers.
    TelSetUpList(
        *this, {QStringLiteral("  Přehled aktivních čísel"),
                9080,
                QStringLiteral("TELEFONY.AKTIVNI_CISLA"),
                QStringLiteral("P_TEL_VOLANO_Z_CISEL"),
                {},
                PhoneEditor,
                {},
                {TelColumn(QStringLiteral("VOLANO_ZE_ZEME"), QStringLiteral("Země"), 60),
                 TelColumn(QStringLiteral("VOLANO_Z_CISLA"), QStringLiteral("Číslo"), 120),
                 TelColumn(QStringLiteral("VOLAJICI"), QStringLiteral("Volající"), 180),
                 TelColumn(QStringLiteral("VOLAJICI_OSOBA"), QStringLiteral("Volající kontaktní osoba"), 170),
                 TelColumn(QStringLiteral("VOLAJICI_FIRMA"), QStringLiteral("Volající kontakt"), 170),
                 TelColumn(QStringLiteral("POCET_HOVORU"), QStringLiteral("Pocet hovoru"), 90),
                 Hidden(RegisterKey), Hidden(QStringLiteral("ID_ZEME")), Hidden(QStringLiteral("TELEFON"))},
                {QStringLiteral("VOLAJICI"), QStringLiteral("VOLANO_Z_CISLA")}});
    TrpsGridProperties& properties = *GridProperties();
    properties.AllowFunction = true;
    properties.AllowPrint = true;
    // The filter strip built below is placed in this panel.
    properties.TopPanelVisible = true;
    // A number that is not in the firm's register yet stands out until it is added.
    TelEmphasizeRows(*this, RegisterKey, [](const QVariant& key) { return key.isNull(); });

    // The filters stand in a strip of their own inside the window's top panel.
    auto* panel = new QWidget(TopPanel());
    panel->setObjectName(QStringLiteral("pnlFiltr"));
    // The top panel must already have a layout at this point, as the pointer is used without a
    // test.
    TopPanel()->layout()->addWidget(panel);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    m_datumK = new kis::ui::DateEdit(panel);
    m_datumK->setObjectName(QStringLiteral("dedDatumK"));
    layout->addWidget(BuddyLabel(QStringLiteral("Přiřazeno &k:"), m_datumK, panel));
    layout->addWidget(m_datumK);
    auto* period = new QGroupBox(QStringLiteral("Čísla z období"), panel);
    auto* periodLayout = new QHBoxLayout(period);
    m_datumOd = new kis::ui::DateEdit(period);
    m_datumOd->setObjectName(QStringLiteral("dedDatumOd"));
    m_datumDo = new kis::ui::DateEdit(period);
    m_datumDo->setObjectName(QStringLiteral("dedDatumDo"));
    periodLayout->addWidget(BuddyLabel(QStringLiteral("&Od:"), m_datumOd, period));
    periodLayout->addWidget(m_datumOd);
    periodLayout->addWidget(BuddyLabel(QStringLiteral("D&o:"), m_datumDo, period));
    periodLayout->addWidget(m_datumDo);
    layout->addWidget(period);
    auto* reload = new QPushButton(QStringLiteral("Přenačist data"), panel);
    reload->setObjectName(QStringLiteral("cxButton1"));
    // The button does nothing until AfterBuildUserInterface has filled in the date and cleared the
    // flag.
    connect(reload, &QPushButton::clicked, this, [this] {
        if (!m_initialising)
            RefreshData();
    });
    layout->addWidget(reload);
    layout->addStretch(1);
    // The height is taken from the finished strip, so this has to follow the last widget added to
    // it; a filter added later would not be counted.
    TopPanel()->setMinimumHeight(panel->sizeHint().height() + 4);

    const QString category = QStringLiteral("EditaceTelefonu");
    actNewTelRecord =
        NewGridAction(this, "actNewTelRecord", QStringLiteral("Založit tel.číslo do firemního seznamu"),
                      QStringLiteral("Založit tel.číslo do firemního seznamu"), category, 131);
    actEditTelRecord =
        NewGridAction(this, "actEditTelRecord", QStringLiteral("Upravit tel.číslo v firemním seznamu"),
                      QStringLiteral("Upravit tel.číslo v firemním seznamu"), category, 130);
    // Kept for BuildMenu and BuildToolbars, which place these actions; the reports below go into
    // the menu only.
    m_functions = {actNewTelRecord, actEditTelRecord};
    connect(actNewTelRecord, &QAction::triggered, this, &TTelGridVolanoZCisel::NewTelRecord);
    connect(actEditTelRecord, &QAction::triggered, this, &TTelGridVolanoZCisel::EditTelRecord);
    m_reports = TelAddReports(
        *this, {{"actSeznamSubjektuATelefonuDatum", QStringLiteral("Jmenný telefonní seznam"),
                 QStringLiteral("GLOBALNI.SEZNAMSUBJEKTUATELEFONUDATUM")},
                {"actSeznamSubjektuATelefonuObdobi",
                 QStringLiteral("Historie přiřazení telefonních čísel dle subjektů"),
                 QStringLiteral("GLOBALNI.SEZNAMSUBJEKTUATELEFONUOBDOBI")},
                {"actSeznamTelefonuASubjektuDatum", QStringLiteral("Telefonní seznam"),
                 QStringLiteral("GLOBALNI.SEZNAMTELEFONUASUBJEKTUDATUM")},
                {"actSeznamTelefonuASubjektuObdobi", QStringLiteral("Historie přiřazení telefonních čísel"),
                 QStringLiteral("GLOBALNI.SEZNAMTELEFONUASUBJEKTUOBDOBI")}});
    // The right is taken from the phone editor's own form, not from this list. Without the
    // application centre or without a record of that form the result is false, and both actions
    // stay disabled.
    OnBeforeInit = [this](QObject*) {
        const TacFormInfo* info = AppCentre ? AppCentre->FindFormInfo(PhoneEditor) : nullptr;
        m_canEditPhones = info && info->IsRightEnabled(0);
    };
    // The actions depend on the focused row, the selection and the state of the data set. Asking
    // four times a second covers them all without a signal for each; the timer belongs to the form
    // and ends with it.
    auto* timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &TTelGridVolanoZCisel::UpdateFunctionActions);
    timer->start();
    resize(900, 500);
}

void TTelGridVolanoZCisel::AfterBuildUserInterface()
{
    TrpsExtGridForm::AfterBuildUserInterface();
    // Only this date gets a starting value here. It is set before the flag is cleared, so the
    // first reload by the button already has it.
    m_datumK->setDate(QDate::currentDate());
    m_initialising = false;
}

void TTelGridVolanoZCisel::BuildMenu()
{
    TrpsExtGridForm::BuildMenu();
    TelBuildFunctionsMenu(*this, m_functions);
    TelBuildPrintMenu(*this, m_reports);
}

void TTelGridVolanoZCisel::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    TelBuildFunctionsToolbar(*this, m_functions);
}

void TTelGridVolanoZCisel::FilterDataset()
{
    TrpsExtGridForm::FilterDataset();
    // The dates are parameters of the list's own procedure, so they are not passed when another
    // data set is current.
    if (GetCurrentDataSet() != spSeznam())
        return;
    const std::vector<TTelListParam> values = {{"ADATUM_K", TelDateParam(*m_datumK)},
                                               {"ADATUM_OD", TelDateParam(*m_datumOd)},
                                               {"ADATUM_DO", TelDateParam(*m_datumDo)}};
    TelSetListParams(*this, values);
}

kis::Variant TTelGridVolanoZCisel::FocusedValue(const QString& field) const
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const kis::data::Field* column = dataSet ? dataSet->FindField(field) : nullptr;
    const int row = FocusedRow();
    // Null comes back for a missing data set, an unknown field and no focused row alike. A caller
    // that has to tell these from an empty value must test for them itself, as
    // UpdateFunctionActions does.
    return column && row >= 0 ? dataSet->ValueAt(row, column->FieldNo()) : kis::Variant::Null();
}

QStringList TTelGridVolanoZCisel::SelectedRegisterKeys() const
{
    QStringList keys;
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const kis::data::Field* key = dataSet ? dataSet->FindField(RegisterKey) : nullptr;
    if (!key)
        return keys;
    // Rows without a register key are left out, so the result can be shorter than the selection:
    // keys 12, null and 15 give "12" and "15".
    for (const int row : Grid()->SelectedSourceRows())
        if (const kis::Variant value = dataSet->ValueAt(row, key->FieldNo()); !value.IsEmptyOrNull())
            keys << value.AsString();
    return keys;
}

void TTelGridVolanoZCisel::UpdateFunctionActions()
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    // The data set and the key field are tested here because FocusedValue returns null without
    // them, which would otherwise pass for a number not yet registered. With several rows
    // selected, at least one must be registered: three selected rows without a key disable both
    // actions.
    const bool enabled = m_canEditPhones && GetWorkWithGrid() && dataSet && dataSet->Active() &&
                         !dataSet->IsEmpty() && dataSet->FindField(RegisterKey) &&
                         (SelectedCount() <= 1 || !SelectedRegisterKeys().isEmpty());
    // The focused row alone picks the action, so the two are never enabled together.
    const bool registered = !FocusedValue(RegisterKey).IsEmptyOrNull();
    actEditTelRecord->setEnabled(enabled && registered);
    actNewTelRecord->setEnabled(enabled && !registered);
}

void TTelGridVolanoZCisel::ShowPhoneEditor(int mode, const kis::Variant& records, const kis::Variant& country,
                                           const kis::Variant& number)
{
    try {
        TrpsClassCreator creator;
        // Without the editor's class there is nothing to show, and the list is not read again.
        if (!creator.SetClassName(PhoneEditor, true))
            return;
        creator.SetClassOwner(AppCentre ? AppCentre->FindModuleCentre(PhoneEditor) : nullptr);
        creator.SetCallForm(this);
        creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                              QString::fromLatin1(metaObject()->className()));
        creator.InternalParameters().PutValue(QLatin1String(csEditMode), mode);
        if (!records.IsEmptyOrNull())
            creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), records);
        // Only a new record is prefilled, with the country and number of the calling row; an
        // existing one is found by the keys in csEditedRecords.
        if (mode == emNew) {
            creator.Parameters().PutValue(QStringLiteral("ID_ZEME"), country);
            creator.Parameters().PutValue(QStringLiteral("TELEFON"), number);
        }
        {
            // The inner block ends the wait cursor's life before the list is read again.
            const TacHourGlassCursor cursor;
            creator.CreateClassAndShowModal();
        }
        // Runs however the editor was closed, as its result is not looked at. A failure in the
        // reading is reported by the same handler as one in the editor.
        RefreshData();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

void TTelGridVolanoZCisel::EditTelRecord()
{
    // The limit itself is refused: 1499 selected rows go on, 1500 do not. The message's name
    // carries the same number, so the two have to change together.
    if (SelectedCount() >= EditLimit) {
        acMessageDlg(GetMessage(QStringLiteral("messages.errors.cannot_edit_1500_and_more")), mtError, {mbOK},
                     0);
        return;
    }
    // With one row or none selected, the focused row's key is passed as a single value.
    kis::Variant records = FocusedValue(RegisterKey);
    if (SelectedCount() > 1) {
        // A larger selection replaces it with a list of whole numbers. Rows not in the register
        // are dropped, so rows with keys 12, null and 15 open the editor for 12 and 15.
        std::vector<kis::Variant> keys;
        for (const QString& key : SelectedRegisterKeys())
            keys.emplace_back(key.toInt());
        records = kis::Variant(std::move(keys));
    }
    ShowPhoneEditor(emOpen, records, {}, {});
}

void TTelGridVolanoZCisel::NewTelRecord()
{
    // Any answer other than OK leaves without opening the editor.
    if (acMessageDlg(
            GetMessage(QStringLiteral("messages.modules.telefony.confirmations.add_telephone_number")),
            mtConfirmation, {mbOK, mbCancel}, 0) != mrOk)
        return;
    // The new record is made from the focused row alone, even when more rows are selected. No keys
    // are passed, since the number has none yet.
    ShowPhoneEditor(emNew, {}, FocusedValue(QStringLiteral("ID_ZEME")),
                    FocusedValue(QStringLiteral("TELEFON")));
}

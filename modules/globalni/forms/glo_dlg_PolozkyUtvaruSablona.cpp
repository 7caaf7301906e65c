/*
 * Writes a unit's items into a new template, given by code and name, or into an existing one
 * picked from a list. The choices in the window feed UpdateControls, which decides whether OK is
 * enabled; OK runs Apply, which reads the unit from the window's parameters, may ask about special
 * items and passes everything to one stored procedure. GetParam packs the choices into the number
 * that procedure receives.
 */
#include "glo_dlg_PolozkyUtvaruSablona.h"

#include "ui_glo_dlg_PolozkyUtvaruSablona.h"

#include "glo_UnitRegisters.h"
#include "glo_u_unitsdialog.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/ui/ac_Dialogs.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/models/ac_Units.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QAction>

TGloPolozkyUtvaruSablona::TGloPolozkyUtvaruSablona(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloPolozkyUtvaruSablona>()), m_work(std::make_unique<TGloUnitsWork>(*this))
{
    SetHelpContext(9447);
    m_ui->setupUi(pnlClient());
    GloSetUpUnitForm(*this, QStringLiteral(" Aplikace položek útvaru na vybranou šablonu"),
                     QStringLiteral("GLOBALNI.SABLONY_UTVARU"));
    m_actOk = GloDialogOkAction(*this, [this] { Apply(); });
    BindButton(Button1(), m_actOk);
    for (QRadioButton* radio : {m_ui->rbNove, m_ui->rbStavajici})
        connect(radio, &QRadioButton::toggled, this, &TGloPolozkyUtvaruSablona::UpdateControls);
    for (QLineEdit* edit : {m_ui->edKod, m_ui->edNazev})
        connect(edit, &QLineEdit::textChanged, this, &TGloPolozkyUtvaruSablona::UpdateControls);
    connect(m_ui->cbSablony, &QComboBox::currentIndexChanged, this,
            &TGloPolozkyUtvaruSablona::UpdateControls);
    for (QCheckBox* box : {m_ui->chckA, m_ui->chckB, m_ui->chckC})
        connect(box, &QCheckBox::toggled, this, &TGloPolozkyUtvaruSablona::UpdateControls);
    // The first call sets the state before the templates are filled; OpenTemplates repeats it when
    // the list is there.
    UpdateControls();
    OnAfterInit = [this](QObject*) { OpenTemplates(); };
}

TGloPolozkyUtvaruSablona::~TGloPolozkyUtvaruSablona() = default;

void TGloPolozkyUtvaruSablona::OpenTemplates()
{
    GloFillTemplates(*this, *m_work, *m_ui->cbSablony);
    UpdateControls();
}

void TGloPolozkyUtvaruSablona::UpdateControls()
{
    const bool created = m_ui->rbNove->isChecked();
    m_ui->gbNova->setEnabled(created);
    m_ui->gbStavajici->setEnabled(!created);
    // A new template needs both a code and a name; an existing one needs a chosen template and at
    // least one of the three boxes ticked.
    const bool named = !m_ui->edKod->text().isEmpty() && !m_ui->edNazev->text().isEmpty();
    const bool chosen = GloTemplateChosen(*m_ui->cbSablony) &&
                        (m_ui->chckA->isChecked() || m_ui->chckB->isChecked() || m_ui->chckC->isChecked());
    m_actOk->setEnabled(created ? named : chosen);
}

int TGloPolozkyUtvaruSablona::GetParam(bool withSpecial) const
{
    int param = withSpecial ? 16 : 0;
    // A new template gives 1 | 2 = 3, or 19 with special items. For an existing one with chckA and
    // chckC ticked the result is 2 | 8 = 10, or 26 with special items, and bit 0 stays clear.
    if (m_ui->rbNove->isChecked())
        return param | 1 | 2;
    if (m_ui->chckA->isChecked())
        param |= 2;
    if (m_ui->chckB->isChecked())
        param |= 4;
    if (m_ui->chckC->isChecked())
        param |= 8;
    return param;
}

bool TGloPolozkyUtvaruSablona::UnitHasSpecialItems(int unitID) const
{
    // Without an active units list, or for an id it does not know, the answer is no, and Apply
    // then asks nothing.
    const TacUnits* units = AppCentre ? AppCentre->Units() : nullptr;
    const TacUnit* unit = units && units->Active() ? units->GetUnitByID(unitID) : nullptr;
    return unit && unit->GetUnitItemsSpecialCount() > 0;
}

void TGloPolozkyUtvaruSablona::Apply()
{
    const int templateID = GloChosenTemplate(*m_ui->cbSablony);
    const QString records = QLatin1String(csEditedRecords);
    if (Parameters().Exists(records)) {
        const TacHourGlassCursor cursor;
        const kis::Variant value = Parameters().GetValue(records);
        // Only a single non-empty value is taken as the unit; an array, null or empty text gives
        // -1.
        const int unitID =
            value.IsEmptyOrNull() || value.IsArray() || value.AsString().isEmpty() ? -1 : value.AsInt();
        // The question comes up only for a unit with special items, and any answer but Yes leaves
        // them out.
        const bool withSpecial =
            UnitHasSpecialItems(unitID) &&
            acMessageDlg(QStringLiteral(
                             "Ve vybraném útvaru jsou speciální položky. Chcete je také vložit do šablony?"),
                         mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
        m_work->Run(QStringLiteral("Nepovedlo se vytvořit šablonu z útvaru."), [&] {
            m_work->Execute(QStringLiteral("P_GLO_POLOZKY_SABLON_UTVARU_EXU"),
                            {{"AID_GLO_UTVARY", unitID},
                             {"AID_GLO_SABLONY_UTVARU", templateID},
                             {"AKOD", m_ui->edKod->text()},
                             {"ANAZEV", m_ui->edNazev->text()},
                             {"APARAM", GetParam(withSpecial)}});
        });
    }
    SetModalResult(mrOk);
}

/*
 * Applies one item template to all the units handed over in the window's parameters. The template
 * list is filled after initialisation, each change of the list or the boxes goes through
 * UpdateControls to enable OK, and Apply sends the unit list, the template and the packed boxes to
 * a stored procedure in a single call.
 */
#include "glo_dlg_SablonyUtvaru.h"

#include "ui_glo_dlg_SablonyUtvaru.h"

#include "glo_UnitRegisters.h"
#include "glo_u_unitsdialog.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QAction>
#include <QCoreApplication>

TGloSablonyUtvaru::TGloSablonyUtvaru(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloSablonyUtvaru>()),
      m_work(std::make_unique<TGloUnitsWork>(*this))
{
    SetHelpContext(9442);
    m_ui->setupUi(pnlClient());
    GloSetUpUnitForm(*this, QStringLiteral(" Aplikace šablony položek útvaru na vybrané útvary"),
                     QStringLiteral("GLOBALNI.SABLONY_UTVARU"));
    m_actOk = GloDialogOkAction(*this, [this] { Apply(); });
    BindButton(Button1(), m_actOk);
    connect(m_ui->cbSablony, &QComboBox::currentIndexChanged, this, &TGloSablonyUtvaru::UpdateControls);
    for (QCheckBox* box : {m_ui->chckA, m_ui->chckB, m_ui->chckBa, m_ui->chckBb, m_ui->chckBc, m_ui->chckBd})
        connect(box, &QCheckBox::toggled, this, &TGloSablonyUtvaru::UpdateControls);
    UpdateControls();
    OnAfterInit = [this](QObject*) { OpenTemplates(); };
}

TGloSablonyUtvaru::~TGloSablonyUtvaru() = default;

void TGloSablonyUtvaru::OpenTemplates()
{
    GloFillTemplates(*this, *m_work, *m_ui->cbSablony);
    UpdateControls();
}

void TGloSablonyUtvaru::UpdateControls()
{
    const bool overwrite = m_ui->chckB->isChecked();
    for (QCheckBox* box : {m_ui->chckBa, m_ui->chckBb, m_ui->chckBc, m_ui->chckBd})
        box->setEnabled(overwrite);
    // Overwriting counts as a choice only with at least one respect ticked: chckB alone keeps OK
    // disabled, chckB with chckBc enables it once a template is chosen.
    const bool respect = m_ui->chckBa->isChecked() || m_ui->chckBb->isChecked() ||
                         m_ui->chckBc->isChecked() || m_ui->chckBd->isChecked();
    m_actOk->setEnabled(GloTemplateChosen(*m_ui->cbSablony) &&
                        (m_ui->chckA->isChecked() || (overwrite && respect)));
}

int TGloSablonyUtvaru::GetParam() const
{
    int param = 0;
    // The position in the array is the bit number, so reordering the boxes changes what the
    // procedure receives. With chckA, chckB and chckBb ticked the result is 1 + 2 + 8 = 11.
    const QCheckBox* boxes[] = {m_ui->chckA,  m_ui->chckB,  m_ui->chckBa,
                                m_ui->chckBb, m_ui->chckBc, m_ui->chckBd};
    for (int bit = 0; bit < 6; ++bit)
        if (boxes[bit]->isChecked())
            param |= 1 << bit;
    return param;
}

void TGloSablonyUtvaru::Apply()
{
    const int templateID = GloChosenTemplate(*m_ui->cbSablony);
    if (Parameters().Exists(QLatin1String(csEditedRecords))) {
        const TacHourGlassCursor cursor;
        // All units travel as one text such as "(4,9,12)", so the procedure is called once and not
        // per unit.
        const QString units = GloRecordsListText(Parameters());
        m_work->Run(QStringLiteral("Nepovedlo se aplikovat šablonu položek útvaru na vybrané útvary!"), [&] {
            m_work->Execute(
                QStringLiteral("P_GLO_POLOZKY_UTVARU_EX_UI"),
                {{"AID_GLO_UTVARY", units}, {"AID_GLO_SABLONY_UTVARU", templateID}, {"APARAM", GetParam()}});
        });
    }
    QCoreApplication::processEvents();
    SetModalResult(mrOk);
}

/*
 * Edits a billing template, in which two check boxes decide whether the lookups beside them may be
 * used. Each box is connected twice: toggled only enables or disables its lookups, while clicked
 * also empties them if the record is being edited. The handlers read the box itself, so they can
 * be run at any time to bring the lookups in line, as OnAfterInit does once the lists are open.
 */
#include "tel_edit_SablonyVyuctovani.h"

#include "ui_tel_edit_SablonyVyuctovani.h"

#include "tel_u_lookups.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QAbstractItemModel>

namespace {

// Writes only when something is chosen, so an empty lookup gets no needless change.
void Clear(kis::ui::LookupCombo& lookup)
{
    if (!lookup.EditValue().isNull())
        lookup.SetEditValue({});
}

} // namespace

TTelEditSablonyVyuctovani::TTelEditSablonyVyuctovani(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TTelEditSablonyVyuctovani>()),
      m_intervals(
          new TGloLookupList(*this, QStringLiteral("select * from P_TEL_CASOVE_INTERVALY_READ(null)"))),
      m_limits(new TGloLookupList(*this, QStringLiteral("select * from P_TEL_OMEZENI_OST_HOVORU_READ(null)")))
{
    setWindowTitle(QStringLiteral(" Šablony vyúčtování hovorného"));
    SetHelpContext(9050);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.SABLONY_VYUCTOVANI");
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_VYUCTOVANI_SABLONY_READ"),
        QStringLiteral("P_TEL_VYUCTOVANI_SABLONY_INSERT"), QStringLiteral("P_TEL_VYUCTOVANI_SABLONY_UPDATE"),
        QStringLiteral("P_TEL_VYUCTOVANI_SABLONY_DELETE"),
        {QStringLiteral("NAZEV"), QStringLiteral("UHRADA_FIREMNICH_HOVORU"),
         QStringLiteral("ID_CAS_INTERVALU_FIREMNICH"), QStringLiteral("UHRADA_OSTATNICH_HOVORU"),
         QStringLiteral("ID_CAS_INTERVALU_OSTATNICH"), QStringLiteral("ID_LIMITU")});
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_VYUCTOVANI_SABLONY");
    properties.GeneratorName = QStringLiteral("G_TEL_VYUCTOVANI_SABLONY_ID");
    properties.IdentificationField = QStringLiteral("NAZEV");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.SetStartControl(m_ui->edNazev);
    GloSetRequiredFields(*this, {{QStringLiteral("NAZEV"), QStringLiteral("Název")}});
    // Both interval lookups share the one list of m_intervals. The grid and editor are named by
    // string, so renaming those classes must be followed here.
    for (TrpsDBGridLookup* interval : {m_ui->lcIntervalFiremnich, m_ui->lcIntervalOstatnich})
        TelShowGridLookupList(*interval, m_intervals->Model(), QStringLiteral("NAZEV"),
                              QStringLiteral("TTelGridCasoveIntervaly"),
                              QStringLiteral("TTelEditCasoveIntervaly"));
    TelShowGridLookupList(*m_ui->lcLimit, m_limits->Model(), QStringLiteral("POPIS"),
                          QStringLiteral("TTelGridOmezeniOstHovoru"),
                          QStringLiteral("TTelEditOmezeniOstHovoru"));
    // A shown record sets the boxes too; only the user's click clears the choices.
    connect(m_ui->chbUhradaFiremnich, &QCheckBox::toggled, this, [this] { FiremniChanged(false); });
    connect(m_ui->chbUhradaOstatnich, &QCheckBox::toggled, this, [this] { OstatniChanged(false); });
    // Qt emits clicked only for the user's own action, not for setChecked, and after toggled.
    // Editing() is asked at the moment of the click, so outside an edit nothing is cleared.
    connect(m_ui->chbUhradaFiremnich, &QCheckBox::clicked, this, [this] { FiremniChanged(Editing()); });
    connect(m_ui->chbUhradaOstatnich, &QCheckBox::clicked, this, [this] { OstatniChanged(Editing()); });
    resize(960, 420);
    // If the lists can't be opened, the lookups are left as they are. Otherwise the first pass
    // sets their enabled state even when no box has changed since the page was built.
    OnAfterInit = [this](QObject*) {
        if (!GloOpenLookupLists(*this, {m_intervals, m_limits}))
            return;
        FiremniChanged(false);
        OstatniChanged(false);
    };
}

TTelEditSablonyVyuctovani::~TTelEditSablonyVyuctovani() = default;

// A new template starts with both payments off as 0 rather than null, so the boxes have a definite
// state.
void TTelEditSablonyVyuctovani::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsExtEditForm::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("UHRADA_FIREMNICH_HOVORU")).SetValue(0);
    dataSet.FieldByName(QStringLiteral("UHRADA_OSTATNICH_HOVORU")).SetValue(0);
}

bool TTelEditSablonyVyuctovani::Editing() const
{
    const kis::data::DataSetState state = qMain()->State();
    return state == kis::data::DataSetState::Edit || state == kis::data::DataSetState::Insert;
}

// For example, a user's click that unchecks the box while editing disables the interval and
// empties it; showing a record with the box unchecked only disables it.
void TTelEditSablonyVyuctovani::FiremniChanged(bool byUser)
{
    const bool pays = m_ui->chbUhradaFiremnich->isChecked();
    m_ui->lcIntervalFiremnich->setEnabled(pays);
    if (byUser)
        Clear(*m_ui->lcIntervalFiremnich);
}

// This box governs two lookups, the limit and the interval, and they are enabled and cleared
// together.
void TTelEditSablonyVyuctovani::OstatniChanged(bool byUser)
{
    const bool pays = m_ui->chbUhradaOstatnich->isChecked();
    m_ui->lcLimit->setEnabled(pays);
    m_ui->lcIntervalOstatnich->setEnabled(pays);
    if (byUser) {
        Clear(*m_ui->lcLimit);
        Clear(*m_ui->lcIntervalOstatnich);
    }
}

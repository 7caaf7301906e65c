/*
 * Edits the assignment of a PBX branch to a subject for a date range. The controls come from a
 * generated Ui class, and the constructor connects them to three lookup lists: exchanges, branches
 * and subjects. The exchange chosen narrows the branches offered: FilterBranches runs at each
 * change of the exchange and once more after the lists have been opened.
 */
#include "tel_edit_PobockyKSubjektum.h"

#include "ui_tel_edit_PobockyKSubjektum.h"

#include "tel_u_lookups.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include <QAbstractItemModel>
#include <QKeySequence>

TTelEditPobockyKSubjektum::TTelEditPobockyKSubjektum(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TTelEditPobockyKSubjektum>()),
      m_pbxs(new TGloLookupList(*this, QStringLiteral("select * from P_TEL_USTREDNY_READ(null)"))),
      m_branches(
          new TGloLookupList(*this, QStringLiteral("select * from P_TEL_USTREDNY_POBOCKY_READ(null)"))),
      m_subjects(new TGloLookupList(
          *this,
          QStringLiteral("select ID, ID_REFERENCE, ID_OSOBY, ID_FIRMY, FIRMA, OSOBA, SUBJEKT, EMAIL, WEB, "
                         "ICO from P_GLO_SUBJEKTY_FIREMNI_READ(null, null)")))
{
    setWindowTitle(QStringLiteral(" Pobočky k subjektům"));
    SetHelpContext(9270);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.POBOCKY_K_SUBJEKTUM");
    // The lookups do not exist before this call, so the code that uses m_ui's controls has to stay
    // below it.
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    // ID_USTREDNY is saved next to ID_POBOCKY, so the exchange is part of the record and not
    // merely a filter for the branch list.
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_USTREDNY_POBOCKY_SUB_READ"),
        QStringLiteral("P_TEL_USTREDNY_POBOCKY_SUB_INS"), QStringLiteral("P_TEL_USTREDNY_POBOCKY_SUB_UPD"),
        QStringLiteral("P_TEL_USTREDNY_POBOCKY_SUB_DEL"),
        {QStringLiteral("ID_USTREDNY"), QStringLiteral("ID_POBOCKY"), QStringLiteral("ID_SUBJEKTU"),
         QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")});
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_USTREDNY_POBOCKY_SUB");
    properties.GeneratorName = QStringLiteral("G_TEL_USTREDNY_POBOCKY_SUB");
    properties.IdentificationField = QStringLiteral("IDENTIFIKACE");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    // Entry starts at the exchange, since the choice there decides which branches are offered.
    properties.SetStartControl(m_ui->lcUstredna);
    GloSetRequiredFields(*this, {{QStringLiteral("ID_USTREDNY"), QStringLiteral("Ústředna")},
                                 {QStringLiteral("ID_POBOCKY"), QStringLiteral("Pobočka")},
                                 {QStringLiteral("ID_SUBJEKTU"), QStringLiteral("Subjekt")}});
    TelShowGridLookupList(*m_ui->lcUstredna, m_pbxs->Model(), QStringLiteral("NAZEV"),
                          QStringLiteral("TTelGridUstredny"), QStringLiteral("TTelEditUstredny"));
    // Branches use the plain lookup, without list or editor classes, and so are left out of the
    // Insert key loop below.
    TelShowLookupList(*m_ui->lcPobocka, m_branches->Model(), QStringLiteral("POBOCKA"));
    TelShowGridLookupList(*m_ui->lcSubjekt, m_subjects->Model(), QStringLiteral("SUBJEKT"),
                          QStringLiteral("TGloGridSubjekty"), {});
    // Insert reads the exchanges and subjects anew, beside the grid lookups' own F5.
    for (TrpsCustomGridLookup* lookup : {m_ui->lcUstredna, m_ui->lcSubjekt})
        lookup->AddRefreshKey(QKeySequence(Qt::Key_Insert));
    // Having the form as context object ends the connection together with the form. The lambda
    // drops the signal's arguments, because FilterBranches reads the current value itself.
    connect(m_ui->lcUstredna, &kis::ui::LookupCombo::EditValueChanged, this, [this] { FilterBranches(); });
    resize(580, 270);
    // An existing record already has its exchange, so the filter is applied once here without
    // waiting for a change by the user. If the lists cannot be opened there is nothing to filter
    // and the step is skipped.
    OnAfterInit = [this](QObject*) {
        if (GloOpenLookupLists(*this, {m_pbxs, m_branches, m_subjects}))
            FilterBranches();
    };
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it. A destructor defaulted in the header would not compile where that type is
// unknown.
TTelEditPobockyKSubjektum::~TTelEditPobockyKSubjektum() = default;

// Filters by the exchange's key. With exchange 5 chosen, only branches with ID_USTREDNY = 5 are
// offered; with none chosen the filter is removed and the whole list returns.
void TTelEditPobockyKSubjektum::FilterBranches()
{
    const QVariant pbx = m_ui->lcUstredna->EditValue();
    if (pbx.isNull())
        m_ui->lcPobocka->ClearListFilter();
    else
        m_ui->lcPobocka->SetListFilter(QStringLiteral("ID_USTREDNY"), pbx);
}

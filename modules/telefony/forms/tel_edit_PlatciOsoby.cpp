/*
 * Provides two linked editors: one for a payer of calls and one for the subjects assigned to that
 * payer over a date range. The payer editor lists its assignments in a detail grid and names the
 * second form as the editor for those rows, so assignments are saved by that form with its own
 * procedures. Both constructors follow the same path: create the controls, set the procedure
 * statements, call SetUpEditor, mark the required fields, and leave the opening of the lookup list
 * to OnAfterInit.
 */
#include "tel_edit_PlatciOsoby.h"

#include "tel_u_editproperties.h"
#include "tel_u_formfields.h"
#include "tel_u_list.h"
#include "tel_u_lookups.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"

#include "ui/DateEdit.h"
#include "ui/LookupCombo.h"


namespace {

// Both editors pass this tag, so the same right governs payers and their assignments.
const QString SecurityTag = QStringLiteral("TELEFONY.PLATCI");

// Adds the shared security tag to the arguments. The start control must already exist, so the
// constructors call this after creating their fields.
void SetUpEditor(TrpsEditForm& form, const QString& caption, const QString& table, const QString& generator,
                 const QString& identification, QWidget* start)
{
    TelSetUpRegisterEditor(form, caption, SecurityTag, table, generator, identification, start);
}

} // namespace

TTelEditPlatciOsoby::TTelEditPlatciOsoby(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_subjects(
          new TGloLookupList(*this, QStringLiteral("select * from P_GLO_SUBJEKTY_FIREMNI_READ(null, null)")))
{
    SetHelpContext(9170);
    QFormLayout* layout = TelNewFormLayout(tsMain());
    auto* payer =
        TelAddField<TrpsDBGridLookup>(*layout, QStringLiteral("&Plátce:"), "cbxSubjekty", "ID_SUBJEKTA");
    // The grid class is given so subjects can be picked from their own list; the empty last
    // argument means that no editor class is named for them.
    TelShowGridLookupList(*payer, m_subjects->Model(), QStringLiteral("SUBJEKT"),
                          QStringLiteral("TGloGridSubjekty"), {});
    // ID_SUBJEKTA is the only column listed for writing: a payer is just a reference to a subject,
    // and the name in SUBJEKT is read, not saved.
    GloSetProcedureStatements(*this, QStringLiteral("P_TEL_PLATCI_READ"),
                              QStringLiteral("P_TEL_PLATCI_INSERT"), QStringLiteral("P_TEL_PLATCI_UPDATE"),
                              QStringLiteral("P_TEL_PLATCI_DELETE"), {QStringLiteral("ID_SUBJEKTA")});
    SetUpEditor(*this, QStringLiteral(" Plátci hovorného"), QStringLiteral("TEL_PLATCI"),
                QStringLiteral("G_TEL_PLATCI"), QStringLiteral("SUBJEKT"), payer);
    GloSetRequiredFields(*this, {{QStringLiteral("ID_SUBJEKTA"), QStringLiteral("Subjekt")}});

    // :ID is the payer being edited. The procedure is called with NULL and the WHERE clause then
    // keeps that payer's rows: for payer 7, those with ID_PLATCE = 7. Only a delete statement is
    // given, because TTelEditVolajiciKPlatcum adds and changes rows.
    TGloDetail paidSubjects = GloSeparatelyEditedDetail(
        QStringLiteral("Detail"), QStringLiteral("PřiřazeníSubjektu(Parametry vyúčtování)"),
        QStringLiteral("SELECT * FROM P_TEL_PLATCI_OSOBY_READ(NULL) WHERE ID_PLATCE = :ID"),
        QStringLiteral("execute procedure P_TEL_PLATCI_OSOBY_DELETE(:ID)"),
        QStringLiteral("TEL_PLATCI_OSOBY"), QStringLiteral("ID_PLATCE"),
        QStringLiteral("TTelEditVolajiciKPlatcum"),
        {TelColumn(QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 90, true,
                   QStringLiteral("dd.mm.yyyy")),
         TelColumn(QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 90, true,
                   QStringLiteral("dd.mm.yyyy")),
         TelColumn(QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt (parametry vyúčtování)"), 300)},
        {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")});
    // Unlike the statement above, this one takes the ID of the assignment, not of the payer, so a
    // single changed row can be read again.
    paidSubjects.RefreshSQL = QStringLiteral("select * from P_TEL_PLATCI_OSOBY_REFRESH(:ID)");
    // The returned parts are kept because their Properties are needed just below to report changes
    // to the calling list.
    m_paidSubjects = GloAddDetail(*this, paidSubjects, nullptr);
    // The payer list shows how many subjects each payer pays for.
    GloRefreshCallerOnDetailChange(*this, *m_paidSubjects.Properties);
    resize(900, 540);
    // The list is opened after the form's initialization, not in the constructor, where it is only
    // created.
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_subjects}); };
}

// The lookup offers billing parameter records, not subjects directly: the key saved is
// ID_PARAM_VYUCT_HOVORU, while the user sees SUBJEKT.
TTelEditVolajiciKPlatcum::TTelEditVolajiciKPlatcum(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_callers(
          new TGloLookupList(*this, QStringLiteral("select * from P_TEL_PARAM_VYUCT_HOVORU_READ(null)")))
{
    QFormLayout* layout = TelNewFormLayout(tsMain());
    auto* caller = TelAddField<TrpsDBGridLookup>(*layout, QStringLiteral("&Subjekt (parametry vyúčtování):"),
                                                 "glpVolajici", "ID_PARAM_VYUCT_HOVORU");
    TelShowGridLookupList(*caller, m_callers->Model(), QStringLiteral("SUBJEKT"),
                          QStringLiteral("TTelGridParametryVyuctovaniHovoru"),
                          QStringLiteral("TTelEditParametryVyuctovaniHovoru"));
    // Each subject with the template that bills him now.
    caller->SetListColumns(
        {{QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt"), 80, 220, true},
         {QStringLiteral("AKTUALNI_SABLONA"), QStringLiteral("Aktuální šablona"), 80, 200}});
    TelAddField<kis::ui::DateEdit>(*layout, QStringLiteral("Datum &od:"), "deDatumOd", "DATUM_OD")
        ->setMaximumWidth(120);
    TelAddField<kis::ui::DateEdit>(*layout, QStringLiteral("Datum &do:"), "deDatumDo", "DATUM_DO")
        ->setMaximumWidth(120);
    // ID_PLATCE is written although this form has no control for it, so the record must have it
    // from elsewhere before saving. The payer editor names the same column as the link of its
    // detail.
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_PLATCI_OSOBY_READ"), QStringLiteral("P_TEL_PLATCI_OSOBY_INSERT"),
        QStringLiteral("P_TEL_PLATCI_OSOBY_UPDATE"), QStringLiteral("P_TEL_PLATCI_OSOBY_DELETE"),
        {QStringLiteral("ID_PLATCE"), QStringLiteral("ID_PARAM_VYUCT_HOVORU"), QStringLiteral("DATUM_OD"),
         QStringLiteral("DATUM_DO")});
    SetUpEditor(*this, QStringLiteral(" Přiřazení subjektu k plátci"), QStringLiteral("TEL_PLATCI_OSOBY"),
                QStringLiteral("G_TEL_PLATCI_OSOBY"), QStringLiteral("SUBJEKT"), caller);
    // Only the subject is made required here. The two dates are not, so this form itself accepts
    // an assignment with an open start or end.
    GloSetRequiredFields(
        *this, {{QStringLiteral("ID_PARAM_VYUCT_HOVORU"), QStringLiteral("Subjekt (parametry vyúčtování)")}});
    resize(620, 220);
    // The list is opened once initialization is over, as in the payer editor.
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_callers}); };
}

/*
 * Builds three editors in code: the billing parameters of a subject and the two editors opened
 * from its details, one for an assigned template and one for an excepted number. Each constructor
 * follows the same path: common setup, fields laid out on the main page, statements and edit
 * properties, required fields, and last a handler that opens the lookup lists once the form is
 * initialised. The parent and its detail rows are joined by ID_PARAM_VYUCT_HOVORU, which the
 * details filter on and both child editors write. A changed template assignment also refreshes the
 * caller of the parent form.
 */
#include "tel_edit_ParametryVyuctovaniHovoru.h"

#include "tel_u_editproperties.h"
#include "tel_u_formfields.h"
#include "tel_u_list.h"
#include "tel_u_lookups.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSetModel.h"
#include "ui/DateEdit.h"
#include "ui/LookupCombo.h"
#include "ui/NumberSpinBoxes.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// One tag serves all three editors, so a right to the parameters of a subject covers its templates
// and exceptions too.
const QString SecurityTag = QStringLiteral("TELEFONY.SABLONY_K_SUBJEKTUM");
constexpr double MaxAmount = 999999999;

// Does the setup the three editors share. The tab is looked up by its page, so the caption lands
// on the right one even if its position changes.
void SetUpEditor(TrpsEditForm& form, const QString& caption)
{
    form.setWindowTitle(caption);
    form.SecurityTags().SecurityTags().Add().SecurityTag = SecurityTag;
    form.pcEdit()->setTabText(form.pcEdit()->indexOf(form.tsMain()), QStringLiteral("Obecné"));
}

// A value beyond the maximum is refused with a message, not cut to fit.
kis::ui::DecimalSpinBox* AddAmount(QFormLayout& layout, const QString& label, const char* name,
                                   const char* field)
{
    auto* amount = TelAddField<kis::ui::DecimalSpinBox>(layout, label, name, field);
    // Two decimals agree with the 0.00 format in which the templates grid of the parent form shows
    // LIMIT and BONUS.
    amount->setDecimals(2);
    amount->setMaximum(MaxAmount);
    amount->setButtonSymbols(QAbstractSpinBox::NoButtons);
    amount->setMaximumWidth(140);
    return amount;
}

// Adds the two dates used by both child editors. Neither editor lists them as required, so a
// period may be left open at either end, for example with a start and no end. The field names must
// match the DATUM_OD and DATUM_DO in the statements of both.
void AddPeriod(QFormLayout& layout)
{
    TelAddField<kis::ui::DateEdit>(layout, QStringLiteral("Datum &od:"), "deDatumOd", "DATUM_OD")
        ->setMaximumWidth(120);
    TelAddField<kis::ui::DateEdit>(layout, QStringLiteral("Datum &do:"), "deDatumDo", "DATUM_DO")
        ->setMaximumWidth(120);
}

} // namespace

TTelEditParametryVyuctovaniHovoru::TTelEditParametryVyuctovaniHovoru(QObject* owner,
                                                                     const TVarList* parameters,
                                                                     const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_subjects(
          new TGloLookupList(*this, QStringLiteral("select * from P_GLO_SUBJEKTY_FIREMNI_READ(null, null)")))
{
    SetUpEditor(*this, QStringLiteral(" Šablony vyúčtování k subjektům"));
    SetHelpContext(9110);
    QFormLayout* layout = TelNewFormLayout(tsMain());
    auto* subjekt =
        TelAddField<TrpsDBGridLookup>(*layout, QStringLiteral("&Subjekt:"), "lcSubjekt", "ID_SUBJEKTA");
    // The empty last argument stands where the template and number lookups name an editor class;
    // for subjects only the grid to choose from is given.
    TelShowGridLookupList(*subjekt, m_subjects->Model(), QStringLiteral("SUBJEKT"),
                          QStringLiteral("TGloGridSubjekty"), {});
    // The member has no initial value, so it must be set before TelSetEditProperties reads it
    // below and before lcSubjekt() is called.
    m_subjekt = subjekt;
    // ID_SUBJEKTA is the only field listed for writing. The name SUBJEKT is just read back for
    // display, and the periods, limits and exceptions are saved by the child editors.
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_PARAM_VYUCT_HOVORU_READ"),
        QStringLiteral("P_TEL_PARAM_VYUCT_HOVORU_INSERT"), QStringLiteral("P_TEL_PARAM_VYUCT_HOVORU_UPDATE"),
        QStringLiteral("P_TEL_PARAM_VYUCT_HOVORU_DELETE"), {QStringLiteral("ID_SUBJEKTA")});
    // Assigned after GloSetProcedureStatements so that this select with its explicit columns is
    // the one that stays. It has to keep SUBJEKT, which the edit properties use to identify the
    // record.
    qMain()->SetSQL(QStringLiteral(
        "select ID, ID_REFERENCE, ID_SUBJEKTA, SUBJEKT from P_TEL_PARAM_VYUCT_HOVORU_READ(:ID)"));
    TelSetEditProperties(*this, QStringLiteral("TEL_PARAM_VYUCT_HOVORU"),
                         QStringLiteral("G_TEL_PARAM_VYUCT_HOVORU_ID"), QStringLiteral("SUBJEKT"), m_subjekt);
    GloSetRequiredFields(*this, {{QStringLiteral("ID_SUBJEKTA"), QStringLiteral("Subjekt")}});

    // The procedure is called with NULL and the rows are narrowed by the WHERE clause: for a
    // parent with ID 12 only assignments whose ID_PARAM_VYUCT_HOVORU is 12 are shown. The detail
    // itself has only a delete statement; inserting and updating are left to
    // TTelEditSablonakVolajicimu, which is named as text, so the compiler does not notice if the
    // class is renamed.
    m_templates = GloAddDetail(
        *this,
        GloSeparatelyEditedDetail(
            QStringLiteral("Detail"), QStringLiteral("&Šablony"),
            QStringLiteral(
                "select * from P_TEL_SABLONY_SUBJEKTY_READ(NULL) WHERE ID_PARAM_VYUCT_HOVORU = :ID"),
            QStringLiteral("execute procedure P_TEL_SABLONY_SUBJEKTY_DELETE(:ID)"),
            QStringLiteral("TEL_SABLONY_SUBJEKTY"), QStringLiteral("ID_PARAM_VYUCT_HOVORU"),
            QStringLiteral("TTelEditSablonakVolajicimu"),
            {TelColumn(QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 90, true,
                       QStringLiteral("dd.mm.yyyy")),
             TelColumn(QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 90, true,
                       QStringLiteral("dd.mm.yyyy")),
             TelColumn(QStringLiteral("SABLONA"), QStringLiteral("Šablona"), 200),
             TelColumn(QStringLiteral("LIMIT"), QStringLiteral("Limit"), 90, true, QStringLiteral("0.00")),
             TelColumn(QStringLiteral("BONUS"), QStringLiteral("Bonus"), 90, true, QStringLiteral("0.00"))},
            {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")}),
        nullptr);
    // Built like the templates above and edited in TTelEditVyjimkaKSubjektu. Its changes are not
    // wired to refresh the caller.
    m_exceptions = GloAddDetail(
        *this,
        GloSeparatelyEditedDetail(
            QStringLiteral("Vyjimky"), QStringLiteral("&Výjimky"),
            QStringLiteral(
                "select * from P_TEL_VYJIMKY_SUBJEKTY_READ(NULL) WHERE ID_PARAM_VYUCT_HOVORU = :ID"),
            QStringLiteral("execute procedure P_TEL_VYJIMKY_SUBJEKTY_DELETE(:ID)"),
            QStringLiteral("TEL_VYJIMKY_SUBJEKTY"), QStringLiteral("ID_PARAM_VYUCT_HOVORU"),
            QStringLiteral("TTelEditVyjimkaKSubjektu"),
            {TelColumn(QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 90, true,
                       QStringLiteral("dd.mm.yyyy")),
             TelColumn(QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 90, true,
                       QStringLiteral("dd.mm.yyyy")),
             TelColumn(QStringLiteral("PREDVOLBA_TELEFON"), QStringLiteral("Tel. číslo"), 130),
             TelColumn(QStringLiteral("TYP_UHRADY"), QStringLiteral("Typ úhrady"), 150),
             TelColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 200)},
            {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")}),
        nullptr);
    // The list shows the template valid now: a saved or deleted assignment changes it.
    GloRefreshCallerOnDetailChange(*this, *m_templates.Properties);
    resize(1120, 600);
    // The list is created with the form but opened only after initialisation. The handler is kept
    // by the form it captures.
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_subjects}); };
}

TTelEditParametryVyuctovaniHovoru::~TTelEditParametryVyuctovaniHovoru() = default;

// Edits one row of the templates detail. The layout has no control for ID_PARAM_VYUCT_HOVORU
// although the statements write it, so the parent key has to reach the row by another way than
// user input.
TTelEditSablonakVolajicimu::TTelEditSablonakVolajicimu(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_templates(
          new TGloLookupList(*this, QStringLiteral("select * from P_TEL_VYUCTOVANI_SABLONY_READ(null)")))
{
    SetUpEditor(*this, QStringLiteral(" Přiřazení šablony k subjektu"));
    QFormLayout* layout = TelNewFormLayout(tsMain());
    AddPeriod(*layout);
    auto* sablona =
        TelAddField<TrpsDBGridLookup>(*layout, QStringLiteral("Ša&blona:"), "lcSablona", "ID_SABLONY");
    // The user sees NAZEV while the field holds ID_SABLONY. Both a grid to choose from and an
    // editor class are named for templates.
    TelShowGridLookupList(*sablona, m_templates->Model(), QStringLiteral("NAZEV"),
                          QStringLiteral("TTelGridSablonyVyuctovani"),
                          QStringLiteral("TTelEditSablonyVyuctovani"));
    // The template's limit beside its name.
    sablona->SetListColumns(
        {{QStringLiteral("NAZEV"), QString(), 80, 200, true}, {QStringLiteral("LIMIT"), QString(), 60, 160}});
    AddAmount(*layout, QStringLiteral("&Limit:"), "seLimit", "LIMIT");
    AddAmount(*layout, QStringLiteral("Bo&nus:"), "seBonus", "BONUS");
    // Each field listed here needs a value in the row: five come from the controls above, the
    // sixth is the key of the parent. A control added later is not saved unless its field is added
    // to this list as well.
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_SABLONY_SUBJEKTY_READ"), QStringLiteral("P_TEL_SABLONY_SUBJEKTY_INSERT"),
        QStringLiteral("P_TEL_SABLONY_SUBJEKTY_UPDATE"), QStringLiteral("P_TEL_SABLONY_SUBJEKTY_DELETE"),
        {QStringLiteral("ID_PARAM_VYUCT_HOVORU"), QStringLiteral("ID_SABLONY"), QStringLiteral("DATUM_OD"),
         QStringLiteral("DATUM_DO"), QStringLiteral("LIMIT"), QStringLiteral("BONUS")});
    // SABLONA is the template name as the read procedure returns it, so it identifies the record
    // but is missing from the written fields.
    TelSetEditProperties(*this, QStringLiteral("TEL_SABLONY_SUBJEKTY"),
                         QStringLiteral("G_TEL_SABLONY_SUBJEKTY_ID"), QStringLiteral("SABLONA"), sablona);
    GloSetRequiredFields(*this, {{QStringLiteral("ID_SABLONY"), QStringLiteral("Šablona")}});
    resize(660, 280);
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_templates}); };
}

// Edits one row of the exceptions detail. It needs two lookup lists, the company numbers and the
// payment types, and like the template editor it writes the parent key without showing it.
TTelEditVyjimkaKSubjektu::TTelEditVyjimkaKSubjektu(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_numbers(new TGloLookupList(*this, QStringLiteral("select * from P_GLO_TELEFONY_FIREMNI_READ(null)"))),
      m_paymentTypes(new TGloLookupList(
          *this, QStringLiteral("select ID, ID_REFERENCE, NAZEV, POPIS from TEL_TYPY_UHRAD")))
{
    SetUpEditor(*this, QStringLiteral(" Vyjímka u subjektu"));
    QFormLayout* layout = TelNewFormLayout(tsMain());
    auto* number = TelAddField<TrpsDBGridLookup>(*layout, QStringLiteral("&Telefonní číslo:"), "lcTelefon",
                                                 "ID_TELEFONU");
    // The last argument names ID_TELEFONU, which the subject and template lookups leave at its
    // default. The statements below write that same field, so the list and the row have to agree
    // on it.
    TelShowGridLookupList(*number, m_numbers->Model(), QStringLiteral("PREDVOLBA_TELEFON"),
                          QStringLiteral("TGloGridTelefony"), QStringLiteral("TGloEditTelefony"),
                          QStringLiteral("ID_TELEFONU"));
    auto* type = TelAddField<kis::ui::LookupCombo>(*layout, QStringLiteral("Typ ú&hrady:"), "lcTypUhrady",
                                                   "ID_TYPU_UHRADY");
    // Payment types are read straight from their table and shown in a plain combo, with no grid or
    // editor class to open.
    TelShowLookupList(*type, m_paymentTypes->Model(), QStringLiteral("NAZEV"));
    AddPeriod(*layout);
    TelAddField<QLineEdit>(*layout, QStringLiteral("&Popis:"), "edPopis", "POPIS")->setMaxLength(100);
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_VYJIMKY_SUBJEKTY_READ"), QStringLiteral("P_TEL_VYJIMKY_SUBJEKTY_INSERT"),
        QStringLiteral("P_TEL_VYJIMKY_SUBJEKTY_UPDATE"), QStringLiteral("P_TEL_VYJIMKY_SUBJEKTY_DELETE"),
        {QStringLiteral("ID_PARAM_VYUCT_HOVORU"), QStringLiteral("ID_TELEFONU"),
         QStringLiteral("ID_TYPU_UHRADY"), QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO"),
         QStringLiteral("POPIS")});
    TelSetEditProperties(*this, QStringLiteral("TEL_VYJIMKY_SUBJEKTY"),
                         QStringLiteral("G_TEL_VYJIMKY_SUBJEKTY_ID"), QStringLiteral("PREDVOLBA_TELEFON"),
                         number);
    // Only the number and the payment type are demanded. The period and the description may stay
    // empty.
    GloSetRequiredFields(*this, {{QStringLiteral("ID_TELEFONU"), QStringLiteral("Telefonní číslo")},
                                 {QStringLiteral("ID_TYPU_UHRADY"), QStringLiteral("Typ úhrady")}});
    resize(660, 300);
    // Both lists have to be named here; one left out would not be opened by this handler.
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_numbers, m_paymentTypes}); };
}

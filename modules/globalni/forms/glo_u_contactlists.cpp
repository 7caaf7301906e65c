/*
 * Sets up the assignments between persons and firms as a detail that can be shown from either
 * side, with the two lists its combos choose from. TGloContactAssignments builds the edit panel,
 * attaches TGloContactLists to it, hides the combo for the editor's own side, and hands a
 * description of the detail to GloAddDetail. Both sides write through the same procedures and
 * differ in how they read, which key ties a row to the master, and which field the user must fill
 * in. The lists are attached during construction but read in Open, which the owner has to call
 * separately.
 */
#include "glo_u_contactlists.h"

#include "ui_glo_edit_KontaktyOsoby.h"

#include "glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_MDEditForm.h"

#include <QWidget>

// Attaches each list to its combo with ID as the stored key, a name column as the text, and the
// grid and editor classes that belong to the list. The controls have to be set up already.
TGloContactLists::TGloContactLists(TrpsEditForm& form, Ui::TGloEditKontaktyOsoby& controls)
    : QObject(&form),
      m_firms(new TGloLookupList(form, QStringLiteral("select * from P_GLO_FIRMY_READ(NULL, NULL)"))),
      m_persons(
          new TGloLookupList(form, QStringLiteral("select * from P_GLO_OSOBY_READ_FULLNAME_ONLY(NULL)")))
{
    m_firms->Attach(*controls.lcFirma, QStringLiteral("ID"), QStringLiteral("NAZEV"), QStringLiteral("Název"),
                    QStringLiteral("TGloGridFirmy"), QStringLiteral("TGloEditFirmy"));
    m_persons->Attach(*controls.lcOsoba, QStringLiteral("ID"), QStringLiteral("PLNE_JMENO_TITUL_ZA"),
                      QStringLiteral("Osoba"), QStringLiteral("TGloGridOsoby"),
                      QStringLiteral("TGloEditOsoby"));
}

void TGloContactLists::Open()
{
    // If reading the firms throws, the persons are not read and the exception passes to the
    // caller.
    m_firms->Open();
    m_persons->Open();
}

namespace {

// The columns of the side's grid: the persons of a firm, or the firms of a person.
std::vector<kis::ui::GridColumn> Columns(TGloContactAssignments::TSide side)
{
    // Both sides begin with the validity dates, which are also the fields the detail is sorted by.
    std::vector<kis::ui::GridColumn> columns{{QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 80},
                                             {QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 80}};
    if (side == TGloContactAssignments::FirmContacts) {
        columns.insert(
            columns.end(),
            {{QStringLiteral("PLNE_JMENO_TITUL_ZA"), QStringLiteral("Kontaktní osoba"), 180},
             {QStringLiteral("FUNKCE"), QStringLiteral("Funkce"), 100},
             {QStringLiteral("E_MAIL1"), QStringLiteral("E-mail"), 140},
             {QStringLiteral("PROFESE"), QStringLiteral("Profese"), 90},
             {QStringLiteral("ODDELENI"), QStringLiteral("Oddělení"), 90},
             {QStringLiteral("NAROZENINY"), QStringLiteral("Narozeniny"), 80},
             {QStringLiteral("AKTUALNI_TELEFONY"), QStringLiteral("Aktualně přiřazená čísla"), 160}});
    } else {
        // Of these fields, the full name, type, number, both tax identifiers and e-mail come from
        // the joins in PersonFirmsSelect, so a name changed there has to be changed here too.
        columns.insert(columns.end(), {{QStringLiteral("NAZEV"), QStringLiteral("Název"), 140},
                                       {QStringLiteral("UPLNY_NAZEV"), QStringLiteral("Uplný název"), 180},
                                       {QStringLiteral("TYP_FIRMY"), QStringLiteral("Typ"), 70},
                                       {QStringLiteral("CISLO_FIRMY"), QStringLiteral("Číslo firmy"), 70},
                                       {QStringLiteral("ICO"), QStringLiteral("IČ"), 80},
                                       {QStringLiteral("DIC"), QStringLiteral("DIČ"), 100},
                                       {QStringLiteral("E_MAIL1"), QStringLiteral("E-mail"), 140}});
    }
    return columns;
}

// The firm's data beside the assignments of a person: its names, type, number and contacts.
QString PersonFirmsSelect(const QString& procedure, const QString& condition)
{
    // The left joins keep an assignment in the list even when its firm or the firm's type is not
    // found; those columns are then null. The procedure call replaces %1 and the condition %2, for
    // example "P_GLO_FIRMY_OSOBY_READ(NULL)" with "WHERE A.ID_OSOBY=:ID". Reading and refreshing
    // share this text so that a refreshed row has the same columns as the rest.
    return QStringLiteral("select A.*, F.UPLNY_NAZEV, T.NAZEV_TYPU_FIRMY as TYP_FIRMY, F.CISLO_FIRMY, F.ICO, "
                          "F.DIC, F.E_MAIL1 from %1 A left join GLO_FIRMY F on F.ID = A.ID_FIRMY "
                          "left join GLO_TYPY_FIREM T on T.ID = F.ID_TYPU_FIRMY %2")
        .arg(procedure, condition);
}

} // namespace

// The side decides the master: for FirmContacts the firm is given and a person is chosen, for
// PersonFirms the reverse. The panel and its lists are made first, the description is then filled
// in for the side, and GloAddDetail comes last because it binds the finished panel.
TGloContactAssignments::TGloContactAssignments(TrpsMDEditForm& form, TSide side)
    : QObject(&form), m_panel(std::make_unique<Ui::TGloEditKontaktyOsoby>())
{
    auto* panel = new QWidget(&form);
    m_panel->setupUi(panel);
    panel->setMaximumWidth(380);
    m_lists = new TGloContactLists(form, *m_panel);
    const bool firm = side == FirmContacts;
    // The editor's own side is the master.
    (firm ? m_panel->lblFirma : m_panel->lblOsoba)->hide();
    (firm ? static_cast<QWidget*>(m_panel->lcFirma) : m_panel->lcOsoba)->hide();
    // The order gives the procedures' arguments after :ID and is the same for both sides,
    // whichever of the two keys comes from the master.
    const QStringList fields{QStringLiteral("ID_FIRMY"), QStringLiteral("ID_OSOBY"),
                             QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")};
    TGloDetail detail;
    // Any name other than "Detail" makes GloAddDetail create new components, here qFirmyOsoby,
    // dsFirmyOsoby and so on, on a page of their own.
    detail.Name = QStringLiteral("FirmyOsoby");
    if (firm) {
        detail.Caption = QStringLiteral("Přiřa&zení kontaktních osob");
        detail.SelectSQL = QStringLiteral("select * from P_GLO_OSOBY_FIRMY_READ(NULL) WHERE ID_FIRMY=:ID");
        detail.RefreshSQL = QStringLiteral("select * from P_GLO_OSOBY_FIRMY_REFRESH(:ID)");
        detail.ForeignKeyFieldName = QStringLiteral("ID_FIRMY");
        // The person is required because the firm comes from the master through the foreign key;
        // the other branch mirrors this.
        detail.Required = {{QStringLiteral("ID_OSOBY"), QStringLiteral("Osoba")}};
    } else {
        detail.Caption = QStringLiteral("Přiřazení &kontaktů");
        detail.SelectSQL = PersonFirmsSelect(QStringLiteral("P_GLO_FIRMY_OSOBY_READ(NULL)"),
                                             QStringLiteral("WHERE A.ID_OSOBY=:ID"));
        // The procedure already narrows the result to the one assignment by its :ID, so no
        // condition is added.
        detail.RefreshSQL = PersonFirmsSelect(QStringLiteral("P_GLO_FIRMY_OSOBY_REFRESH(:ID)"), QString());
        detail.ForeignKeyFieldName = QStringLiteral("ID_OSOBY");
        detail.Required = {{QStringLiteral("ID_FIRMY"), QStringLiteral("Kontakt")}};
    }
    detail.InsertSQL = GloProcedureCall(QStringLiteral("P_GLO_OSOBY_FIRMY_INSERT"), fields);
    detail.ModifySQL = GloProcedureCall(QStringLiteral("P_GLO_OSOBY_FIRMY_UPDATE"), fields);
    detail.DeleteSQL = QStringLiteral("execute procedure P_GLO_OSOBY_FIRMY_DELETE(:ID)");
    detail.GeneratorName = QStringLiteral("G_GLO_OSOBY_FIRMY");
    detail.TableName = QStringLiteral("GLO_OSOBY_FIRMY");
    detail.EditClassName = QStringLiteral("TGloEditKontaktyOsoby");
    detail.Columns = Columns(side);
    detail.Sorting = {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")};
    m_parts = GloAddDetail(form, detail, panel);
    // Entry starts at the combo left visible, the opposite side to the master; the other one was
    // hidden above.
    m_parts.Properties->SetStartControl(firm ? static_cast<QWidget*>(m_panel->lcOsoba) : m_panel->lcFirma);
}

// Placed where the Ui class is complete, as the unique_ptr member requires for deleting it.
TGloContactAssignments::~TGloContactAssignments() = default;

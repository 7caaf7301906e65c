/*
 * Supplies the choices for assigning phone numbers and builds the phone detail of a person's or
 * firm's editor. TGloSubjectPhones sets up the panel, hands its controls to
 * TGloPhoneAssignmentLists, describes the SQL and columns in a TGloDetail and gets the finished
 * parts from GloAddDetail. Its new-record handler then fills in the type, the primary mark and the
 * subject. The lists are attached at construction but read by Open; PresetNewRow opens the types
 * itself if it comes first.
 */
#include "glo_u_phonelists.h"

#include "ui_glo_edit_CustomPrirazeniTelefonSubjekt.h"

#include "glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_MDEditForm.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QWidget>

// Creates the lists and ties them to the lookups without reading a row. The form is the parent of
// all three lists, so they live as long as it does.
TGloPhoneAssignmentLists::TGloPhoneAssignmentLists(TrpsEditForm& form,
                                                   Ui::TGloEditCustomPrirazeniTelefonSubjekt& controls)
    : QObject(&form), m_subjects(new TGloLookupList(
                          form, QStringLiteral("select * from P_GLO_SUBJEKTY_FIREMNI_READ(NULL, NULL)"))),
      m_numbers(new TGloLookupList(form, QStringLiteral("select * from P_GLO_TELEFONY_FIREMNI_READ(NULL)"))),
      m_types(new TGloLookupList(
          form, QStringLiteral("select * from GLO_TYPY_TELEFONU order by NAZEV_TYPU_TELEFONU")))
{
    // No editor class is given here, unlike for the numbers and types below.
    m_subjects->Attach(*controls.lcSubjekt, QStringLiteral("ID"), QStringLiteral("SUBJEKT"),
                       QStringLiteral("Subjekt"), QStringLiteral("TGloGridSubjekty"));
    m_numbers->Attach(*controls.lcTelefon, QStringLiteral("ID_TELEFONU"), QStringLiteral("PREDVOLBA_TELEFON"),
                      QStringLiteral("Tel.číslo"), QStringLiteral("TGloGridTelefony"),
                      QStringLiteral("TGloEditTelefony"));
    m_types->Attach(*controls.lcTypTelefonu, QStringLiteral("ID"), QStringLiteral("NAZEV_TYPU_TELEFONU"),
                    QStringLiteral("Typ"), QStringLiteral("TGloGridTypyTelefonu"),
                    QStringLiteral("TGloEditTypyTelefonu"));
}

// When one list throws, those after it stay unread, while those before it remain open.
void TGloPhoneAssignmentLists::Open()
{
    m_subjects->Open();
    m_numbers->Open();
    m_types->Open();
}

// Fields the row does not have are skipped. With primary false PRIMARNI is left as it is, not set
// to 0.
void TGloPhoneAssignmentLists::PresetNewRow(kis::data::DataSet& row, bool primary)
{
    if (kis::data::Field* field = row.FindField(QStringLiteral("PRIMARNI")); field && primary)
        field->SetValue(1);
    kis::data::Field* type = row.FindField(QStringLiteral("ID_TYPU_TELEFONU"));
    // A type already filled in is kept.
    if (!type || !type->IsNull())
        return;
    // A new record of the window's own comes before the window reads its lists.
    if (!m_types->Query()->Active()) {
        try {
            m_types->Open();
        } catch (const std::exception&) {
            return; // the type stays empty and the save asks for it
        }
    }
    // The type is found by its name, not by a fixed ID. If the table has no such name, the key is
    // null and the row's type stays empty.
    const kis::Variant id =
        m_types->FindKey(QStringLiteral("NAZEV_TYPU_TELEFONU"), QStringLiteral("firemní"));
    if (!id.IsEmptyOrNull())
        type->SetValue(id);
}

// The steps depend on one another: the panel's controls must exist before the lists attach to
// them, and the detail must be added before its properties and query can be set up.
TGloSubjectPhones::TGloSubjectPhones(TrpsMDEditForm& form, const QString& owner, const QString& name)
    : QObject(&form), m_form(form), m_panel(std::make_unique<Ui::TGloEditCustomPrirazeniTelefonSubjekt>())
{
    auto* panel = new QWidget(&form);
    m_panel->setupUi(panel);
    panel->setMaximumWidth(380);
    // The subject lookup is hidden, not removed, because the lists attach to it all the same.
    m_panel->lblSubjekt->hide();
    m_panel->lcSubjekt->hide();
    m_lists = new TGloPhoneAssignmentLists(form, *m_panel);

    // The owner also forms the procedure names: "FIRMY" gives ID_FIRMY and
    // P_GLO_FIRMY_TELEFONY_READ, "OSOBY" gives ID_OSOBY and P_GLO_OSOBY_TELEFONY_READ.
    const QString ownerField = QStringLiteral("ID_") + owner;
    // A firm's rows call the phone type briefly "Typ", a person's "Typ telefonu".
    const QString typeCaption =
        owner == QLatin1String("FIRMY") ? QStringLiteral("Typ") : QStringLiteral("Typ telefonu");
    // The number's text and the type's name beside the keys the procedures give.
    const QString select =
        QStringLiteral("select T.*, V.PREDVOLBA_TELEFON, Y.NAZEV_TYPU_TELEFONU from %1(:ID) T "
                       "left join V_GLO_TELEFONY V on V.ID = T.ID_TELEFONU "
                       "left join GLO_TYPY_TELEFONU Y on Y.ID = T.ID_TYPU_TELEFONU");
    // The common tail of the insert and update inputs, so both calls name these four in the same
    // order after their two keys.
    const QStringList values{QStringLiteral("ID_TYPU_TELEFONU"), QStringLiteral("DATUM_OD"),
                             QStringLiteral("DATUM_DO"), QStringLiteral("PRIMARNI")};
    TGloDetail detail;
    detail.Name = name;
    detail.Caption = QStringLiteral("Přiřazení &telefonních čísel");
    // Reading and refreshing differ just in the procedure put for %1, so a refreshed row has the
    // same columns as one read with the list, the joined texts included.
    detail.SelectSQL = select.arg(QStringLiteral("P_GLO_%1_TELEFONY_READ").arg(owner));
    detail.RefreshSQL = select.arg(QStringLiteral("P_GLO_%1_TELEFONY_REFRESH").arg(owner));
    detail.InsertSQL = GloProcedureCall(QStringLiteral("P_GLO_%1_TELEFONY_INSERT").arg(owner),
                                        QStringList{QStringLiteral("ID_TELEFONU"), ownerField} + values);
    // Insert has a procedure for each owner and takes the owner's key, while update and delete
    // share one procedure for both owners, and update takes ID_SUBJEKTU instead.
    detail.ModifySQL =
        GloProcedureCall(QStringLiteral("P_GLO_SUBJEKTY_TELEFONY_UPDATE"),
                         QStringList{QStringLiteral("ID_TELEFONU"), QStringLiteral("ID_SUBJEKTU")} + values);
    detail.DeleteSQL = QStringLiteral("execute procedure P_GLO_SUBJEKTY_TELEFONY_DELETE(:ID)");
    detail.GeneratorName = QStringLiteral("G_GLO_SUBJEKTY_TELEFONY_ID");
    detail.TableName = QStringLiteral("GLO_SUBJEKTY_TELEFONY");
    // The procedures take the owner: a new row is tied to it, the assignment editor to its subject.
    detail.ForeignKeyFieldName = ownerField;
    detail.EditClassName = QStringLiteral("TGloEditPrirazeniTelefonSubjekt");
    // The number and the type are shown by the joined text columns, not by their keys ID_TELEFONU
    // and ID_TYPU_TELEFONU.
    detail.Columns = {{QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 80},
                      {QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 80},
                      {QStringLiteral("PREDVOLBA_TELEFON"), QStringLiteral("Telefonní číslo"), 140},
                      {QStringLiteral("NAZEV_TYPU_TELEFONU"), typeCaption, 100},
                      {QStringLiteral("PRIMARNI"), QStringLiteral("Primární"), 60}};
    detail.Sorting = {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")};
    detail.CheckBoxColumns = {QStringLiteral("PRIMARNI")};
    // Names the key fields, not the text columns shown in the grid, since the keys are what insert
    // and update pass on.
    detail.Required = {{QStringLiteral("ID_TELEFONU"), QStringLiteral("Telefonní číslo")},
                       {QStringLiteral("ID_TYPU_TELEFONU"), typeCaption}};
    m_parts = GloAddDetail(form, detail, panel);
    m_parts.Properties->SetStartControl(m_panel->deDatumOd);
    // Runs for a new phone row and relies on m_lists, set above. The subject is copied from the
    // editor's main record because the update procedure takes ID_SUBJEKTU, while the detail's
    // foreign key is the owner's field.
    m_parts.Query->OnNewRecord = [this](kis::data::DataSet& row) {
        m_lists->PresetNewRow(row, true);
        if (kis::data::Field* subject = row.FindField(QStringLiteral("ID_SUBJEKTU")))
            subject->SetValue(m_form.qMain()->FieldByName(QStringLiteral("ID_SUBJEKTU")).Value());
    };
    GloOpenDetailEditorWithKey(form, *m_parts.Properties, QStringLiteral("ID_SUBJEKTU"),
                               QStringLiteral("ID_SUBJEKTU"));
    // The list that opened the editor shows the numbers currently assigned.
    GloRefreshCallerOnDetailChange(form, *m_parts.Properties);
}

// Defined here because destroying the unique_ptr needs the full panel type, which the header just
// declares.
TGloSubjectPhones::~TGloSubjectPhones() = default;

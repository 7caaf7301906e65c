/*
 * Adapts the general phone number editor to the numbers of one person's own book. Owner supplies
 * that person from the open parameter ID_OSOBY, and the value goes into the main query, the list
 * of contacts and each new row, from where the insert statement takes it. The detail of assigned
 * subjects is redirected to the owner's contacts, and its editor is opened with the owner and the
 * number of the current row.
 */
#include "tel_edit_MojeTelefony.h"

#include "globalni/forms/glo_u_lookuplist.h"
#include "globalni/forms/glo_u_phonelists.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_VarList.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QTabWidget>

namespace {

const QString OwnerParameter = QStringLiteral("ID_OSOBY");

} // namespace

TTelEditMojeTelefony::TTelEditMojeTelefony(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TGloEditCustomTelefony(owner, parameters, internalParameters)
{
    SetHelpContext(8580);
    setWindowTitle(QStringLiteral(" Moje telefonní čísla"));
    // Room for the contacts the number is assigned to beside their editing panel.
    resize(1100, 620);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.MOJE_TELEFONNI_CISLA");

    qMain()->SetSQL(QStringLiteral("select * from P_GLO_TELEFONY_VLASTNI_READ(:ID,:ID_OSOBY_VLASTNIKA)"));
    qMain()->ParamByName(QStringLiteral("ID_OSOBY_VLASTNIKA")).SetValue(Owner());
    usMain()->InsertSQL =
        QStringLiteral("execute procedure P_GLO_TELEFONY_VLASTNI_INSERT(:ID, :TELEFON, :ID_ZEME, :ID_OSOBY)");
    usMain()->DeleteSQL = QStringLiteral("execute procedure P_GLO_TELEFONY_VLASTNI_DELETE(:ID)");
    // The row is found again by its ID alone, so the owner stays NULL here.
    usMain()->RefreshSQL = QStringLiteral("select * from P_GLO_TELEFONY_VLASTNI_READ(:ID, NULL)");
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_TELEFONY_VLASTNI_ID");
    properties.TableName = QStringLiteral("GLO_TELEFONY_VLASTNI");

    // The assignments to the owner's own contacts.
    const TGloDetailParts& subjects = Subjects();
    subjects.Query->SetSQL(QStringLiteral("select * from P_GLO_TELEFONY_SUBJEKTY_V_READ(:ID, :ID_OSOBY)"));
    subjects.Statements->InsertSQL = QStringLiteral(
        "execute procedure P_GLO_TELEFONY_SUB_V_INSERT(:ID, :ID_TELEFONU_VLASTNI, :ID_SUBJEKTU, "
        ":ID_TYPU_TELEFONU, :DATUM_OD, :DATUM_DO, :PRIMARNI)");
    subjects.Statements->RefreshSQL = QStringLiteral("select * from P_GLO_TELEFONY_SUBJEKTY_V_REFR(:ID)");
    // The handler set earlier is copied before it is replaced, and the new one calls it first.
    // Without that its presets for a new assignment would be lost.
    std::function<void(kis::data::DataSet&)> preset = subjects.Query->OnNewRecord;
    subjects.Query->OnNewRecord = [this, preset](kis::data::DataSet& row) {
        if (preset)
            preset(row);
        // The assignment is tied to the number by the ID of the main row, the key of the own book,
        // and not by ID_TELEFONU.
        if (kis::data::Field* number = row.FindField(QStringLiteral("ID_TELEFONU_VLASTNI")))
            number->SetValue(qMain()->FieldByName(QStringLiteral("ID")).Value());
    };
    // A page of a QTabWidget sits in an inner stacked widget, so its direct parent is not the tab
    // widget and the search has to climb. It stops at the nearest one; without a page the loop
    // does not run.
    for (QWidget* parent = subjects.Page ? subjects.Page->parentWidget() : nullptr; parent;
         parent = parent->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            tabs->setTabText(tabs->indexOf(subjects.Page),
                             QStringLiteral("Přiřazené &subjekty  (Moje kontakty)"));
            break;
        }
    subjects.Properties->EditClassName = QStringLiteral("TTelEditPrirazeniTelefonMojeOsoba");
    subjects.Properties->OnGetOpenParameters = [this](TVarList& list) {
        // The owner is read from the current row and not from the open parameter, so a number
        // whose row names an owner passes him on even when this form was opened without one.
        const kis::Variant owner = qMain()->FieldByName(QStringLiteral("ID_OSOBY")).Value();
        if (!owner.IsEmptyOrNull())
            list.PutValue(OwnerParameter, owner);
        // Here the key is ID_TELEFONU, unlike the ID written to new assignments above. The two
        // must not be swapped.
        list.PutValue(QStringLiteral("FOREIGNKEYFIELDVALUE"),
                      qMain()->FieldByName(QStringLiteral("ID_TELEFONU")).Value());
    };
    TGloLookupList& contacts = Lists().Subjects();
    contacts.Query()->SetSQL(QStringLiteral("select * from P_TEL_MOJE_SUBJEKTY_R(NULL, :ID_OSOBY)"));
    contacts.Query()->ParamByName(QStringLiteral("ID_OSOBY")).SetValue(Owner());
    if (auto* subject = findChild<TrpsCustomGridLookup*>(QStringLiteral("lcSubjekt")))
        contacts.Attach(*subject, QStringLiteral("ID"), QStringLiteral("SUBJEKT"),
                        QStringLiteral("Můj kontakt"), QStringLiteral("TTelGridMojeOsoby"),
                        QStringLiteral("TTelEditMojeOsoby"));
}

kis::Variant TTelEditMojeTelefony::Owner()
{
    // Null stands for a missing parameter, so callers can bind the result without testing it.
    return Parameters().Exists(OwnerParameter) ? Parameters().GetValue(OwnerParameter) : kis::Variant::Null();
}

void TTelEditMojeTelefony::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TGloEditCustomTelefony::DoMainQueryAfterInsert(dataSet);
    // Fills the :ID_OSOBY that the insert statement sends; the base has already set its own
    // defaults.
    if (kis::data::Field* owner = dataSet.FindField(QStringLiteral("ID_OSOBY")))
        owner->SetValue(Owner());
}

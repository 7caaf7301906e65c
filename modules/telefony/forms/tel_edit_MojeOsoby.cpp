/*
 * Adapts the general person editor to a contact in a user's own book, mostly by giving it other
 * SQL and another phone detail. Whose book it is hangs on the open parameter ID_OSOBY: HasOwner
 * tests it, and the answer shapes the insert statement, the list of numbers, the parameters handed
 * on to the phone assignment editor and the defaults of a new row. The base constructor has to run
 * first, because the statements, lists and details changed here belong to it.
 */
#include "tel_edit_MojeOsoby.h"

#include "tel_u_bookowner.h"

#include "globalni/forms/glo_u_lookuplist.h"
#include "globalni/forms/glo_u_phonelists.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_VarList.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QCheckBox>

namespace {

const QString OwnerParameter = QStringLiteral("ID_OSOBY");

} // namespace

TTelEditMojeOsoby::TTelEditMojeOsoby(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TGloEditCustomOsoby(owner, parameters, internalParameters)
{
    SetHelpContext(8570);
    setWindowTitle(QStringLiteral(" Moje kontakty"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.MOJE_KONTAKTY");

    qMain()->SetSQL(QStringLiteral("select * from P_TEL_MOJE_OSOBY_R(:ID, 1, 0, 0, NULL, NULL)"));
    // Own (1), no worker (0), no employee (0), active (1); the owner NULL is the connected user.
    QStringList arguments{QStringLiteral(":ID")};
    // These five columns are skipped because the tail added below supplies them by position.
    // Listing one of them here as well would shift the arguments after it.
    for (const QString& column : PersonColumns())
        if (column != QLatin1String("VLASTNI") && column != QLatin1String("PRACOVNIK") &&
            column != QLatin1String("KMENOVY") && column != QLatin1String("AKTIVNI") &&
            column != QLatin1String("VEREJNY"))
            arguments << u':' + column;
    arguments << QStringLiteral("1, 0, 0, 1,:VEREJNY, NULL");
    QString insert =
        QStringLiteral("EXECUTE PROCEDURE P_TEL_MOJE_OSOBY_I(%1)").arg(arguments.join(QStringLiteral(", ")));
    // With owner 57 the tail becomes 1, 0, 0, 1,:VEREJNY, 57. The replacement hits every NULL in
    // the text, so the owner must stay the only one.
    if (HasOwner())
        insert.replace(QStringLiteral("NULL"), QString::number(Parameters().GetValue(OwnerParameter).AsInt()),
                       Qt::CaseInsensitive);
    usMain()->InsertSQL = insert;
    usMain()->RefreshSQL = QStringLiteral("select * from P_GLO_OSOBY_READ(:ID, 1, 0, 0, NULL)");

    if (auto* shared = findChild<QCheckBox*>(QStringLiteral("chVerejny"))) {
        shared->setProperty("dataField", QStringLiteral("VEREJNY"));
        shared->setVisible(true);
    }

    // The numbers of the contact come from the owner's own book.
    TGloLookupList& numbers = Phones().Lists().Numbers();
    numbers.Query()->SetSQL(QStringLiteral("select * from P_GLO_TELEFONY_VLASTNI_READ(NULL, :ID_OSOBY)"));
    if (HasOwner())
        numbers.Query()
            ->ParamByName(QStringLiteral("ID_OSOBY"))
            .SetValue(Parameters().GetValue(OwnerParameter));
    TrpsDetailProperties& phones = *Phones().Parts().Properties;
    phones.EditClassName = QStringLiteral("TTelEditPrirazeniTelefonMojeOsoba");
    // The handler already set is kept and run first, so the owner is added to its parameters
    // instead of displacing them.
    TGridGetOpenParameters passOn = phones.OnGetOpenParameters;
    phones.OnGetOpenParameters = [this, passOn](TVarList& list) {
        if (passOn)
            passOn(list);
        if (HasOwner())
            list.PutValue(OwnerParameter, Parameters().GetValue(OwnerParameter));
    };
}

bool TTelEditMojeOsoby::HasOwner()
{
    // A parameter that is present but empty counts as no owner, just like a missing one.
    return Parameters().Exists(OwnerParameter) && !Parameters().GetValue(OwnerParameter).IsEmptyOrNull();
}

void TTelEditMojeOsoby::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    // The base runs first so that these defaults win over its own. VLASTNI and AKTIVNI repeat the
    // constants the insert statement passes.
    TGloEditCustomOsoby::DoMainQueryAfterInsert(dataSet);
    const std::pair<const char*, int> defaults[] = {
        {"VLASTNI", 1}, {"AKTIVNI", 1}, {"VEREJNY", HasOwner() ? 1 : 0}};
    for (const auto& [name, value] : defaults)
        if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
            field->SetValue(value);
}

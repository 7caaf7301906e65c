/*
 * Declares two invoice lists that differ only in title and stored procedure, plus an editor that
 * records its opening. Both constructors pass through DeclareInvoices, so columns and properties
 * stay the same for the two. The editor notes the edit mode and the book in a shared static list
 * and then asks to be closed.
 */
#include "zko_grid_Faktury.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_SelectProc.h"

#include "ui/Grid.h"

namespace {

const TacClassRegistrar faktury(TZkoGridFaktury::staticMetaObject);
const TacClassRegistrar fakturyObdobi(TZkoGridFakturyObdobi::staticMetaObject);
const TacClassRegistrar editor(TZkoEditFaktura::staticMetaObject);

// Takes the form by its base type and is called from the derived constructors, when the base with
// its grid and procedure objects is already built.
void DeclareInvoices(TrpsDocGridForm& form, const QString& procedure)
{
    form.spSeznam()->SetStoredProcName(procedure);
    form.Grid()->SetColumns({{QStringLiteral("ID"), QStringLiteral("ID"), 50},
                             {QStringLiteral("CISLO"), QStringLiteral("Číslo"), 90},
                             {QStringLiteral("NAZEV"), QStringLiteral("Název"), 200},
                             {QStringLiteral("ID_KNIHY"), QStringLiteral("Kniha"), 60}});
    TrpsGridProperties& properties = *form.GridProperties();
    properties.TableName = QStringLiteral("ZKO_FAKTURY");
    // Has to equal the name of the editor class registered above, as the link between list and
    // editor is only this string.
    properties.EditClassName = QStringLiteral("TZkoEditFaktura");
    properties.SetAllowPeriods(true);
    properties.AllowRecordInfo = true;
    properties.Sorting().Add().FieldName = QStringLiteral("ID");
}

} // namespace

TZkoGridFaktury::TZkoGridFaktury(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsDocGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Faktury"));
    DeclareInvoices(*this, QStringLiteral("P_ZKO_FAKTURY_SEZNAM"));
}

TZkoGridFakturyObdobi::TZkoGridFakturyObdobi(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsDocGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Faktury období"));
    DeclareInvoices(*this, QStringLiteral("P_ZKO_FAKTURY_OBDOBI"));
}

TZkoEditFaktura::TZkoEditFaktura(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TacForm(owner, parameters, internalParameters)
{
    const TVarList& internal = InternalParameters();
    // Mode first, then book, as Opening declares them; both are variants, so the order is not
    // checked by type.
    Opened().push_back(
        {ParamValue(internal, QLatin1String(csEditMode)), ParamValue(internal, QLatin1String(csBookID))});
    SetCloseForm(true);
}

std::vector<TZkoEditFaktura::Opening>& TZkoEditFaktura::Opened()
{
    // One list for all editors in the process; entries stay until a caller clears them through the
    // returned reference.
    static std::vector<Opening> opened;
    return opened;
}

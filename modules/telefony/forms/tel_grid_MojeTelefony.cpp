/*
 * Turns the general list of phone numbers into a user's own. The constructor swaps the read and
 * delete procedures, the table and the editor, and the TTelBookOwner in m_owner tells whose
 * numbers are shown. Here the owner is passed to the query as a person's ID, not as a user name.
 */
#include "tel_grid_MojeTelefony.h"

#include "tel_u_bookowner.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_VarList.h"

#include "data/Params.h"
#include "ui/Grid.h"

TTelGridMojeTelefony::TTelGridMojeTelefony(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TGloGridCustomTelefony(owner, parameters, internalParameters), m_owner(new TTelBookOwner(*this))
{
    SetHelpContext(8580);
    setWindowTitle(QStringLiteral(" Moje telefonní čísla"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.MOJE_TELEFONNI_CISLA");
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_TELEFONY_VLASTNI_READ"));
    kis::ui::Grid* grid = Grid();
    // A negative index means the base list has no such column, and the caption is then skipped.
    // The column is a copy, so the change takes effect only through UpdateColumn.
    if (const int subject = grid->ColumnOfField(QStringLiteral("SUBJEKT")); subject >= 0) {
        kis::ui::GridColumn column = grid->Column(subject);
        column.Caption = QStringLiteral("Můj kontakt (aktuální)");
        grid->UpdateColumn(subject, column);
    }
    TrpsGridProperties& properties = *GridProperties();
    properties.EditClassName = QStringLiteral("TTelEditMojeTelefony");
    // Table and delete procedure change together with the read procedure above, as the IDs listed
    // have to belong to the table they are deleted from.
    properties.TableName = QStringLiteral("GLO_TELEFONY_VLASTNI");
    properties.DeleteProcedure = QStringLiteral("P_GLO_TELEFONY_VLASTNI_DELETE");
    properties.OnGetOpenParameters = [this](TVarList& list) { m_owner->PassOwner(list); };
    properties.OnGetInsertParameters = [this](TVarList& list) { m_owner->PassOwner(list); };
}

void TTelGridMojeTelefony::BuildToolbars()
{
    TGloGridCustomTelefony::BuildToolbars();
    m_owner->BuildCombo();
}

void TTelGridMojeTelefony::FilterDataset()
{
    TGloGridCustomTelefony::FilterDataset();
    // Only the list procedure gets the owner; a data set without AID_OSOBY_VLASTNIKA is left as
    // the base filtered it.
    if (GetCurrentDataSet() != spSeznam())
        return;
    try {
        kis::data::Param* owner = FindCurrentDatasetParam(QStringLiteral("AID_OSOBY_VLASTNIKA"));
        if (!owner)
            return;
        // Nothing found: the parameter keeps its value, NULL at first (the connected user's book).
        if (const kis::Variant person = m_owner->PersonId(); !person.IsEmptyOrNull())
            owner->SetValue(person);
        else if (!owner->IsAssigned())
            owner->SetValue(kis::Variant::Null());
    } catch (const std::exception& error) {
        // A failure in finding or setting the owner is shown to the user and ends here, so the
        // caller carries on.
        acShowDatabaseException(error, QString(), this);
    }
}

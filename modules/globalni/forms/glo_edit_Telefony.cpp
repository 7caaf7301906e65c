/*
 * Turns the shared phone-number editor into the one for company numbers by replacing its title,
 * rights tag, properties and insert statements after the base constructor has run. Subjects are
 * assigned by two routes that carry different keys: the company number's for a row written in
 * place, the number's own for the separate editor.
 */
#include "glo_edit_Telefony.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

TGloEditTelefony::TGloEditTelefony(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TGloEditCustomTelefony(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral(" Telefonní čísla"));
    SetHelpContext(8480);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.TELEFONNI_CISLA");
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_TELEFONY_FIREMNI_ID");
    properties.AllowDocuments = false;
    properties.AllowNotations = false;
    properties.InfoPanelVisible = false;
    usMain()->InsertSQL =
        QStringLiteral("execute procedure P_GLO_TELEFONY_FIREMNI_INSERT(:ID, :TELEFON, :ID_ZEME)");

    // A row written in place names the company number; the assignment editor gets the number itself.
    usDetail()->InsertSQL =
        GloProcedureCall(QStringLiteral("P_GLO_TELEFONY_SUB_F_INSERT"),
                         {QStringLiteral("ID_TELEFONU_FIREMNI"), QStringLiteral("ID_SUBJEKTU"),
                          QStringLiteral("ID_TYPU_TELEFONU"), QStringLiteral("DATUM_OD"),
                          QStringLiteral("DATUM_DO"), QStringLiteral("PRIMARNI")});
    // Must name the same key as the first parameter of the insert above, or rows written in place
    // would not carry the company number.
    dpDetail()->ForeignKeyFieldName = QStringLiteral("ID_TELEFONU_FIREMNI");
    dpDetail()->EditClassName = QStringLiteral("TGloEditPrirazeniTelefonSubjekt");
    GloOpenDetailEditorWithKey(*this, *dpDetail(), QStringLiteral("ID_TELEFONU"),
                               QStringLiteral("ID_TELEFONU"));
}

/*
 * Prepares the list of municipalities in one constructor: it gives the base grid form a read
 * procedure and an SQL query, the columns, and the editor and delete procedure to work with.
 */
#include "glo_grid_Obce.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/lists/rps_SQLMemQuery.h"

#include "appframe/db/ac_SelectProc.h"

#include "ui/Grid.h"

TGloGridObce::TGloGridObce(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral(" Obce"));
    SetHelpContext(8440);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.OBCE");
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_OBCE_READ"));
    // The list works on the in-memory copy of the table, which follows the table's events.
    mqSeznam()->SetSQL(QStringLiteral("SELECT * FROM GLO_OBCE"));
    // Both of these columns start hidden. KRAJ is also closed to customizing, while ZEME keeps the
    // default of that setting.
    kis::ui::GridColumn zeme(QStringLiteral("ZEME"), QStringLiteral("Země"), 120);
    zeme.Visible = false;
    kis::ui::GridColumn kraj(QStringLiteral("KRAJ"), QStringLiteral("Kraj"), 120);
    kraj.Visible = false;
    kraj.Customizable = false;
    Grid()->SetColumns({{QStringLiteral("OBEC"), QStringLiteral("Obec"), 200},
                        {QStringLiteral("OKRES"), QStringLiteral("Okres"), 160},
                        zeme,
                        kraj});
    TrpsGridProperties& properties = *GridProperties();
    // Goes with the query set on mqSeznam above, which reads the same table as TableName names
    // below; change them together.
    properties.SwitchToSQLMemTable = true;
    properties.GridGroupPanel = false;
    properties.EditClassName = QStringLiteral("TGloEditObce");
    properties.TableName = QStringLiteral("GLO_OBCE");
    properties.DeleteProcedure = QStringLiteral("P_GLO_OBCE_DELETE");
    properties.Sorting().Add().FieldName = QStringLiteral("OBEC");
}

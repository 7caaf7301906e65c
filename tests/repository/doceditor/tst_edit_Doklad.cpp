/*
 * Sets up an editor form for the rows of TST_DOKLADY: the controls go on tsMain, the SQL
 * statements on qMain and usMain, and the table, generator and record rules into EditProperties.
 * The registrar registers the class during static initialisation, so that the form can be created
 * from its name. The constructor only declares these settings; working with them is left to
 * TrpsDocEditForm.
 */
#include "tst_edit_Doklad.h"

#include "ui_tst_edit_Doklad.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

namespace {

const TacClassRegistrar registrar(TTstEditDoklad::staticMetaObject);

} // namespace

TTstEditDoklad::TTstEditDoklad(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDocEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TTstEditDoklad>())
{
    m_ui->setupUi(tsMain());
    setWindowTitle(QStringLiteral("Doklad"));
    resize(760, 420);
    qMain()->SetSQL(QStringLiteral("select * from TST_DOKLADY"));
    usMain()->InsertSQL = QStringLiteral(
        "insert into TST_DOKLADY (ID, ID_KNIHY, ID_OBDOBI, CISLO_DOKLADU, PLNE_CISLO_DOKLADU, NAZEV, DATUM, "
        "STAV_ZAZNAMU, SCHVALENO) values (:ID, :ID_KNIHY, :ID_OBDOBI, :CISLO_DOKLADU, :PLNE_CISLO_DOKLADU, "
        ":NAZEV, :DATUM, :STAV_ZAZNAMU, :SCHVALENO)");
    // ID_KNIHY, ID_OBDOBI and SCHVALENO are written by the insert alone, so saving a changed
    // document leaves these three columns as they were.
    usMain()->ModifySQL = QStringLiteral(
        "update TST_DOKLADY set CISLO_DOKLADU = :CISLO_DOKLADU, PLNE_CISLO_DOKLADU = :PLNE_CISLO_DOKLADU, "
        "NAZEV = :NAZEV, DATUM = :DATUM, STAV_ZAZNAMU = :STAV_ZAZNAMU where ID = :OLD_ID");
    usMain()->DeleteSQL = QStringLiteral("delete from TST_DOKLADY where ID = :OLD_ID");
    usMain()->RefreshSQL = QStringLiteral("select * from TST_DOKLADY where ID = :ID");
    EditProperties()->TableName = QStringLiteral("TST_DOKLADY");
    EditProperties()->GeneratorName = QStringLiteral("G_TST_DOKLADY");
    EditProperties()->IdentificationField = QStringLiteral("PLNE_CISLO_DOKLADU");
    EditProperties()->AllowStates = true;
    EditProperties()->AllowConfiguration = false;
    EditProperties()->SetStartControl(m_ui->edNazev);
}

TTstEditDoklad::~TTstEditDoklad() = default;

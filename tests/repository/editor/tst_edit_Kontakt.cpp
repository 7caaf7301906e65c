/*
 * Sets up the form that edits one row of TST_KONTAKTY, with a phone number as its only edited
 * column. The class is registered by name, which is how the master-detail editor of customers
 * refers to it in EditClassName. The insert also stores ID_ZAKAZNIKA; the update does not, so a
 * contact stays with its customer.
 */
#include "tst_edit_Kontakt.h"

#include "ui_tst_edit_Kontakt.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

namespace {

const TacClassRegistrar registrar(TTstEditKontakt::staticMetaObject);

} // namespace

TTstEditKontakt::TTstEditKontakt(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TTstEditKontakt>())
{
    m_ui->setupUi(tsMain());
    setWindowTitle(QStringLiteral("Kontakt"));
    resize(420, 220);
    qMain()->SetSQL(QStringLiteral("select * from TST_KONTAKTY"));
    usMain()->InsertSQL = QStringLiteral(
        "insert into TST_KONTAKTY (ID, ID_ZAKAZNIKA, TELEFON) values (:ID, :ID_ZAKAZNIKA, :TELEFON)");
    usMain()->ModifySQL = QStringLiteral("update TST_KONTAKTY set TELEFON = :TELEFON where ID = :OLD_ID");
    usMain()->DeleteSQL = QStringLiteral("delete from TST_KONTAKTY where ID = :OLD_ID");
    usMain()->RefreshSQL = QStringLiteral("select * from TST_KONTAKTY where ID = :ID");
    EditProperties()->TableName = QStringLiteral("TST_KONTAKTY");
    // Contacts take their keys from the customers' generator, so the two tables draw from one
    // sequence of numbers.
    EditProperties()->GeneratorName = QStringLiteral("G_TST_ZAKAZNICI");
    EditProperties()->IdentificationField = QStringLiteral("TELEFON");
    EditProperties()->SetStartControl(m_ui->edTelefon);
}

TTstEditKontakt::~TTstEditKontakt() = default;

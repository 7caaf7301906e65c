/*
 * Sets up a master-detail editor with a customer on the main page and two detail pages that work
 * in different ways. Addresses use the detail query, update statements and properties supplied by
 * the base form and are edited in the grid. Contacts get a page, query, model and properties
 * created here, and name a separate editor class for their rows. Both detail queries select by
 * :ID, the key of the customer. As in the plain customer editor, a connection left in NextDatabase
 * is taken by the next form and then cleared.
 */
#include "tst_edit_ZakaznikAdresy.h"

#include "ui_tst_edit_ZakaznikAdresy.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSetModel.h"
#include "ui/Grid.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TacClassRegistrar registrar(TTstEditZakaznikAdresy::staticMetaObject);

// Moves a panel of the form data onto its page.
void PlaceOn(QWidget* page, QWidget* panel)
{
    // The page must not have a layout yet, as a widget accepts just one. Adding the panel to the
    // layout also makes the page its parent.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

} // namespace

TTstEditZakaznikAdresy::TTstEditZakaznikAdresy(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TTstEditZakaznikAdresy>())
{
    // setupUi fills a single widget, but the panels belong on three pages. They are therefore
    // built on a hidden holder and moved from there; the holder stays a child of the form and is
    // never shown.
    auto* formData = new QWidget(this);
    formData->hide();
    m_ui->setupUi(formData);
    PlaceOn(tsMain(), m_ui->pnlMaster);
    PlaceOn(tsDetail(), m_ui->pnlAdresy);
    pcDetail()->setTabText(0, QStringLiteral("Adresy"));
    setWindowTitle(QStringLiteral("Zákazník s adresami"));
    resize(780, 520);

    qMain()->SetSQL(QStringLiteral("select * from TST_ZAKAZNICI"));
    usMain()->InsertSQL =
        QStringLiteral("insert into TST_ZAKAZNICI (ID, NAZEV, MESTO) values (:ID, :NAZEV, :MESTO)");
    usMain()->ModifySQL =
        QStringLiteral("update TST_ZAKAZNICI set NAZEV = :NAZEV, MESTO = :MESTO where ID = :OLD_ID");
    usMain()->DeleteSQL = QStringLiteral("delete from TST_ZAKAZNICI where ID = :OLD_ID");
    usMain()->RefreshSQL = QStringLiteral("select * from TST_ZAKAZNICI where ID = :ID");
    EditProperties()->TableName = QStringLiteral("TST_ZAKAZNICI");
    EditProperties()->GeneratorName = QStringLiteral("G_TST_ZAKAZNICI");
    EditProperties()->IdentificationField = QStringLiteral("NAZEV");
    EditProperties()->SetStartControl(m_ui->edNazev);
    // Customers are kept in no book.
    EditProperties()->AllowBooks = false;
    EditProperties()->AllowRelations = true;

    // Addresses, edited in place.
    qDetail()->SetSQL(QStringLiteral("select * from TST_ADRESY where ID_ZAKAZNIKA = :ID order by ID"));
    // Addresses draw their keys from the same generator as customers, and so do the contacts in
    // their own editor.
    qDetail()->SetGeneratorField(QStringLiteral("ID"), QStringLiteral("G_TST_ZAKAZNICI"));
    usDetail()->InsertSQL = QStringLiteral(
        "insert into TST_ADRESY (ID, ID_ZAKAZNIKA, ULICE, PSC) values (:ID, :ID_ZAKAZNIKA, :ULICE, :PSC)");
    // ID_ZAKAZNIKA is missing from the update on purpose of the key rule: an edited address keeps
    // the customer it was inserted for.
    usDetail()->ModifySQL =
        QStringLiteral("update TST_ADRESY set ULICE = :ULICE, PSC = :PSC where ID = :OLD_ID");
    usDetail()->DeleteSQL = QStringLiteral("delete from TST_ADRESY where ID = :OLD_ID");
    dpDetail()->TableName = QStringLiteral("TST_ADRESY");
    dpDetail()->ForeignKeyFieldName = QStringLiteral("ID_ZAKAZNIKA");
    dpDetail()->SetReadOnly(false);
    // Not separate, so changes are made in this grid and written by the usDetail statements; no
    // editor class is named for addresses.
    dpDetail()->SetSeparateEditing(false);
    dpDetail()->SetStartControl(m_ui->edUlice);
    m_ui->gridAdresy->setModel(dsDetail());
    dsDetail()->AttachView(m_ui->gridAdresy);

    // Contacts, each in its detail editor, listed in a grid.
    m_tsKontakty = new QWidget(pcDetail());
    m_tsKontakty->setObjectName(QStringLiteral("tsKontakty"));
    pcDetail()->addTab(m_tsKontakty, QStringLiteral("Kontakty"));
    PlaceOn(m_tsKontakty, m_ui->pnlKontakty);
    m_qKontakty = new TacQuery(this);
    m_qKontakty->setObjectName(QStringLiteral("qKontakty"));
    // The main query supplies :ID, so the contacts listed are those of the customer being edited.
    m_qKontakty->SetDataSource(qMain());
    m_qKontakty->SetSQL(QStringLiteral("select * from TST_KONTAKTY where ID_ZAKAZNIKA = :ID order by ID"));
    auto* dsKontakty = new kis::data::DataSetModel(m_qKontakty, this);
    dsKontakty->setObjectName(QStringLiteral("dsKontakty"));
    m_dpKontakty = new TrpsDetailProperties(this);
    m_dpKontakty->setObjectName(QStringLiteral("dpKontakty"));
    m_dpKontakty->SetDataSource(dsKontakty);
    m_dpKontakty->SetTabSheet(m_tsKontakty);
    m_dpKontakty->SetReadOnly(false);
    m_dpKontakty->TableName = QStringLiteral("TST_KONTAKTY");
    m_dpKontakty->ForeignKeyFieldName = QStringLiteral("ID_ZAKAZNIKA");
    // Must match the registered name of the class exactly, since the editor is found by this
    // string.
    m_dpKontakty->EditClassName = QStringLiteral("TTstEditKontakt");
    m_dpKontakty->SetStartControl(m_ui->gridKontakty);
    kis::ui::GridColumn unit(QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar"), 120);
    // The column editors are assigned before SetColumns, because the braced list there copies unit
    // and item; a later change to these two variables would not reach the grid.
    unit.Editor = std::make_shared<TrpsUnitsColumnEditor>();
    kis::ui::GridColumn item(QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka útvaru"), 120);
    item.Editor = std::make_shared<TrpsUnitItemsColumnEditor>();
    m_ui->gridKontakty->SetColumns(
        {kis::ui::GridColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon"), 160), unit, item});
    m_ui->gridKontakty->SetSourceModel(dsKontakty);
    // The unificator is owned by the form. It is given its grid first and then handed to the
    // contacts' properties.
    auto* unificator = new TrpsGridUnificator(this);
    unificator->setObjectName(QStringLiteral("guKontakty"));
    unificator->SetGrid(m_ui->gridKontakty);
    m_dpKontakty->SetGridUnificator(unificator);
}

TTstEditZakaznikAdresy::~TTstEditZakaznikAdresy() = default;

void TTstEditZakaznikAdresy::AfterBuildUserInterface()
{
    TrpsMDEditForm::AfterBuildUserInterface();
    // The base form builds its part first. NextDatabase is a guarded pointer, so a connection
    // destroyed in the meantime reads as null and is ignored.
    if (NextDatabase) {
        traMain()->SetDefaultDatabase(NextDatabase);
        NextDatabase = nullptr;
    }
}

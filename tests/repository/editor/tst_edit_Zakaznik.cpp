/*
 * Sets up the customer editor that the fixture opens by class name. The constructor declares the
 * statements, the key generator and the required inputs, and hooks the opening of the main query
 * to adjust a field. AfterBuildUserInterface can then move the form's transaction to another
 * connection, which a test leaves in NextDatabase before creating the form.
 */
#include "tst_edit_Zakaznik.h"

#include "ui_tst_edit_Zakaznik.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

namespace {

const TacClassRegistrar registrar(TTstEditZakaznik::staticMetaObject);

} // namespace

TTstEditZakaznik::TTstEditZakaznik(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TTstEditZakaznik>())
{
    m_ui->setupUi(tsMain());
    setWindowTitle(QStringLiteral("Zákazník"));
    resize(560, 400);
    qMain()->SetSQL(QStringLiteral("select * from TST_ZAKAZNICI"));
    usMain()->InsertSQL = QStringLiteral(
        "insert into TST_ZAKAZNICI (ID, ID_REFERENCE, NAZEV, MESTO, DATUM_OD, UVER, AKTIVNI, POZNAMKA, "
        "CISLO_DOKLADU) values (:ID, :ID_REFERENCE, :NAZEV, :MESTO, :DATUM_OD, :UVER, :AKTIVNI, :POZNAMKA, "
        ":CISLO_DOKLADU)");
    usMain()->ModifySQL = QStringLiteral(
        "update TST_ZAKAZNICI set NAZEV = :NAZEV, MESTO = :MESTO, DATUM_OD = :DATUM_OD, UVER = :UVER, "
        "AKTIVNI = :AKTIVNI, POZNAMKA = :POZNAMKA, CISLO_DOKLADU = :CISLO_DOKLADU where ID = :OLD_ID");
    usMain()->DeleteSQL = QStringLiteral("delete from TST_ZAKAZNICI where ID = :OLD_ID");
    usMain()->RefreshSQL = QStringLiteral("select * from TST_ZAKAZNICI where ID = :ID");
    EditProperties()->TableName = QStringLiteral("TST_ZAKAZNICI");
    EditProperties()->GeneratorName = QStringLiteral("G_TST_ZAKAZNICI");
    EditProperties()->IdentificationField = QStringLiteral("NAZEV");
    EditProperties()->AllowConfiguration = true;
    EditProperties()->SetStartControl(m_ui->edNazev);
    // The two required inputs are declared in different ways: MESTO through its control here,
    // NAZEV through its field in the handler below.
    EditProperties()->RequiredControls().Add().SetControl(m_ui->edMesto);
    // The field is looked up when the query has opened, because fields taken from the select exist
    // only then. A result without NAZEV is left alone.
    qMain()->AfterOpen = [this](kis::data::DataSet& dataSet) {
        if (kis::data::Field* field = dataSet.FindField(QStringLiteral("NAZEV"))) {
            field->SetRequired(true);
            field->SetDisplayLabel(QStringLiteral("Název"));
        }
    };
}

TTstEditZakaznik::~TTstEditZakaznik() = default;

void TTstEditZakaznik::AfterBuildUserInterface()
{
    TrpsEditForm::AfterBuildUserInterface();
    if (NextDatabase) {
        traMain()->SetDefaultDatabase(NextDatabase);
        // Cleared after use, so that the connection serves one editor and later ones work on the
        // centre's again.
        NextDatabase = nullptr;
    }
}

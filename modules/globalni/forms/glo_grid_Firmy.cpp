#include "glo_grid_Firmy.h"

#include "glo_u_registerlist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/ac_SelectProc.h"

#include "ui/Grid.h"

namespace {

kis::ui::GridColumn Column(const QString& field, const QString& caption, int width, bool visible = true)
{
    kis::ui::GridColumn column(field, caption, width);
    column.Visible = visible;
    if (caption == QLatin1String("Aktivní") || caption == QLatin1String("Schváleno"))
        column.Alignment = Qt::AlignCenter;
    return column;
}

} // namespace

TGloGridFirmy::TGloGridFirmy(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral(" Kontakty"));
    resize(900, 520);
    SetHelpContext(8530);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.KONTAKTY");
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_FIRMY_READ"));
    Grid()->SetColumns({
        Column(QStringLiteral("CISLO_FIRMY"), QStringLiteral("Č. kontaktu"), 80),
        Column(QStringLiteral("NAZEV"), QStringLiteral("Název"), 150),
        Column(QStringLiteral("UPLNY_NAZEV"), QStringLiteral("Úplný název"), 200),
        Column(QStringLiteral("ICO"), QStringLiteral("IČ"), 80),
        Column(QStringLiteral("DIC"), QStringLiteral("DIČ"), 100),
        Column(QStringLiteral("E_MAIL1"), QStringLiteral("e-mail 1"), 150),
        Column(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 150),
        Column(QStringLiteral("AKTIVNI"), QStringLiteral("Aktivní"), 60),
        Column(QStringLiteral("SCHVALENO"), QStringLiteral("Schváleno"), 70),
        Column(QStringLiteral("TYP_FIRMY"), QStringLiteral("Typ firmy"), 90),
        Column(QStringLiteral("AKTUALNI_TELEFONY"), QStringLiteral("Aktualně přiřazená čísla"), 160),
        Column(QStringLiteral("E_MAIL2"), QStringLiteral("e-mail 2"), 150, false),
        Column(QStringLiteral("E_MAIL3"), QStringLiteral("e-mail 3"), 150, false),
        Column(QStringLiteral("WEB"), QStringLiteral("Web"), 150, false),
    });
    TrpsGridProperties& properties = *GridProperties();
    properties.EditClassName = QStringLiteral("TGloEditFirmy");
    properties.TableName = QStringLiteral("GLO_FIRMY");
    properties.AllowFunction = true;
    properties.AllowPrint = true;
    properties.AllowRecordInfo = true;
    properties.GridColumnAutoWidth = false;
    properties.Sorting().Add().FieldName = QStringLiteral("NAZEV");

    m_register = new TGloRegisterList(*this, QStringLiteral("AID_FIRMY"), "actNeaktivni", true);
    m_register->AddReports({
        {"actKartaFirmy", QStringLiteral("Karta firmy (detailní informace o firmě)"),
         QStringLiteral("Globalni.KartaFirmy"), QStringLiteral("Firmy")},
        {"actSeznamFiremJednoradkovy", QStringLiteral("Seznam firem"),
         QStringLiteral("Globalni.SeznamFiremJednoradkovy"), QStringLiteral("Firmy")},
        {"actSeznamFiremViceradkovy", QStringLiteral("Seznam firem podrobný"),
         QStringLiteral("Globalni.SeznamFiremViceradkovy"), QStringLiteral("Firmy")},
    });
}

void TGloGridFirmy::SetRights()
{
    TrpsGridForm::SetRights();
    m_register->ReadApprovalRight();
}

void TGloGridFirmy::LoadFormSettings()
{
    TrpsGridForm::LoadFormSettings();
    m_register->LoadSetting();
}

void TGloGridFirmy::SaveFormSettings()
{
    TrpsGridForm::SaveFormSettings();
    m_register->SaveSetting();
}

void TGloGridFirmy::BuildMenu()
{
    TrpsGridForm::BuildMenu();
    m_register->BuildPrintMenu();
    m_register->BuildFunctionsMenu();
}

void TGloGridFirmy::BuildToolbars()
{
    TrpsGridForm::BuildToolbars();
    m_register->BuildFunctionsToolbar();
}

void TGloGridFirmy::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    if (GetCurrentDataSet() == spSeznam())
        m_register->FilterActive();
}

/*
 * Sets up the list of subjects, which may stand for firms or persons, for browsing and printing.
 * The constructor declares the columns and registers the reports, some of which need the firm or
 * person behind a subject instead of the subject itself. No editor class is named, and
 * AfterBuildUserInterface switches the form to browse mode to match.
 */
#include "glo_grid_Subjekty.h"

#include "glo_u_registerlist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_SelectProc.h"

#include "ui/Grid.h"

namespace {

// Lets a check box column be declared in the same list as the others, since the flag is set apart
// from the three constructor values. Only AKTIVNI and SCHVALENO ask for it.
kis::ui::GridColumn Column(const QString& field, const QString& caption, int width, bool checkBox = false)
{
    kis::ui::GridColumn column(field, caption, width);
    column.CheckBox = checkBox;
    return column;
}

// These texts are the fourth value of the report entries below. Keeping each in one constant makes
// sure that entries meant to belong together carry exactly the same text.
const QString Firms = QStringLiteral("Firmy");
const QString Persons = QStringLiteral("Osoby");
const QString Payer = QStringLiteral("Platce");
const QString Subject = QStringLiteral("Subjekt");
// The reports of firms and persons take the identities of the firms and persons behind the chosen
// subjects, as the lists of firms and persons pass them.
const QString FirmOfSubject = QStringLiteral("ID_FIRMY");
// For a subject 5 that stands for person 12, the reports on persons are to receive 12.
const QString PersonOfSubject = QStringLiteral("ID_OSOBY");

} // namespace

// The base form is given the name of the subject's identity parameter and of the inactive action;
// the remaining set-up happens here.
TGloGridSubjekty::TGloGridSubjekty(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TGloRegisterGridForm(owner, parameters, internalParameters, QStringLiteral("AID_SUBJEKTU"),
                           "actNeaktivni", false)
{
    setWindowTitle(QStringLiteral(" Subjekty"));
    resize(900, 520);
    SetHelpContext(8560);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.SUBJEKTY");
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_SUBJEKTY_FIREMNI_READ"));
    Grid()->SetColumns({
        Column(QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt"), 180),
        Column(QStringLiteral("FIRMA"), QStringLiteral("Firma"), 140),
        Column(QStringLiteral("OSOBA"), QStringLiteral("Osoba"), 160),
        Column(QStringLiteral("ICO"), QStringLiteral("IČ"), 80),
        Column(QStringLiteral("EMAIL"), QStringLiteral("E-mail"), 150),
        Column(QStringLiteral("WEB"), QStringLiteral("WEB"), 130),
        Column(QStringLiteral("AKTIVNI"), QStringLiteral("Aktivní"), 60, true),
        Column(QStringLiteral("SCHVALENO"), QStringLiteral("Schváleno"), 70, true),
        Column(QStringLiteral("AKTUALNI_TELEFONY"), QStringLiteral("Aktualně přiřazená čísla"), 160),
    });
    // Neither an editor class nor a delete procedure is set, unlike in the list of municipalities.
    // Adding an editor would also mean revisiting the browse mode below.
    TrpsGridProperties& properties = *GridProperties();
    properties.TableName = QStringLiteral("GLO_SUBJEKTY");
    properties.AllowFunction = true;
    properties.AllowPrint = true;
    properties.AllowNotations = false;
    properties.InfoPanelVisible = false;
    properties.Sorting().Add().FieldName = QStringLiteral("SUBJEKT");

    // The entries for firms and persons end with the field that supplies their identities; the
    // others name none and keep the default of the entry. The telephone lists have an empty group,
    // while those on payments use the payer or subject group. A new report on firms or persons
    // needs the field as well, or it would be left with that default. The three reports on persons
    // use the same action names as the persons list, which registers them without such a field.
    Register().AddReports({
        {"actKartaFirmy", QStringLiteral("Karta firmy (detailní informace o firmě)"),
         QStringLiteral("GLOBALNI.KARTAFIRMY"), Firms, false, FirmOfSubject},
        {"actSeznamFiremJednoradkovy", QStringLiteral("Seznam firem"),
         QStringLiteral("GLOBALNI.SEZNAMFIREMJEDNORADKOVY"), Firms, false, FirmOfSubject},
        {"actSeznamFiremViceradkovy", QStringLiteral("Seznam firem podrobný"),
         QStringLiteral("GLOBALNI.SEZNAMFIREMVICERADKOVY"), Firms, false, FirmOfSubject},
        {"actKartaOsoby", QStringLiteral("Karta osoby (detailní informace o osobě)"),
         QStringLiteral("GLOBALNI.KARTAOSOBY"), Persons, false, PersonOfSubject},
        {"actSeznamOsobJednoradkovy", QStringLiteral("Seznam osob"),
         QStringLiteral("GLOBALNI.SEZNAMOSOBJEDNORADKOVY"), Persons, false, PersonOfSubject},
        {"actSeznamOsobViceradkovy", QStringLiteral("Seznam osob podrobný"),
         QStringLiteral("GLOBALNI.SEZNAMOSOBVICERADKOVY"), Persons, false, PersonOfSubject},
        {"actSeznamSubjektuTelefonuDatum",
         QStringLiteral("Jmenný telefonní seznam"),
         QStringLiteral("GLOBALNI.SEZNAMSUBJEKTUATELEFONUDATUM"),
         {}},
        {"actSeznamSubjektuTelefonuObdobi",
         QStringLiteral("Historie přiřazení telefonních čísel dle subjektů"),
         QStringLiteral("GLOBALNI.SEZNAMSUBJEKTUATELEFONUOBDOBI"),
         {}},
        {"actSeznamTelefonuSubjektuDatum",
         QStringLiteral("Telefonní seznam"),
         QStringLiteral("GLOBALNI.SEZNAMTELEFONUASUBJEKTUDATUM"),
         {}},
        {"actSeznamTelefonuSubjektuObdobi",
         QStringLiteral("Historie přiřazení telefonních čísel"),
         QStringLiteral("GLOBALNI.SEZNAMTELEFONUASUBJEKTUOBDOBI"),
         {}},
        {"actDetailniSeznamPlateb", QStringLiteral("Detailní seznam plateb"),
         QStringLiteral("TELEFONY.DETAILNISEZNAMPLATEB"), Payer, true},
        {"actPrehledPlateb", QStringLiteral("Přehled plateb zaměstnance"),
         QStringLiteral("TELEFONY.PREHLEDPLATEB"), Payer},
        {"actSeznamPlatcuAPlateb", QStringLiteral("Seznam plátců a plateb"),
         QStringLiteral("TELEFONY.SEZNAMPLATCUAPLATEB"), Payer},
        {"actUhradyDleSubjektu", QStringLiteral("Úhrady dle subjektů"),
         QStringLiteral("TELEFONY.UHRADYDLESUBJEKTU"), Subject, true},
        {"actUhradyDleTelefonuSubjektu", QStringLiteral("Úhrady dle telefonních čísel subjektů"),
         QStringLiteral("TELEFONY.UHRADYDLETELEFONUSUBJEKTU"), Subject},
    });
}

void TGloGridSubjekty::AfterBuildUserInterface()
{
    // The base form finishes its own set-up first, so the browse mode set afterwards is what
    // remains in force.
    TGloRegisterGridForm::AfterBuildUserInterface();
    // No editor: opening a row opens nothing.
    SetBrowseMode(true);
}

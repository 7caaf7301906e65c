/*
 * Checks the windows of the four agendas against the demo database and the built help. Two of the
 * tests open windows through the fixture's helpers and look at captions, states and layout. The
 * other two create the registered classes through their meta-objects without showing them, and
 * compare what the objects carry with the help pages or with the procedure parameters in the
 * database. Each test gets a fixture of its own, so none relies on windows opened by another.
 */
#include "AgdWindowsFixture.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "TestEnvironment.h"

#include "machinelog/vst_Registrar.h"
#include "pujcovna/puj_Registrar.h"
#include "tradelinks/obv_Registrar.h"
#include "vehiclelog/vvo_Registrar.h"

#include "appframe/db/ac_Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using kis::Variant;
using kis::test::AgdWindowsFixture;

namespace {

using AgdWindowsTest = AgdWindowsFixture;

} // namespace

// Every list of the four agendas opens from its menu item on the demo data as an ordinary user and
// shows rows; every editor opens a new record.
TEST_F(AgdWindowsTest, EveryListOpensOnTheDemoData)
{
    const struct
    {
        const char* List;
        // Compared with the window title character by character, so the leading spaces count.
        const char* Caption;
        // Null where the test opens the list only.
        const char* Editor;
    } windows[] = {
        {"TVvoGridKnihyJizd", "Výkaz vozidla", "TVvoEditJizdy"},
        {"TVvoGridVydaje", " Výdaje za vozidlo", "TVvoEditVydaje"},
        {"TVvoGridVozidla", "Vozidla", "TVvoEditVozidla"},
        {"TVvoGridPhm", "Pohonné hmoty", "TVvoEditPhm"},
        {"TVvoGridRidici", "Řidiči", "TVvoEditRidici"},
        {"TVvoGridDruhyVozidel", "Druhy vozidel", nullptr},
        {"TVvoGridAktivityVozidel", "Aktivity vozidel", "TVvoEditAktivityVozidel"},
        {"TVvoGridPlatebniKarty", "Platební karty", "TVvoEditPlatebniKarty"},
        {"TVvoGridDruhyDuvoduJizd", " Důvody jízd", "TVvoEditDruhyDuvoduJizd"},
        {"TVvoGridKartyVozidla", " Platební karty vozidel", "TVvoEditKartyVozidla"},
        {"TVvoGridOdpovedneOsobyVozidla", "Odpovědné osoby vozidel", "TVVoEditOdpovedneOsobyVozidla"},
        {"TVvoGridSazbyVozidel", "Sazby vozidel", "TVvoEditSazbyVozidel"},
        {"TVvoGridPrislusnostVozidel", " Příslušnost vozidel", "TVvoEditPrislusnostVozidel"},
        {"TVvoGridRidiciVozidla", "Řidiči vozidel", "TVvoEditRidiciVozidla"},
        {"TVvoGridFormulare", " Formuláře výkazu vozidla", "TVvoEditFormulare"},
        {"TVvoGridTerminyKontroly", "Termíny kontroly", "TVvoEditTerminyKontroly"},
        {"TVstGridFormulare", " Formuláře výkazu stroje", "TVstEditFormulare"},
        {"TVstGridMachinelog", " Výkaz stroje", "TVstEditMachinelog"},
        {"TVstGridPrislusnostStroju", " Příslušnost strojů", "TVstEditPrislusnostStroju"},
        {"TVstGridStroje", " Stroje", "TVstEditStroje"},
        {"TVstGridKodyProstoju", " Kódy prostojů", "TVstEditKodyProstoju"},
        {"TVstGridSazby", " Sazby strojů", "TVstEditSazby"},
        {"TObvGridObjednavky", " Objednávky", "TObvEditObjednavky"},
        {"TObvGridZbozi", " Zboží", "TObvEditZbozi"},
        {"TObvGridUzivatele", " Uživatelé", "TObvEditUzivatele"},
        {"TObvGridZpusobyDodani", " Způsoby dodání", "TObvEditZpusobyDodani"},
        {"TObvGridFormyUhrady", " Formy úhrady", nullptr},
        {"TPujGridPujcovny", " Půjčovny", "TPujEditPujcovny"},
        {"TPujGridSkupinyPredmetu", " Skupiny předmětů", "TPujEditSkupinyPredmetu"},
        {"TPujGridDruhyPrijmuDoPujcoven", "  Druhy příjmů do půjčoven", "TPujEditDruhyPrijmuDoPujcoven"},
    };
    for (const auto& window : windows) {
        // Adds the list's class name to the failures of this round, as the checks are shared by
        // all rows of the table.
        SCOPED_TRACE(window.List);
        TrpsGridForm* list = OpenList(QLatin1String(window.List));
        // A failed ASSERT ends the whole test and the remaining windows are not tried, while a
        // failed EXPECT lets the loop go on.
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->CloseForm()) << Errors().toStdString();
        EXPECT_EQ(list->windowTitle(), QString::fromUtf8(window.Caption));
        EXPECT_GT(list->RecordCount(), 0);
        Picture(*list, QStringLiteral("agenda-%1.png").arg(QLatin1String(window.List)));
        if (!window.Editor)
            continue;
        // A list of documents needs a book for a new record, so its editor goes through
        // OpenDocumentEditor with the default mode 0. The other editors get emNew and the class
        // name of their list. The check by name also accepts classes derived from TrpsDocGridForm.
        TrpsEditForm* editor =
            list->inherits("TrpsDocGridForm")
                ? OpenDocumentEditor(QLatin1String(window.Editor), *list)
                : OpenAgendaEditor(QLatin1String(window.Editor), QLatin1String(window.List), emNew);
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
        // The Insert state shows that the editor stands on a new record and not on an existing
        // one.
        EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        // Every page shows all its fields at the size the editor opens with, without scrolling.
        for (int page = 0; page < editor->pcEdit()->count(); ++page) {
            // A scroll bar on a hidden page never counts as visible, so each page has to be
            // current, and its layout events handled, before its scroll bars say anything.
            editor->pcEdit()->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const QScrollArea* scroll : editor->pcEdit()->currentWidget()->findChildren<QScrollArea*>())
                EXPECT_FALSE(scroll->verticalScrollBar()->isVisible() ||
                             scroll->horizontalScrollBar()->isVisible())
                    << editor->pcEdit()->tabText(page).toStdString() << " at " << editor->width() << "x"
                    << editor->height();
        }
        // The picture shows the first page, at the editor's own size that was just checked, not at
        // the default size of Picture.
        editor->pcEdit()->setCurrentIndex(0);
        Picture(*editor, QStringLiteral("agenda-%1.png").arg(QLatin1String(window.Editor)), editor->size());
    }
}

// Every window of the four agendas names a help page that the build puts beside the program, with
// its title, reachable from the contents.
TEST_F(AgdWindowsTest, EveryWindowHasItsHelpPage)
{
    const QDir help(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("help")));
    // A page that cannot be opened reads as empty text, so the checks below fail with its name.
    const auto text = [&help](const QString& name) {
        QFile file(help.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString contents = text(QStringLiteral("index.html"));
    for (const QList<const QMetaObject*>* classes :
         {&VvoRegisteredClasses(), &VstRegisteredClasses(), &ObvRegisteredClasses(), &PujRegisteredClasses()})
        for (const QMetaObject* metaObject : *classes) {
            SCOPED_TRACE(metaObject->className());
            // The constructor is looked up by these three argument types. Without a matching
            // invokable one the result is null, and the assertion on the form below stops the
            // test. The object has no parent, so the smart pointer alone deletes it at the end of
            // the round.
            const std::unique_ptr<QObject> object(metaObject->newInstance(
                Q_ARG(QObject*, nullptr), Q_ARG(const TVarList*, nullptr), Q_ARG(const TVarList*, nullptr)));
            const auto* form = qobject_cast<const TrpsForm*>(object.get());
            ASSERT_NE(form, nullptr);
            // A help context of 120 gives 120.html.
            const QString page = QStringLiteral("%1.html").arg(form->HelpContext());
            EXPECT_GT(form->HelpContext(), 0);
            EXPECT_TRUE(text(page).contains(QStringLiteral("<title>Nápověda – "))) << page.toStdString();
            // The quotes are part of the searched text, so a link to 120.html does not pass for
            // 20.html.
            EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(page))) << page.toStdString();
        }
}

// Every editor of the four agendas saves through its register's procedures with the columns in the
// order the procedures declare them: a column passed in another's place would be stored there.
TEST_F(AgdWindowsTest, EveryEditorPassesItsColumnsInTheOrderOfItsProcedures)
{
    // Group 1 is the procedure's name and group 2 its whole argument list, up to the last
    // parenthesis of the statement.
    static const QRegularExpression call(QStringLiteral(R"(^execute procedure (\w+)\((.*)\)$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The input parameters of a procedure in their order, named A + column.
    const auto declared = [this](const QString& procedure) {
        // LIST promises no order, so each name travels with its number. The name is padded in the
        // system table, hence TRIM, and unquoted procedure names are stored in capitals, hence
        // toUpper.
        const QString numbered =
            DemoValue(QStringLiteral("SELECT LIST(RDB$PARAMETER_NUMBER || '=' || TRIM(RDB$PARAMETER_NAME)) "
                                     "FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = '%1' AND "
                                     "RDB$PARAMETER_TYPE = 0")
                          .arg(procedure.toUpper()))
                .AsString();
        // The map sorts by parameter number: "1=AKOD,0=AID" becomes 0 to ID and 1 to KOD, returned
        // as ID, KOD. Only the first letter, the A, is cut off.
        QMap<int, QString> columns;
        for (const QString& parameter : numbered.split(u',', Qt::SkipEmptyParts))
            columns.insert(parameter.section(u'=', 0, 0).toInt(), parameter.section(u'=', 1).mid(1));
        return columns.values();
    };
    int editors = 0;
    for (const QList<const QMetaObject*>* classes :
         {&VvoRegisteredClasses(), &VstRegisteredClasses(), &ObvRegisteredClasses(), &PujRegisteredClasses()})
        for (const QMetaObject* metaObject : *classes) {
            const std::unique_ptr<QObject> object(metaObject->newInstance(
                Q_ARG(QObject*, nullptr), Q_ARG(const TVarList*, nullptr), Q_ARG(const TVarList*, nullptr)));
            // Registered classes that are not editors, such as the lists, are passed over. The
            // editors are only constructed, never shown, so their statements must be set by then.
            auto* editor = qobject_cast<TrpsEditForm*>(object.get());
            if (!editor)
                continue;
            ++editors;
            for (const QString& statement : {editor->usMain()->InsertSQL, editor->usMain()->ModifySQL}) {
                SCOPED_TRACE(QStringLiteral("%1: %2")
                                 .arg(QLatin1String(metaObject->className()), statement)
                                 .toStdString());
                // The pattern expects single spaces and its dot does not match a line break, so
                // the statement is first brought to one line.
                const QRegularExpressionMatch match = call.match(statement.simplified());
                ASSERT_TRUE(match.hasMatch());
                // Splitting at commas holds only while each argument is a plain parameter: ":ID,
                // :KOD" becomes ID and KOD, whereas a function call with two arguments would be
                // torn apart.
                QStringList passed = match.captured(2).split(u',');
                for (QString& parameter : passed)
                    parameter = parameter.trimmed().remove(u':');
                // Names, number and order must all agree, including the case of letters. KOD, ID
                // against a declared ID, KOD fails although both names are there.
                EXPECT_EQ(passed, declared(match.captured(1)));
            }
        }
    // Without this the test would pass with no editor found, as the checks above would not have
    // run.
    EXPECT_GT(editors, 0);
}

// An editor opened on a record is titled by its caption and the record's identification: an
// expense by the moment of the purchase and its vehicle, a person of a vehicle by the vehicle and
// the person, the other registers by their identifying column.
TEST_F(AgdWindowsTest, EditorsAreTitledByTheirRecord)
{
    const struct
    {
        const char* Editor;
        const char* List;
        // A query for the ID of one demo record; the ID is handed to the editor as the record to
        // open.
        const char* Record;
        // May hold %1, which is replaced by the day of the first expense.
        const char* Title;
    } editors[] = {
        {"TVvoEditVydaje", "TVvoGridVydaje",
         "SELECT FIRST 1 ID FROM VVO_VYDAJE WHERE DATUM = (SELECT MIN(DATUM) FROM VVO_VYDAJE) ORDER BY ID",
         "  Výdaje za vozidlo  [%1 17:00:00 - Octavia Combi]"},
        {"TVvoEditVozidla", "TVvoGridVozidla", "SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '2T7 1180'",
         " Vozidlo  [2T7 1180]"},
        {"TVvoEditRidiciVozidla", "TVvoGridRidiciVozidla",
         "SELECT FIRST 1 R.ID FROM VVO_VOZIDLA_RIDICI R JOIN VVO_VOZIDLA V ON V.ID = R.ID_VOZIDLA "
         "WHERE V.SPZ = '3M2 4521'",
         " Řidič vozidla  [Octavia Combi - Horák Petr]"},
        {"TVvoEditTerminyKontroly", "TVvoGridTerminyKontroly",
         "SELECT ID FROM VVO_TERMINY_KONTROLY WHERE POPIS = 'Výměna oleje'",
         " Termíny kontroly  [Výměna oleje]"},
        {"TVstEditStroje", "TVstGridStroje", "SELECT ID FROM VST_STROJE WHERE KOD = 'NAK-02'",
         "  Stroje  [Nakladač Bobcat S450]"},
        {"TObvEditUzivatele", "TObvGridUzivatele",
         "SELECT ID FROM OBV_UZIVATELE WHERE JMENO_UZIVATELE = 'softpartner'", "  Uživatelé  [softpartner]"},
    };
    // The day is read from the data, so the expected title follows the demo company's dates. The
    // format has no leading zeros: 5 March 2024 reads 5.3.2024. The query of the expense row picks
    // its record by the same earliest DATUM, so both speak of the same day.
    const QString firstDay = DemoValue("SELECT CAST(MIN(DATUM) AS DATE) FROM VVO_VYDAJE")
                                 .AsDate()
                                 .toString(QStringLiteral("d.M.yyyy"));
    for (const auto& editor : editors) {
        SCOPED_TRACE(editor.Editor);
        TrpsEditForm* opened = OpenAgendaEditor(QLatin1String(editor.Editor), QLatin1String(editor.List),
                                                emOpen, DemoValue(QString::fromUtf8(editor.Record)));
        ASSERT_NE(opened, nullptr);
        ASSERT_FALSE(opened->CloseForm()) << Errors().toStdString();
        QString title = QString::fromUtf8(editor.Title);
        // Calling arg on a text without a place marker makes Qt print a warning, so only the
        // marked title goes through it.
        if (title.contains(QLatin1String("%1")))
            title = title.arg(firstDay);
        EXPECT_EQ(opened->windowTitle(), title);
        opened->close();
    }
}

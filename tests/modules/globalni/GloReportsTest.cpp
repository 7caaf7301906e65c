#include "../../platform/report/ReportFixture.h"
#include "FileDialogs.h"
#include "GloUserFixture.h"
#include "ModalDriver.h"

#include "globalni/glo_Registrar.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_ExtendedActions.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_ppReport.h"

#include "report/Document.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using kis::test::SaveArtifact;
using kis::test::WhenModal;

class GloReportsTest : public kis::test::GloUserFixture
{
protected:
    TacReports& Reports() { return *centre->Reports(); }

    // The report actions of every list window of the module, by report path in capitals.
    QMap<QString, QString> ListReportPaths()
    {
        QMap<QString, QString> paths;
        for (const QMetaObject* metaObject : GloRegisteredClasses()) {
            if (!metaObject->inherits(&TrpsGridForm::staticMetaObject))
                continue;
            // The user opens what his rights let him open; a list that needs a parameter of its
            // caller closes at once and names no report.
            TrpsClassCreator creator;
            if (!creator.SetClassName(QString::fromLatin1(metaObject->className()), true))
                continue;
            auto* list = qobject_cast<TrpsGridForm*>(creator.CreateClass());
            forms << list;
            if (!list)
                continue;
            for (const TReportExecuteAction* action : list->findChildren<TReportExecuteAction*>())
                paths.insert(action->ReportPath().toUpper(), QString::fromLatin1(metaObject->className()));
        }
        return paths;
    }

    // Runs a stored report with the values a user would choose: the period since 2020 and today,
    // the company's contacts, every record.
    std::unique_ptr<kis::report::Document> Render(int id)
    {
        if (!Reports().OpenReport(id, nullptr))
            return {};
        for (kis::report::ReportParameter& parameter : Reports().OutputPPReport()->Parameters()) {
            const QString name = parameter.ReportName();
            if (name == QLatin1String("DatumOd"))
                parameter.Value = kis::Variant(QDate(2020, 1, 1));
            else if (name == QLatin1String("DatumDo") || name == QLatin1String("Datum"))
                parameter.Value = kis::Variant(QDate::currentDate());
            else if (name == QLatin1String("Moje"))
                parameter.Value = kis::Variant(0);
            else
                parameter.Value = kis::Variant(QString());
        }
        return Reports().OutputPPReport()->Run();
    }

    // The text of every page, one after the other.
    static QString Text(const kis::report::Document& document)
    {
        QString text;
        for (int page = 0; page < document.PageCount(); ++page)
            text += document.PageText(page) + u'\n';
        return text;
    }

    // Clicks the list's rows (by their position shown) as a user does, the first without and the
    // others with Ctrl held.
    static void ClickRows(TrpsGridForm& list, const std::vector<int>& rows)
    {
        QTreeView* view = list.GridTV();
        bool first = true;
        for (int row : rows) {
            const QRect rect = view->visualRect(view->model()->index(row, 1));
            ASSERT_TRUE(rect.isValid()) << row;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                              rect.center());
            first = false;
        }
    }

    static QAction* PrintMenuItem(TrpsGridForm& list, const char* name)
    {
        auto* menu = list.findChild<QMenu*>(QStringLiteral("siTisk"));
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
        ADD_FAILURE() << name << " is not in the print menu";
        return nullptr;
    }
};

} // namespace

// Every report the lists' print menus name is stored in a new company database, is offered to an
// ordinary user and prints the register's data (the first page of each is saved as a picture).
TEST_F(GloReportsTest, EveryReportTheListsNameIsStoredAndPrintsTheRegistersData)
{
    const QMap<QString, QString> paths = ListReportPaths();
    ASSERT_FALSE(paths.isEmpty());
    const QString firstFirm =
        DemoValue(QStringLiteral("SELECT FIRST 1 NAZEV FROM GLO_FIRMY ORDER BY NAZEV")).AsString();
    // What each report shows of the demo data and of Novák's number and payment.
    const QMap<QString, QStringList> expected{
        {QStringLiteral("GLOBALNI.KARTAFIRMY"), {QStringLiteral("Karta firmy"), firstFirm}},
        {QStringLiteral("GLOBALNI.SEZNAMFIREMJEDNORADKOVY"), {QStringLiteral("Seznam firem"), firstFirm}},
        {QStringLiteral("GLOBALNI.SEZNAMFIREMVICERADKOVY"),
         {QStringLiteral("Seznam firem podrobný"), firstFirm}},
        {QStringLiteral("GLOBALNI.KARTAOSOBY"), {QStringLiteral("Karta osoby")}},
        {QStringLiteral("GLOBALNI.SEZNAMOSOBJEDNORADKOVY"),
         {QStringLiteral("Seznam osob"), QStringLiteral("Novák Petr")}},
        {QStringLiteral("GLOBALNI.SEZNAMOSOBVICERADKOVY"),
         {QStringLiteral("Seznam osob podrobný"), QStringLiteral("Technik")}},
        {QStringLiteral("GLOBALNI.SEZNAMSUBJEKTUATELEFONUDATUM"),
         {QStringLiteral("Jmenný telefonní seznam"), QStringLiteral("Novák Petr"), NovakNumber}},
        {QStringLiteral("GLOBALNI.SEZNAMSUBJEKTUATELEFONUOBDOBI"),
         {QStringLiteral("Novák Petr"), NovakNumber, QStringLiteral("1.1.2020")}},
        {QStringLiteral("GLOBALNI.SEZNAMTELEFONUASUBJEKTUDATUM"),
         {QStringLiteral("Telefonní seznam"), NovakNumber, QStringLiteral("Technik")}},
        {QStringLiteral("GLOBALNI.SEZNAMTELEFONUASUBJEKTUOBDOBI"),
         {NovakNumber, QStringLiteral("čísla: všechna")}},
        {QStringLiteral("TELEFONY.DETAILNISEZNAMPLATEB"),
         {PaymentNumber, CalledNumber, QStringLiteral("Soukromý hovor"), QStringLiteral("12,50")}},
        {QStringLiteral("TELEFONY.PREHLEDPLATEB"),
         {QStringLiteral("Novák Petr"), PaymentNumber, QStringLiteral("Zařazeno")}},
        {QStringLiteral("TELEFONY.SEZNAMPLATCUAPLATEB"),
         {QStringLiteral("Novák Petr"), PaymentNumber, QStringLiteral("1.1.2024")}},
        {QStringLiteral("TELEFONY.UHRADYDLESUBJEKTU"),
         {QStringLiteral("Novák Petr"), QStringLiteral("2:05:00"), QStringLiteral("16,00")}},
        {QStringLiteral("TELEFONY.UHRADYDLETELEFONUSUBJEKTU"),
         {QStringLiteral("Novák Petr"), NovakNumber, QStringLiteral("16,00")}},
    };
    EXPECT_EQ(paths.keys(), expected.keys());
    for (auto path = paths.cbegin(); path != paths.cend(); ++path) {
        SCOPED_TRACE(path.key().toStdString() + " of " + path.value().toStdString());
        const int id = Reports().IDOfFullName(path.key());
        ASSERT_GE(id, 0);
        const TacReport* report = Reports().ItemsByID(id);
        EXPECT_FALSE(report->FrameName.isEmpty());
        std::unique_ptr<kis::report::Document> document;
        try {
            document = Render(id);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        ASSERT_TRUE(document);
        ASSERT_GE(document->PageCount(), 1);
        const QString text = Text(*document);
        for (const QString& part : expected.value(path.key()))
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in\n" << text.toStdString();
        EXPECT_TRUE(kis::report::test::SavePageArtifact(
            *document, 0, QStringLiteral("GloReport_%1.png").arg(report->ReportName)));
    }
    EXPECT_TRUE(shown.texts.filter(QStringLiteral("sestav")).isEmpty()) << Errors().toStdString();
}

// Novák chooses two firms in the list, runs "Seznam firem" from the print menu, and saves the
// preview as a PDF: the file holds the chosen firms and no other.
TEST_F(GloReportsTest, AUserPrintsTheChosenFirmsAndSavesThemAsPdf)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridFirmy"));
    ASSERT_NE(list, nullptr);
    list->resize(1000, 500);
    const QStringList firms = ShownTexts(*list, QStringLiteral("NAZEV"));
    ASSERT_GE(firms.size(), 3);
    ClickRows(*list, {0, 2});
    QAction* report = PrintMenuItem(*list, "actSeznamFiremJednoradkovy");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible() && report->isEnabled());

    // The user saves the report under the name and in the folder the dialog offers him.
    const QString pdf = QDir::home().filePath(QStringLiteral("Seznam firem.pdf"));
    QFile::remove(pdf);
    const auto removed = qScopeGuard([&pdf] { QFile::remove(pdf); });
    bool designOffered = false;
    WhenModal([&](QWidget* preview) {
        designOffered = preview->findChild<QToolButton*>(QStringLiteral("btnDesign")) != nullptr;
        EXPECT_TRUE(SaveArtifact(*preview, QStringLiteral("GloReport_Preview_SeznamFirem.png")));
        WhenModal([&](QWidget* dialog) { kis::test::ChooseFile(dialog, pdf); }, preview);
        QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    report->trigger();
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_FALSE(designOffered) << "a system report is changed by administrators only";

    ASSERT_TRUE(QFile::exists(pdf)) << Errors().toStdString();
    const QString text = kis::report::test::PdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Seznam firem"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Vybrané firmy")));
    EXPECT_TRUE(text.contains(firms[0])) << text.toStdString();
    EXPECT_TRUE(text.contains(firms[2])) << text.toStdString();
    EXPECT_FALSE(text.contains(firms[1])) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Počet firem:\\s+2")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Novák Petr"))) << "the user who printed it";
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// The subjects' list prints the firm behind the chosen subject (not the firm whose own identity
// happens to be the subject's).
TEST_F(GloReportsTest, TheSubjectsListPrintsTheFirmBehindTheChosenSubject)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridSubjekty"));
    ASSERT_NE(list, nullptr);
    list->resize(1000, 500);
    const QStringList firms = ShownTexts(*list, QStringLiteral("FIRMA"));
    const auto chosen =
        std::find_if(firms.begin(), firms.end(), [](const QString& firm) { return !firm.isEmpty(); });
    ASSERT_NE(chosen, firms.end());
    ClickRows(*list, {static_cast<int>(chosen - firms.begin())});
    QAction* report = PrintMenuItem(*list, "actSeznamFiremJednoradkovy");
    ASSERT_NE(report, nullptr);
    QString text;
    WhenModal([&](QWidget* preview) {
        text = Reports().OutputPPReport()->Run()->PageText(0);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    report->trigger();
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(text.contains(*chosen)) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Počet firem:\\s+1")))) << text.toStdString();
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// A report with a period asks for it in its parameter frame; the preview shows what the user chose.
TEST_F(GloReportsTest, APhoneBookAsksForItsDateInItsFrameAndPreviewsTheNumbers)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridTelefony"));
    ASSERT_NE(list, nullptr);
    QAction* report = PrintMenuItem(*list, "actSeznamSubjektuTelefonuDatum");
    ASSERT_NE(report, nullptr);
    QString caption;
    QString previewText;
    WhenModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        EXPECT_TRUE(SaveArtifact(*dialog, QStringLiteral("GloReport_Parametry_JmennyTelefonniSeznam.png")));
        auto* contacts = dialog->findChild<QAbstractButton*>(QStringLiteral("rbFiremni"));
        ASSERT_NE(contacts, nullptr);
        QTest::mouseClick(contacts, Qt::LeftButton);
        WhenModal(
            [&](QWidget* preview) {
                previewText = Reports().OutputPPReport()->Run()->PageText(0);
                QTest::keyClick(preview, Qt::Key_Escape);
            },
            dialog);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnPreview")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    report->trigger();
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_EQ(caption, QStringLiteral(" Parametry tiskové sestavy [ Jmenný telefonní seznam ]"));
    EXPECT_TRUE(previewText.contains(QStringLiteral("Stav k %1, firemní kontakty")
                                         .arg(QDate::currentDate().toString(QStringLiteral("d.M.yyyy")))))
        << previewText.toStdString();
    EXPECT_TRUE(previewText.contains(QLatin1String(NovakNumber))) << previewText.toStdString();
    // Closing the dialog leaves nothing loaded.
    EXPECT_EQ(Reports().OutputPPReport()->Report(), nullptr);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// A user who may change a report opens it in the designer from its preview; one who may only
// read it gets no such button.
TEST_F(GloReportsTest, ThePreviewOffersTheDesignerOnlyToThoseWhoMayChangeTheReport)
{
    // The firm's own copy of a stored report, no system report, which the administrator lets Novák
    // change.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("UPDATE SYS$REPORTS SET SYSTEM_REPORT = 0 WHERE NAME = 'SeznamOsobJednoradkovy'"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                "SELECT ID_REFERENCE, 'NOVAK', 3 FROM SYS$REPORTS WHERE NAME = 'SeznamOsobJednoradkovy'"));
    Reports().SetActive(false);
    Reports().SetActive(true);
    const int id = Reports().IDOfFullName(QStringLiteral("Globalni.SeznamOsobJednoradkovy"));
    ASSERT_GE(id, 0);
    QString designer;
    WhenModal([&](QWidget* preview) {
        auto* design = preview->findChild<QToolButton*>(QStringLiteral("btnDesign"));
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(design->text(), QStringLiteral("Ná&vrh..."));
        WhenModal(
            [&](QWidget* window) {
                designer = window->windowTitle();
                window->close();
            },
            preview);
        QTest::mouseClick(design, Qt::LeftButton);
    });
    Reports().PreviewReport(id, nullptr);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    EXPECT_TRUE(designer.startsWith(QStringLiteral("Seznam osob"))) << designer.toStdString();

    // Read only: the right to see the report (bit 0) without the right to change it (bit 1).
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("UPDATE SYS$REFERENCES_RIGHTS SET ALLOW_RIGHTS = 1 WHERE USER_NAME = 'NOVAK' AND "
                           "ID_REFERENCE = (SELECT ID_REFERENCE FROM SYS$REPORTS WHERE NAME = "
                           "'SeznamOsobJednoradkovy')"));
    Reports().SetActive(false);
    Reports().SetActive(true);
    bool offered = true;
    WhenModal([&](QWidget* preview) {
        offered = preview->findChild<QToolButton*>(QStringLiteral("btnDesign")) != nullptr;
        preview->close();
    });
    Reports().PreviewReport(Reports().IDOfFullName(QStringLiteral("Globalni.SeznamOsobJednoradkovy")),
                            nullptr);
    EXPECT_FALSE(offered);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// Novák's length of calls is that of his voice calls alone (kept in minutes): a message and a data
// transfer he pays add to his counts and prices, not to his length. The payment lists each call
// with its own length, or the count or volume the call overview shows.
TEST_F(GloReportsTest, TheLengthOfCallsSumsOnlyTheVoiceCallsMinutes)
{
    Execute(
        QStringLiteral("Demo.fdb"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE SUBJEKT INTEGER; DECLARE PLATBA INTEGER; BEGIN "
            "  SELECT S.ID FROM GLO_SUBJEKTY S JOIN GLO_OSOBY_VSECHNY O ON O.ID = S.ID_OSOBY "
            "    WHERE O.USER_NAME = 'NOVAK' INTO :SUBJEKT; "
            "  SELECT ID FROM TEL_PLATBY WHERE PLNE_CISLO_DOKLADU = 'TP-2024/01' INTO :PLATBA; "
            "  INSERT INTO TEL_HOVORY (ID_TYPU_HOVORU, ID_SMERU_HOVORU, DATUM_CAS, DELKA, CENA, "
            "VOLANO_Z_CISLA, "
            "    VOLANO_NA_CISLO, ID_VOLAJICIHO_SUBJEKTU, ID_TYPU_UHRADY, DUVOD_UHRADY, ID_PLATBY) "
            "    VALUES (0, 0, TIMESTAMP '2024-01-17 12:00:00', 3, 4.5, '+420603111222', '+420731222333', "
            "            :SUBJEKT, 1, 'Soukromý hovor', :PLATBA); "
            "  INSERT INTO TEL_HOVORY (ID_TYPU_HOVORU, ID_SMERU_HOVORU, DATUM_CAS, DELKA, CENA, "
            "VOLANO_Z_CISLA, "
            "    VOLANO_NA_CISLO, ID_VOLAJICIHO_SUBJEKTU, ID_TYPU_UHRADY, DUVOD_UHRADY, ID_PLATBY) "
            "    VALUES (1, 0, TIMESTAMP '2024-01-18 08:00:00', 250.5, 2, '+420603111222', 'internet', "
            "            :SUBJEKT, 1, 'Soukromý hovor', :PLATBA); "
            "END"));
    // Paid by the firm: the voice call of 42 minutes; by Novák: the one of 125 minutes, three
    // messages and 250.5 of data.
    const QStringList row{QStringLiteral("1"), QStringLiteral("42:00"),   QStringLiteral("3,50"),
                          QStringLiteral("3"), QStringLiteral("2:05:00"), QStringLiteral("19,00"),
                          QStringLiteral("4"), QStringLiteral("22,50")};
    struct Case
    {
        const char* Path;
        QStringList Row;
    };
    for (const Case& report :
         {Case{"TELEFONY.UHRADYDLESUBJEKTU", row},
          Case{"TELEFONY.UHRADYDLETELEFONUSUBJEKTU", QStringList{QString::fromLatin1(NovakNumber)} + row}}) {
        SCOPED_TRACE(report.Path);
        const std::unique_ptr<kis::report::Document> document =
            Render(Reports().IDOfFullName(QLatin1String(report.Path)));
        ASSERT_TRUE(document) << Errors().toStdString();
        const QStringList lines = Text(*document).split(u'\n');
        const qsizetype at = lines.indexOf(QStringLiteral("Novák Petr"));
        ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.mid(at + 1, report.Row.size()), report.Row) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(kis::report::test::SavePageArtifact(
            *document, 0,
            QStringLiteral("GloReport_Delky_%1.png").arg(QString::fromLatin1(report.Path).section(u'.', 1))));
    }
    const std::unique_ptr<kis::report::Document> payment =
        Render(Reports().IDOfFullName(QStringLiteral("TELEFONY.DETAILNISEZNAMPLATEB")));
    ASSERT_TRUE(payment) << Errors().toStdString();
    const QStringList lines = Text(*payment).split(u'\n');
    EXPECT_TRUE(
        kis::report::test::SavePageArtifact(*payment, 0, QStringLiteral("GloReport_Delky_Platba.png")));
    for (const char* length : {"2:05:00", "42:00", "3.00", "250.50"})
        EXPECT_TRUE(lines.contains(QLatin1String(length))) << length << " in\n"
                                                           << lines.join(u'\n').toStdString();
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

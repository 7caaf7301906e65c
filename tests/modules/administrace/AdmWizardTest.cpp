// The configuration wizard on the embedded engine: its pages as a user walks them, the checks on
// leaving a page, and what the finish writes.
#include "../../host/WizardDriver.h"
#include "AdmFixture.h"

#include "Artifacts.h"
#include "TestEnvironment.h"

#include "administrace/forms/adm_dlg_ConfigurationWizard.h"
#include "administrace/forms/adm_u_maskededit.h"

#include "repository/controls/rps_DBImage.h"

#include "appframe/models/ac_Companies.h"
#include "appframe/ui/ac_ModalResult.h"

#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace kis::test;

class AdmWizardTest : public AdmFixture
{};

QString PageName(const TAdmDlgConfigurationWizard& wizard)
{
    return wizard.GetCurrentPageName();
}

template <class T> T* Control(QWidget* window, const char* name)
{
    T* control = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

} // namespace

// A first installation: the pages in order, each pictured; a company with its database without
// demonstration data, its information valid from 1990 with the logo, the period and the
// administrator as a person, in whom the program then works.
TEST_F(AdmWizardTest, AfterInstallationItMakesACompanyDatabaseWithoutDemonstrationData)
{
    TAdmDlgConfigurationWizard* wizard = OpenWizard(wmAfterInstall);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Průvodce nastavením po instalaci"));
    EXPECT_LE(wizard->width(), 1366);
    EXPECT_LE(wizard->height(), 768);
    DialogAnswers answers([](const QString&) { return QStringLiteral("OK"); });
    const auto picture = [&](const char* page) {
        EXPECT_TRUE(
            SaveArtifact(*wizard, QStringLiteral("administrace-wizard-%1.png").arg(QLatin1String(page))));
    };

    EXPECT_EQ(PageName(*wizard), QStringLiteral("tsWelcome"));
    picture("1-welcome");
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsCompany"));
    EXPECT_EQ(wizard->focusWidget(), Control<QLineEdit>(wizard, "edCompanyShortName"));
    Type(Control<QLineEdit>(wizard, "edCompanyShortName"), QStringLiteral("Zahrady"));
    Type(Control<QLineEdit>(wizard, "edCompanyName"), QStringLiteral("Zahrady Žďár s.r.o."));
    // An incomplete registration number keeps the user on the page.
    Type(Control<QLineEdit>(wizard, "edCompanyICO"), QStringLiteral("2707"));
    PressNext(*wizard);
    EXPECT_EQ(PageName(*wizard), QStringLiteral("tsCompany"));
    EXPECT_TRUE(answers.texts.contains(QStringLiteral("IČ musí mít osm číslic!")))
        << answers.texts.join(u'|').toStdString();
    Type(Control<QLineEdit>(wizard, "edCompanyICO"), QStringLiteral("27074358"));
    Control<TrpsDBImage>(wizard, "imCompanyLogo")->SetPicture(LogoPicture());
    EXPECT_TRUE(Control<QPushButton>(wizard, "btnSaveCompanyLogo")->isEnabled());
    picture("2-company");
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsDatabase"));
    auto* name = Control<QLineEdit>(wizard, "edDatabaseName");
    EXPECT_EQ(name->text(), QStringLiteral("db"));
    // Only letters, digits and underscores make a name.
    Type(name, QStringLiteral("zahrady/../x"));
    EXPECT_EQ(name->text(), QStringLiteral("zahradyx"));
    Type(name, QStringLiteral("zahrady"));
    picture("3-database");
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsDemoData"));
    auto* demo = Control<QCheckBox>(wizard, "chbDemoData");
    EXPECT_TRUE(demo->isChecked());
    demo->setFocus();
    QTest::keyClick(demo, Qt::Key_Space);
    EXPECT_FALSE(demo->isChecked());
    picture("4-demo-data");
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsDatabasePresets"));
    const int year = QDate::currentDate().year();
    EXPECT_EQ(Control<QLineEdit>(wizard, "edPeriodName")->text(), QStringLiteral("Rok %1").arg(year));
    EXPECT_EQ(wizard->Books()->Books().size(), 5u);
    picture("5-presets");
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsFinish"));
    EXPECT_EQ(wizard->btnNext()->text(), QStringLiteral("&Dokončit"));
    EXPECT_EQ(Control<QLabel>(wizard, "lblFinishDetailText")->text(),
              QStringLiteral(
                  "Ukládání konfigurace může trvat několik minut. Aplikace bude následně restartována."));
    picture("6-finish");

    answers.texts.clear();
    PressNext(*wizard);
    EXPECT_EQ(wizard->ModalResult(), mrOk) << Errors().toStdString();
    EXPECT_EQ(answers.texts,
              QStringList{QStringLiteral("Konfigurace je uložena. Aplikace se nyní připojí k nové "
                                         "databázi.")});
    EXPECT_EQ(Errors(), QString());

    // The settings database registers both; the company information comes with its logo.
    const int company =
        SettingsValue(QStringLiteral("SELECT ID FROM COMPANY WHERE SHORT_NAME = 'Zahrady'")).AsInt();
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = %1").arg(company)).AsString(),
              QStringLiteral("Zahrady Žďár s.r.o."));
    const int database =
        SettingsValue(
            QStringLiteral("SELECT ID FROM COMPANY_DATABASE WHERE NAME = 'zahrady' AND ID_COMPANY = %1")
                .arg(company))
            .AsInt();
    ASSERT_GT(database, 0);
    EXPECT_EQ(SettingsValue(
                  QStringLiteral("SELECT VALID_FROM FROM COMPANY_INFO WHERE ID_DATABASE = %1").arg(database))
                  .AsDate(),
              QDate(1990, 1, 1));
    EXPECT_EQ(
        SettingsValue(QStringLiteral("SELECT ICO FROM COMPANY_INFO WHERE ID_DATABASE = %1").arg(database))
            .AsString(),
        QStringLiteral("27074358"));
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT L.\"VALUE\" FROM COMPANY_LOGOS L JOIN COMPANY_INFO I "
                                           "ON I.ID = L.ID_COMPANY_INFO WHERE I.ID_DATABASE = %1")
                                .arg(database))
                  .AsBytes(),
              LogoPicture());

    // The database file lies in the data folder, with its period and its administrator.
    EXPECT_TRUE(QFileInfo::exists(DataFile(QStringLiteral("zahrady.fdb"))));
    EXPECT_EQ(Query(QStringLiteral("SELECT NAME FROM SYS$PERIODS"), QStringLiteral("zahrady.fdb")).AsString(),
              QStringLiteral("Rok %1").arg(year));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM GLO_FIRMY"), QStringLiteral("zahrady.fdb")).AsInt(),
              0);
    // The administrator is a worker and employee of the company: the work reports offer him.
    EXPECT_EQ(Query(QStringLiteral("SELECT PRACOVNIK || KMENOVY FROM GLO_OSOBY WHERE PRIJMENI = 'Správce'"),
                    QStringLiteral("zahrady.fdb"))
                  .AsString(),
              QStringLiteral("11"));
    ASSERT_TRUE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false))
        << Errors().toStdString();
    EXPECT_EQ(centre->UserFullName(), QStringLiteral("Správce"));
}

// With demonstration data the presets page is skipped and the database gets the sample data, no
// period.
TEST_F(AdmWizardTest, DemonstrationDataSkipThePresetsAndFillTheDatabase)
{
    TAdmDlgConfigurationWizard* wizard = OpenWizard(wmAddCompany);
    ASSERT_NE(wizard, nullptr);
    DialogAnswers answers;
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Průvodce přidáním společnosti"));
    // No welcome page outside the first installation.
    EXPECT_EQ(PageName(*wizard), QStringLiteral("tsCompany"));
    EXPECT_FALSE(wizard->actPrev()->isEnabled());
    // The company's fields show examples, not values: clicked through, the page asks for the names.
    const struct
    {
        const char* Edit;
        const char* Example;
    } examples[] = {{"edCompanyShortName", "Vaše společnost"},
                    {"edCompanyName", "Vaše společnost s.r.o."},
                    {"edCompanyAddress", "Vaše ulice 1"},
                    {"edCompanyCity", "Vaše město"},
                    {"edCompanyICO", "12345678"},
                    {"edCompanyDIC", "CZ12345678"}};
    for (const auto& example : examples) {
        EXPECT_EQ(Control<QLineEdit>(wizard, example.Edit)->text(), QString()) << example.Edit;
        EXPECT_EQ(Control<QLineEdit>(wizard, example.Edit)->placeholderText(),
                  QString::fromUtf8(example.Example));
    }
    PressNext(*wizard);
    EXPECT_EQ(PageName(*wizard), QStringLiteral("tsCompany"));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Vyplňte všechna povinná pole!")});
    EXPECT_EQ(wizard->focusWidget(), Control<QLineEdit>(wizard, "edCompanyShortName"));
    answers.texts.clear();
    NameTheCompany(wizard);
    PressNext(*wizard);
    EXPECT_TRUE(Control<QLineEdit>(wizard, "edDatabaseDescription")->text().isEmpty());
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsDemoData"));
    PressNext(*wizard);
    EXPECT_EQ(PageName(*wizard), QStringLiteral("tsFinish"));
    wizard->actPrev()->trigger();
    EXPECT_EQ(PageName(*wizard), QStringLiteral("tsDemoData"));
    PressNext(*wizard);
    PressNext(*wizard);
    EXPECT_EQ(wizard->ModalResult(), mrOk) << Errors().toStdString();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
    EXPECT_GT(Query(QStringLiteral("SELECT COUNT(*) FROM GLO_FIRMY"), QStringLiteral("db.fdb")).AsInt(), 0);
    // The demonstration data bring their own periods; the wizard's presets add none beside them.
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM SYS$PERIODS A JOIN SYS$PERIODS B ON A.ID < B.ID "
                                   "AND A.DATE_FROM <= B.DATE_TO AND B.DATE_FROM <= A.DATE_TO"),
                    QStringLiteral("db.fdb"))
                  .AsInt(),
              0);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE USER_NAME = 'SYSDBA'"),
                    QStringLiteral("db.fdb"))
                  .AsInt(),
              1);
    // The first company's demonstration exchange prints to a serial port of the machine (a later
    // company's names none: the companies' model test).
    EXPECT_EQ(Query(QStringLiteral("SELECT LIST(SERIAL_PORT) FROM TEL_USTREDNY"), QStringLiteral("db.fdb"))
                  .AsString(),
              QStringLiteral("COM1"));
}

// Cancelled on the database page, the wizard has made nothing: no company, no registration, no file.
TEST_F(AdmWizardTest, ACancelledWizardLeavesNothingBehind)
{
    TAdmDlgConfigurationWizard* wizard = OpenWizard(wmAfterInstall);
    ASSERT_NE(wizard, nullptr);
    PressNext(*wizard);
    NameTheCompany(wizard);
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsDatabase"));
    QTest::mouseClick(wizard->btnStorno(), Qt::LeftButton);
    EXPECT_EQ(wizard->ModalResult(), mrCancel);
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY")).AsInt(), 0);
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY_DATABASE")).AsInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(DataFile(QStringLiteral("db.fdb"))));
}

// Each check of a page refuses what it must and lets pass what it may; the user stays on the page
// with the field in question focused or its cell opened.
TEST_F(AdmWizardTest, ThePresetsPageRefusesIncompleteOrDoubleBooksAndAnEmptyPeriod)
{
    struct Case
    {
        const char* What;
        std::function<void(TAdmDlgConfigurationWizard&)> Change;
        const char* Message; // none: the page is left
        int Row;
        int Column;
    };
    const auto books = [](TAdmDlgConfigurationWizard& w) { return w.Books(); };
    const Case cases[] = {
        {"type cleared", [&](TAdmDlgConfigurationWizard& w) { books(w)->SetBookType(1, QString()); },
         "Vyplňte všechna povinná pole!", 1, TAdmWizardBooks::colTYP},
        {"code cleared",
         [&](TAdmDlgConfigurationWizard& w) {
             books(w)->item(2, TAdmWizardBooks::colKOD)->setText(QString());
         },
         "Vyplňte všechna povinná pole!", 2, TAdmWizardBooks::colKOD},
        {"VST twice with one type",
         [&](TAdmDlgConfigurationWizard& w) {
             const int row = books(w)->AddBook();
             books(w)->item(row, TAdmWizardBooks::colKOD)->setText(QStringLiteral("VST"));
             books(w)->SetBookType(row, QStringLiteral("VST_FORMULARE"));
         },
         "Kniha s tímto kódem a typem už v seznamu knih je!", 5, TAdmWizardBooks::colKOD},
        {"VST twice with two types",
         [&](TAdmDlgConfigurationWizard& w) {
             const int row = books(w)->AddBook();
             books(w)->item(row, TAdmWizardBooks::colKOD)->setText(QStringLiteral("VST"));
             books(w)->SetBookType(row, QStringLiteral("VVO_FORMULARE"));
         },
         nullptr, -1, -1},
        {"to equals from",
         [](TAdmDlgConfigurationWizard& w) {
             const QString from = w.findChild<kis::ui::DateEdit*>(QStringLiteral("dePeriodFrom"))->text();
             auto* to = w.findChild<kis::ui::DateEdit*>(QStringLiteral("dePeriodTo"));
             to->setFocus();
             Type(to, from);
         },
         "Datum \"do\" musí být pozdější než datum \"od\"!", -1, -1},
        {"period name empty",
         [](TAdmDlgConfigurationWizard& w) {
             w.findChild<QLineEdit*>(QStringLiteral("edPeriodName"))->clear();
         },
         "Vyplňte všechna povinná pole!", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TAdmDlgConfigurationWizard* wizard = OpenWizard(wmAddCompany);
        ASSERT_NE(wizard, nullptr);
        NameTheCompany(wizard);
        PressNext(*wizard);
        PressNext(*wizard);
        wizard->findChild<QCheckBox*>(QStringLiteral("chbDemoData"))->setChecked(false);
        PressNext(*wizard);
        ASSERT_EQ(PageName(*wizard), QStringLiteral("tsDatabasePresets"));
        c.Change(*wizard);
        DialogAnswers answers([](const QString&) { return QStringLiteral("OK"); });
        PressNext(*wizard);
        if (!c.Message) {
            EXPECT_EQ(PageName(*wizard), QStringLiteral("tsFinish"));
            EXPECT_TRUE(answers.texts.isEmpty());
            continue;
        }
        EXPECT_EQ(PageName(*wizard), QStringLiteral("tsDatabasePresets"));
        EXPECT_EQ(answers.texts, QStringList{QString::fromUtf8(c.Message)});
        if (c.Row >= 0) {
            EXPECT_EQ(wizard->Books()->currentRow(), c.Row);
            EXPECT_EQ(wizard->Books()->currentColumn(), c.Column);
        }
    }
}

// The proposed name is the first of "db", "db1", "db2" ... that no company's database has and no
// file of the data folder holds (a build cut short leaves one); a new database of a company shows
// the company's names without letting them change.
TEST_F(AdmWizardTest, ANewDatabaseOfACompanyTakesTheFirstFreeName)
{
    AddCompanyDatabase(70, QStringLiteral("db"));
    AddCompanyDatabase(71, QStringLiteral("db1"));
    {
        QFile leftOver(DataFile(QStringLiteral("db2.fdb")));
        ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
        leftOver.write("cut short");
    }
    Execute(QStringLiteral("Settings.fdb"),
            QStringLiteral("UPDATE COMPANY SET SHORT_NAME = 'Firma' WHERE ID = 7"));
    centre->Companies()->SetActive(false);
    centre->Companies()->SetActive(true);
    TAdmDlgConfigurationWizard* wizard = OpenWizard(wmAddDatabase, 7);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Průvodce přidáním databáze"));
    auto* shortName = wizard->findChild<QLineEdit*>(QStringLiteral("edCompanyShortName"));
    EXPECT_EQ(shortName->text(), QStringLiteral("Firma"));
    EXPECT_FALSE(shortName->isEnabled());
    EXPECT_EQ(wizard->focusWidget(), wizard->findChild<QLineEdit*>(QStringLiteral("edCompanyAddress")));
    PressNext(*wizard);
    EXPECT_EQ(wizard->findChild<QLineEdit*>(QStringLiteral("edDatabaseName"))->text(), QStringLiteral("db3"));
}

// After installation, a short name another company has ends the finish after the error box and
// makes nothing.
TEST_F(AdmWizardTest, AShortNameInUseEndsTheFinishWithoutMakingAnything)
{
    AddCompanyDatabase(70, QStringLiteral("Firma"));
    Execute(QStringLiteral("Settings.fdb"), QStringLiteral("UPDATE COMPANY SET SHORT_NAME = 'Firma'"));
    centre->Companies()->SetActive(false);
    centre->Companies()->SetActive(true);
    TAdmDlgConfigurationWizard* wizard = OpenWizard(wmAfterInstall);
    ASSERT_NE(wizard, nullptr);
    PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsCompany"));
    Type(Control<QLineEdit>(wizard, "edCompanyShortName"), QStringLiteral("Firma"));
    Type(Control<QLineEdit>(wizard, "edCompanyName"), QStringLiteral("Firma s.r.o."));
    for (int page = 1; page < 4; ++page)
        PressNext(*wizard);
    ASSERT_EQ(PageName(*wizard), QStringLiteral("tsFinish"));
    DialogAnswers answers;
    PressNext(*wizard);
    EXPECT_EQ(wizard->ModalResult(), mrCancel);
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Společnost s tímto zkráceným názvem už existuje!")});
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY")).AsInt(), 1);
    EXPECT_EQ(SettingsValue(QStringLiteral("SELECT COUNT(*) FROM COMPANY_DATABASE")).AsInt(), 1);
}

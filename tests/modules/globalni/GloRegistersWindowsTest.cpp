#include "Artifacts.h"
#include "GloWindowsFixture.h"
#include "MenuCaptions.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "globalni/forms/glo_edit_Firmy.h"
#include "globalni/forms/glo_edit_Osoby.h"
#include "globalni/forms/glo_grid_Firmy.h"
#include "globalni/forms/glo_grid_Osoby.h"
#include "globalni/forms/glo_grid_Subjekty.h"
#include "globalni/forms/glo_u_emailfield.h"
#include "globalni/forms/glo_u_registerlist.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_ProgressManager.h"
#include "repository/lists/rps_ExtGridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_Query.h"

#include "core/Cp1250.h"
#include "data/DataSet.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using kis::test::SaveArtifact;

// The demo company with its registers, the centre connected to it as an ordinary user who holds every
// right the registers give by default, and approval, which the administrator gave him on the
// registers in the rights window.
class GloRegistersTest : public kis::test::GloWindowsFixture
{
protected:
    void PrepareDemo() override
    {
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral(
                    "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_I((SELECT ID_REFERENCE FROM SYS$RESOURCES "
                    "WHERE NAME_KEY = 'MODULES.GLOBALNI'), '%1', '0', '%2', NULL)")
                    .arg(qint64(1) << 17)
                    .arg(UserName()));
    }

    // Opens a window by class name as a menu item (a list) or a list (an editor) does.
    template <class T>
    T* Open(const QString& className, std::optional<TEditMode> mode = {}, const kis::Variant& records = {},
            const std::function<void(TrpsClassCreator&)>& prepare = {})
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(className, false)) << className.toStdString();
        if (prepare)
            prepare(creator);
        if (mode) {
            creator.InternalParameters().PutValue(QLatin1String(csEditMode), static_cast<int>(*mode));
            creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                                  QStringLiteral("TGloGridOsoby"));
            if (!records.IsEmpty())
                creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), records);
        }
        auto* form = qobject_cast<T*>(creator.CreateClass());
        EXPECT_NE(form, nullptr) << className.toStdString() << ' ' << Errors().toStdString();
        forms.append(form);
        return form;
    }
};

} // namespace

// Every list and editor of persons, firms and subjects opens through the class creator on the demo
// company, with no error shown and rows in every list (an extended list with its information
// panel); each is saved as a picture.
TEST_F(GloRegistersTest, EveryWindowOpensOnTheDemoCompany)
{
    struct Case
    {
        const char* ClassName;
        const char* Caption;
        int HelpContext;
    };
    for (const Case& list :
         {Case{"TGloGridOsoby", " Osoby", 8490}, Case{"TGloGridCustomOsoby", " Osoby", 8490},
          Case{"TGloGridFirmy", " Kontakty", 8530}, Case{"TGloGridSubjekty", " Subjekty", 8560}}) {
        SCOPED_TRACE(list.ClassName);
        auto* form = Open<TrpsExtGridForm>(QLatin1String(list.ClassName));
        ASSERT_NE(form, nullptr);
        form->resize(1000, 480);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QLatin1String(list.Caption));
        EXPECT_EQ(form->HelpContext(), list.HelpContext);
        form->FetchAllRows();
        EXPECT_GT(form->GetCurrentDataSet()->RecordCount(), 2);
        EXPECT_TRUE(SaveArtifact(*form, QLatin1String(list.ClassName) + QStringLiteral(".png")));
    }
    const int person = DemoValue("SELECT MIN(ID) FROM GLO_OSOBY WHERE USER_NAME IS NULL").AsInt();
    const int firm = DemoValue("SELECT MIN(ID) FROM GLO_FIRMY").AsInt();
    const std::pair<const char*, int> editors[] = {{"TGloEditOsoby", person},
                                                   {"TGloEditCustomOsoby", person},
                                                   {"TGloEditFirmy", firm},
                                                   {"TGloEditKontaktyOsoby", -1}};
    for (const auto& [className, id] : editors) {
        SCOPED_TRACE(className);
        auto* form = id < 0 ? Open<TrpsEditForm>(QLatin1String(className), emNew)
                            : Open<TrpsEditForm>(QLatin1String(className), emOpen, kis::Variant(id));
        ASSERT_NE(form, nullptr);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->CloseForm());
        if (id >= 0) {
            EXPECT_EQ(form->qMain()->FieldByName(QStringLiteral("ID")).Value().AsInt(), id);
        }
        EXPECT_TRUE(SaveArtifact(*form, QLatin1String(className) + QStringLiteral(".png")));
    }
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// Approving the selected persons changes all of them or, when the database refuses one, none; the
// withdrawal likewise. Approving needs the right: without it neither the button nor the menu item
// is there, in every register list.
TEST_F(GloRegistersTest, ApprovalIsAllOrNothingAndNeedsTheRight)
{
    auto* list = Open<TGloGridOsoby>(QStringLiteral("TGloGridOsoby"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->actSchvalit()->isVisible());
    const QStringList surnames{QStringLiteral("Dvořáková"), QStringLiteral("Malá"), QStringLiteral("Horák")};
    const QString approved =
        QStringLiteral("SELECT COUNT(*) FROM GLO_SUBJEKTY S JOIN GLO_OSOBY O ON O.ID = S.ID_OSOBY "
                       "WHERE S.SCHVALENO = 1 AND O.PRIJMENI IN ('Dvořáková', 'Malá', 'Horák')");
    ASSERT_EQ(
        DemoValue(QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE PRIJMENI IN ('Dvořáková', 'Malá', "
                                 "'Horák')"))
            .AsInt(),
        3);
    EXPECT_EQ(DemoValue(approved).AsInt(), 0);

    // The database refuses the persons listed in a table of the test.
    Execute(QStringLiteral("Demo.fdb"), QStringLiteral("CREATE EXCEPTION E_TEST_ODMITNUTO 'Odmítnuto.'"));
    Execute(QStringLiteral("Demo.fdb"), QStringLiteral("CREATE TABLE TEST_ODMITNOUT (ID_OSOBY INTEGER)"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("CREATE TRIGGER TEST_ODMITNUTI FOR GLO_SUBJEKTY BEFORE UPDATE AS BEGIN "
                           "IF (EXISTS(SELECT 1 FROM TEST_ODMITNOUT WHERE ID_OSOBY = NEW.ID_OSOBY)) THEN "
                           "EXCEPTION E_TEST_ODMITNUTO; END"));
    Execute(QStringLiteral("Demo.fdb"), QStringLiteral("INSERT INTO TEST_ODMITNOUT SELECT ID FROM GLO_OSOBY "
                                                       "WHERE PRIJMENI = 'Malá'"));
    // The trigger reads its table with its own rights, as the database's triggers do.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("GRANT SELECT ON TEST_ODMITNOUT TO TRIGGER TEST_ODMITNUTI"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("GRANT USAGE ON EXCEPTION E_TEST_ODMITNUTO TO TRIGGER TEST_ODMITNUTI"));
    Select(*list, QStringLiteral("PRIJMENI"), surnames);
    EXPECT_FALSE(list->Register().SetApproval(true));
    EXPECT_EQ(DemoValue(approved).AsInt(), 0);
    EXPECT_TRUE(Errors().contains(QStringLiteral("Odmítnuto."))) << Errors().toStdString();

    Execute(QStringLiteral("Demo.fdb"), QStringLiteral("DELETE FROM TEST_ODMITNOUT"));
    Select(*list, QStringLiteral("PRIJMENI"), surnames);
    EXPECT_TRUE(list->Register().SetApproval(true)) << Errors().toStdString();
    EXPECT_EQ(DemoValue(approved).AsInt(), 3);
    Select(*list, QStringLiteral("PRIJMENI"), {QStringLiteral("Malá")});
    EXPECT_TRUE(list->Register().SetApproval(false));
    EXPECT_EQ(DemoValue(approved).AsInt(), 2);

    for (const char* className : {"TGloGridOsoby", "TGloGridFirmy", "TGloGridSubjekty"}) {
        SCOPED_TRACE(className);
        TacFormInfo* info = centre->FindFormInfo(QLatin1String(className));
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->GetMainSecurityTag(), nullptr);
        const qint64 rights = info->GetMainSecurityTag()->Rights();
        info->GetMainSecurityTag()->SetRights(rights & ~(qint64(1) << 17));
        auto* form = Open<TrpsGridForm>(QLatin1String(className));
        info->GetMainSecurityTag()->SetRights(rights);
        ASSERT_NE(form, nullptr);
        auto* approve = form->findChild<QAction*>(QStringLiteral("actSchvalit"));
        ASSERT_NE(approve, nullptr);
        EXPECT_FALSE(approve->isVisible());
        QMenu* functions = form->BarManager()->FindSubItem(QStringLiteral("siFunkce"));
        ASSERT_NE(functions, nullptr);
        EXPECT_FALSE(functions->actions().contains(approve));
        const QList<QAction*> items = functions->actions();
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](QAction* item) {
            return kis::test::PlainCaption(*item) == QStringLiteral("Zobrazovat neaktivní");
        }));
    }
}

// "Schválit" of a register list is offered only while some of its rows are selected: with none
// there is nothing to approve.
TEST_F(GloRegistersTest, ApprovalIsOfferedForSelectedRowsOnly)
{
    for (const char* className : {"TGloGridSubjekty", "TGloGridOsoby", "TGloGridFirmy"}) {
        SCOPED_TRACE(className);
        auto* list = Open<TGloRegisterGridForm>(QLatin1String(className));
        ASSERT_NE(list, nullptr);
        auto* approve = list->findChild<QAction*>(QStringLiteral("actSchvalit"));
        ASSERT_TRUE(approve && approve->isVisible());
        Activate(list);
        list->GridTV()->setFocus();
        list->GridTV()->clearSelection();
        QCoreApplication::processEvents();
        ASSERT_EQ(list->SelectedCount(), 0);
        list->Register().UpdateActions();
        EXPECT_FALSE(approve->isEnabled());
        list->Grid()->SetFocusedSourceRow(0);
        list->GridTV()->selectionModel()->select(
            list->GridTV()->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
        list->Register().UpdateActions();
        EXPECT_TRUE(approve->isEnabled());
        list->close();
    }
}

// The person type given by the form parameter picks the combo's item and filters the list; a text
// that is no number, or a value without an item, leaves "[Vše]".
TEST_F(GloRegistersTest, PersonTypeParameterFiltersThePersons)
{
    const int all =
        DemoValue(QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE VLASTNI = 0 AND AKTIVNI = 1")).AsInt();
    const int workers =
        DemoValue(QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE VLASTNI = 0 AND AKTIVNI = 1 "
                                 "AND PRACOVNIK = 1"))
            .AsInt();
    const int employees =
        DemoValue(QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE VLASTNI = 0 AND AKTIVNI = 1 "
                                 "AND KMENOVY = 1"))
            .AsInt();
    ASSERT_GT(all, workers);
    struct Case
    {
        const char* Parameter;
        int Index;
        int Rows;
    };
    for (const Case& test :
         {Case{"2", 2, employees}, Case{"1", 1, workers}, Case{"x", 0, all}, Case{"5", 0, all}}) {
        SCOPED_TRACE(test.Parameter);
        auto* list =
            Open<TGloGridOsoby>(QStringLiteral("TGloGridOsoby"), {}, {}, [&](TrpsClassCreator& creator) {
                creator.Parameters().PutValue(QStringLiteral("PersonType"),
                                              QString::fromLatin1(test.Parameter));
            });
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->PersonTypeCombo(), nullptr);
        EXPECT_EQ(list->PersonTypeCombo()->currentIndex(), test.Index);
        list->FetchAllRows();
        EXPECT_EQ(list->GetCurrentDataSet()->RecordCount(), test.Rows);
    }
}

// Cards of several files are imported in one transaction: a damaged file among them stores nobody
// and is named; the good files alone are stored and shown in the list.
TEST_F(GloRegistersTest, ImportOfCardsIsAllOrNothingAndNamesTheFailedFile)
{
    auto* list = Open<TGloGridOsoby>(QStringLiteral("TGloGridOsoby"));
    ASSERT_NE(list, nullptr);
    QTemporaryDir dir;
    const auto file = [&](const QString& name, const QByteArray& text) {
        QFile out(QDir(dir.path()).filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return out.fileName();
    };
    const QString first = file(QStringLiteral("prvni.vcf"),
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Importovaná;Alena;;;\r\nEND:VCARD\r\n");
    const QString damaged = file(QStringLiteral("poskozeny.vcf"), "toto není vizitka");
    const QString third =
        file(QStringLiteral("treti.vcf"), "BEGIN:VCARD\nVERSION:2.1\nN:Importovaný;Bohumil\n"
                                          "TEL;CELL:603 100 200\nEND:VCARD\n");
    const QString imported =
        QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE PRIJMENI STARTING WITH 'Importovan'");
    kis::test::DialogAnswers answers;
    EXPECT_EQ(list->ImportContacts({first, damaged, third}), -1);
    EXPECT_EQ(DemoValue(imported).AsInt(), 0);
    EXPECT_TRUE(Errors().contains(QStringLiteral("poskozeny.vcf"))) << Errors().toStdString();

    EXPECT_EQ(list->ImportContacts({first, third}), 2);
    EXPECT_EQ(DemoValue(imported).AsInt(), 2);
    list->FetchAllRows();
    EXPECT_TRUE(list->LocateRecord(
        DemoValue(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Importovaný'"))));
    EXPECT_EQ(list->GetCurrentDataSet()->FieldByName(QStringLiteral("AKTUALNI_TELEFONY")).AsString(),
              QStringLiteral("+420603100200"));

    // Exported again, one file per selected person.
    Select(*list, QStringLiteral("PRIJMENI"), {QStringLiteral("Importovaná"), QStringLiteral("Importovaný")});
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("export"));
    QDir().mkpath(folder);
    EXPECT_EQ(list->ExportContacts(folder), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// Import and export show their progress; "Přerušit" in the progress window stops an import, which
// stores nobody, and an export after the file being written.
TEST_F(GloRegistersTest, ExchangeOfCardsShowsItsProgressAndCanBeStopped)
{
    auto* list = Open<TGloGridOsoby>(QStringLiteral("TGloGridOsoby"));
    ASSERT_NE(list, nullptr);
    TrpsProgressManager manager;
    TacProgressManager* const hostManager = AppCentre->ProgressManager();
    AppCentre->SetProgressManager(&manager);
    const auto restore = qScopeGuard([&] { AppCentre->SetProgressManager(hostManager); });
    QStringList seen; // the root's caption, the counting action's name and text at its first step
    manager.OnActionPositionChange = [&](QObject* sender) {
        auto* step = qobject_cast<TacProgressAction*>(sender);
        if (!step || step->Position() != 1 || step->IsRootAction())
            return;
        seen << step->RootAction()->Caption() << step->Caption() << step->ProgressText();
        kis::test::SaveArtifact(*manager.ProgressForm(), QStringLiteral("glo_vcard_progress.png"));
        auto* stop = manager.ProgressForm()->findChild<QPushButton*>(QStringLiteral("btnStop"));
        ASSERT_NE(stop, nullptr);
        ASSERT_TRUE(stop->isVisible());
        QTest::mouseClick(stop, Qt::LeftButton);
    };

    QTemporaryDir dir;
    QStringList files;
    for (const char* surname : {"Přerušená", "Přerušený"}) {
        QFile out(QDir(dir.path()).filePath(QString::fromUtf8(surname) + QStringLiteral(".vcf")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + QByteArray(surname) + ";Jan;;;\r\nEND:VCARD\r\n");
        files << out.fileName();
    }
    const QString stored =
        QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE PRIJMENI STARTING WITH 'Přerušen'");
    EXPECT_EQ(list->ImportContacts(files), 0);
    EXPECT_EQ(DemoValue(stored).AsInt(), 0);
    EXPECT_EQ(seen,
              QStringList({QStringLiteral("Import kontaktních osob"),
                           QStringLiteral("Import kontaktních osob"), QStringLiteral("Načítaný soubor 1")}));
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();

    // Not stopped, both are stored; exported, the stop ends the run after the first file.
    manager.OnActionPositionChange = nullptr;
    EXPECT_EQ(list->ImportContacts(files), 2);
    Select(*list, QStringLiteral("PRIJMENI"), {QStringLiteral("Přerušená"), QStringLiteral("Přerušený")});
    seen.clear();
    manager.OnActionPositionChange = [&](QObject* sender) {
        auto* step = qobject_cast<TacProgressAction*>(sender);
        if (!step || step->Position() != 1 || step->IsRootAction())
            return;
        seen << step->RootAction()->Caption() << step->Caption() << step->ProgressText();
        QTest::mouseClick(manager.ProgressForm()->findChild<QPushButton*>(QStringLiteral("btnStop")),
                          Qt::LeftButton);
    };
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("export"));
    QDir().mkpath(folder);
    EXPECT_EQ(list->ExportContacts(folder), 1);
    const QStringList exported = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(exported.size(), 1);
    // Written as other programs read it: version 1.2, in code page 1250 without parameters.
    QFile card(QDir(folder).filePath(exported.front()));
    ASSERT_TRUE(card.open(QIODevice::ReadOnly));
    const QByteArray text = card.readAll();
    EXPECT_TRUE(text.startsWith("BEGIN:VCARD\r\nVERSION:1.2\r\nFN:")) << text.toStdString();
    EXPECT_TRUE(text.contains(kis::ToCp1250(u"\r\nN:Přerušen"))) << text.toStdString();
    EXPECT_FALSE(text.contains("CHARSET")) << text.toStdString();
    EXPECT_EQ(seen, QStringList({QStringLiteral("Export kontaktních osob"),
                                 QStringLiteral("Export kontaktních osob"),
                                 QStringLiteral("Exportovaná osoba 1")}));
}

// Insert in the firms list starts a new firm of the type "s.r.o." showing the greatest number + 1;
// left with Esc it takes no number, so the next new firm shows the same one. Saved with the number it
// was shown after another user stored a firm with that number meanwhile, it takes the greatest + 1
// of then instead of failing; its tax number is stored in capitals.
TEST_F(GloRegistersTest, ANewFirmTakesItsTypeAndTheGreatestNumberPlusOneWhenItIsSaved)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridFirmy"));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    const int next = DemoValue(QStringLiteral("SELECT MAX(CISLO_FIRMY) FROM GLO_FIRMY")).AsInt() + 1;
    const auto openEditor = []() -> TGloEditFirmy* {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* editor = qobject_cast<TGloEditFirmy*>(widget); editor && editor->isVisible())
                return editor;
        return nullptr;
    };
    kis::test::DialogAnswers answers([](const QString&) { return QStringLiteral("No"); });
    const auto newFirm = [&]() -> TGloEditFirmy* {
        Activate(list);
        list->Grid()->View()->setFocus();
        Press(Qt::Key_Insert);
        kis::test::WaitFor([&] { return openEditor() != nullptr; });
        TGloEditFirmy* editor = openEditor();
        // The list opened it: the test ends it with its own windows.
        forms << editor;
        return editor;
    };
    for (int round = 0; round < 2; ++round) {
        TGloEditFirmy* editor = newFirm();
        ASSERT_NE(editor, nullptr) << round;
        EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert) << round;
        EXPECT_EQ(kis::test::Item<QSpinBox>(editor, "seCisloFirmy")->value(), next) << round;
        Activate(editor);
        kis::test::Item<QLineEdit>(editor, "edNazev")->setFocus();
        Press(Qt::Key_Escape);
        EXPECT_TRUE(kis::test::WaitFor([&] { return openEditor() == nullptr; })) << round;
    }

    TGloEditFirmy* editor = newFirm();
    ASSERT_NE(editor, nullptr);
    kis::data::DataSet* record = editor->qMain();
    EXPECT_EQ(record->FieldByName(QStringLiteral("ID_TYPU_FIRMY")).Value(),
              DemoValue(QStringLiteral("SELECT ID FROM GLO_TYPY_FIREM WHERE NAZEV_TYPU_FIRMY = 's.r.o.'")));
    auto* number = kis::test::Item<QSpinBox>(editor, "seCisloFirmy");
    EXPECT_EQ(number->value(), next);
    Activate(editor);
    kis::test::Retype(kis::test::Item<QLineEdit>(editor, "edNazev"), QStringLiteral("Nová firma"));
    kis::test::Retype(kis::test::Item<QLineEdit>(editor, "edIco"), QStringLiteral("12345678"));
    kis::test::Retype(kis::test::Item<QLineEdit>(editor, "edDic"), QStringLiteral("cz12345678"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO GLO_FIRMY (ID_TYPU_FIRMY, CISLO_FIRMY, NAZEV, ICO) "
                           "SELECT MIN(ID), %1, 'Jiného uživatele', '87654321' FROM GLO_TYPY_FIREM")
                .arg(next));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(record->State(), kis::data::DataSetState::Browse) << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral(
                            "SELECT CISLO_FIRMY || ' ' || DIC FROM GLO_FIRMY WHERE NAZEV = 'Nová firma'"))
                  .AsString(),
              QStringLiteral("%1 CZ12345678").arg(next + 1));
    EXPECT_EQ(number->value(), next + 1);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
}

// A person started from the list with "Pracovníci" works for the company; unticking that clears the
// employee box, ticking the employee box ticks the worker box. Every person stored here is the
// company's and active.
TEST_F(GloRegistersTest, ANewPersonTakesItsKindAndIsStoredActive)
{
    auto* editor =
        Open<TGloEditOsoby>(QStringLiteral("TGloEditOsoby"), emNew, {}, [](TrpsClassCreator& creator) {
            creator.Parameters().PutValue(QStringLiteral("PersonType"), 1);
        });
    ASSERT_NE(editor, nullptr);
    kis::data::DataSet* record = editor->qMain();
    EXPECT_EQ(record->FieldByName(QStringLiteral("PRACOVNIK")).Value().AsInt(), 1);
    EXPECT_EQ(record->FieldByName(QStringLiteral("KMENOVY")).Value().AsInt(), 0);
    QCheckBox* worker = editor->findChild<QCheckBox*>(QStringLiteral("chPracovnik"));
    QCheckBox* employee = editor->findChild<QCheckBox*>(QStringLiteral("chKmenovy"));
    ASSERT_TRUE(worker && employee);
    EXPECT_TRUE(worker->isEnabled());
    worker->click();
    EXPECT_EQ(record->FieldByName(QStringLiteral("PRACOVNIK")).Value().AsInt(), 0);
    employee->click();
    EXPECT_EQ(record->FieldByName(QStringLiteral("PRACOVNIK")).Value().AsInt(), 1);
    EXPECT_EQ(record->FieldByName(QStringLiteral("KMENOVY")).Value().AsInt(), 1);
    worker->click();
    EXPECT_EQ(record->FieldByName(QStringLiteral("KMENOVY")).Value().AsInt(), 0);

    editor->findChild<QWidget*>(QStringLiteral("chNezobrazovat"))->findChild<QCheckBox*>()->click();
    EXPECT_EQ(record->FieldByName(QStringLiteral("AKTIVNI")).Value().AsInt(), 0);
    record->FieldByName(QStringLiteral("PRIJMENI")).SetValue(QStringLiteral("Nováčková"));
    ASSERT_TRUE(editor->MainDataPost()) << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT VLASTNI || AKTIVNI || PRACOVNIK || KMENOVY FROM GLO_OSOBY "
                                       "WHERE PRIJMENI = 'Nováčková'"))
                  .AsString(),
              QStringLiteral("0100"));
}

// The e-mail check: a name of two characters or more, "@", a domain, a dot and an ending of two or
// three characters; an empty field is never reported.
TEST(GloEmailField, AcceptsAddressesOfTheRegistersPattern)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},           {"jan.novak@firma.cz", true}, {"jn@fi.com", true},       {"j@firma.cz", false},
        {"@firma.cz", false}, {"jan@firmacz", false},       {"jan@firma.info", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(TGloEmailField::IsValidEmail(QString::fromUtf8(text)), valid) << text;
}

// The list and the editor delete a firm through the register's own delete, with the user's rights:
// an ordinary user deletes while his rights let him, and once the administration takes the delete
// right away the database refuses the list's delete with its message and the firm stays.
TEST_F(GloRegistersTest, TheListAndTheEditorDeleteWithTheUsersRights)
{
    const auto firm = [&](const char* name) {
        return DemoValue(
            QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = '%1'").arg(QString::fromUtf8(name)));
    };
    const auto count = [&] { return DemoValue(QStringLiteral("SELECT COUNT(*) FROM GLO_FIRMY")).AsInt(); };
    for (const char* name : {"Mazaná z listu", "Mazaná z editoru", "Zůstává"})
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO GLO_FIRMY (ID_TYPU_FIRMY, NAZEV, ICO) SELECT FIRST 1 ID, '%1', "
                               "'12345679' FROM GLO_TYPY_FIREM")
                    .arg(QString::fromUtf8(name)));
    const int before = count();

    auto* list = Open<TGloGridFirmy>(QStringLiteral("TGloGridFirmy"));
    ASSERT_NE(list, nullptr);
    list->show();
    list->GridTV()->setFocus();
    list->FetchAllRows();
    ASSERT_TRUE(Focus(*list, QStringLiteral("NAZEV"), QStringLiteral("Mazaná z listu")));
    Select(*list, QStringLiteral("NAZEV"), {QStringLiteral("Mazaná z listu")});
    {
        kis::test::DialogAnswers answers;
        list->DeleteRecord();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_TRUE(firm("Mazaná z listu").IsEmptyOrNull());

    auto* editor = Open<TGloEditFirmy>(QStringLiteral("TGloEditFirmy"), emOpen, firm("Mazaná z editoru"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->actDeleteRecord()->isEnabled());
    {
        kis::test::DialogAnswers answers;
        editor->actDeleteRecord()->trigger();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_TRUE(firm("Mazaná z editoru").IsEmptyOrNull());
    EXPECT_EQ(count(), before - 2);

    // Every user opens and writes the contacts, nobody deletes them any more.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, ROLE_NAME, ALLOW_RIGHTS) "
                           "SELECT ID_REFERENCE, 'USERS', 3 FROM SYS$RESOURCES "
                           "WHERE NAME_KEY = 'MODULES.GLOBALNI.GLOBALNI.KONTAKTY'"));
    list->RefreshData();
    list->FetchAllRows();
    ASSERT_TRUE(Focus(*list, QStringLiteral("NAZEV"), QStringLiteral("Zůstává")));
    Select(*list, QStringLiteral("NAZEV"), {QStringLiteral("Zůstává")});
    {
        kis::test::DialogAnswers answers;
        list->DeleteRecord();
    }
    EXPECT_TRUE(
        Errors().contains(QStringLiteral("K této operaci nemáte oprávnění: smazání záznamu (Kontakty)")))
        << Errors().toStdString();
    EXPECT_FALSE(firm("Zůstává").IsEmptyOrNull());
    EXPECT_EQ(count(), before - 2);
}

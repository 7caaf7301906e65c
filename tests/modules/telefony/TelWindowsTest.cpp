#include "TelWindowsFixture.h"

#include "telefony/forms/tel_PrepocitavaniHovoru.h"
#include "telefony/forms/tel_grid_PrehledHovoru.h"
#include "telefony/forms/tel_grid_VolanoZCisel.h"
#include "telefony/tel_Registrar.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/ui/ac_HelpWindow.h"
#include "appframe/ui/ac_ProgressManager.h"

#include "Artifacts.h"
#include "TestEnvironment.h"

#include "data/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridHeader.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>

using kis::test::DialogAnswers;
using kis::test::Item;
using kis::test::ProgressProbe;
using kis::test::TelWindowsFixture;
using kis::test::WaitFor;

namespace {

class TelWindowsTest : public TelWindowsFixture
{
protected:
    explicit TelWindowsTest(QString userName = QStringLiteral("NOVAK"))
        : TelWindowsFixture(std::move(userName))
    {}

    TTelGridPrehledHovoru* OpenOverview()
    {
        auto* overview =
            qobject_cast<TTelGridPrehledHovoru*>(OpenList(QStringLiteral("TTelGridPrehledHovoru")));
        EXPECT_TRUE(overview && !overview->CloseForm()) << Errors().toStdString();
        return overview;
    }

    QString Message(const char* key) const { return centre->GetMessage(QLatin1String(key)); }

    // Yesterday's call from a number the firm's register does not know, imported from the exchange
    // and not recalculated yet.
    void CallFromANewNumber()
    {
        const int pbx = DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_USTREDNY"));
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("EXECUTE PROCEDURE P_TEL_HOVORY_INSERT_PBX(NULL, %1, 3, '%2 10:00:00', 1.5, "
                               "'+420777999888', NULL, 1, NULL, '101', NULL, 0, NULL, NULL, NULL, NULL)")
                    .arg(pbx)
                    .arg(QDate::currentDate().addDays(-1).toString(Qt::ISODate)));
    }

    // Which of the list's visible rows are painted as wanting attention, checked against what the
    // field says: the count of highlighted and of plain rows.
    std::pair<int, int> CheckHighlight(TrpsGridForm& list, const QString& field,
                                       const std::function<bool(const QVariant&)>& wanted)
    {
        list.resize(1366 - 40, 768 - 160);
        kis::ui::Grid* grid = list.Grid();
        kis::ui::GridView* view = list.GridTV();
        view->clearSelection();
        view->setCurrentIndex({});
        QCoreApplication::processEvents();
        const int column = grid->ColumnOfField(field);
        EXPECT_GE(column, 0) << field.toStdString();
        const QImage picture = view->viewport()->grab().toImage();
        int highlighted = 0;
        int plain = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const QRect rect = view->visualRect(index);
            if (!rect.isValid() || rect.bottom() >= picture.height())
                continue;
            const int source = grid->SourceRowOf(index);
            const bool expected = source >= 0 && wanted(grid->CellValue(source, column));
            const bool painted =
                picture.pixelColor(rect.left() + 2, rect.center().y()) == QColor(0xFF, 0xF0, 0xC0);
            (painted ? highlighted : plain) += 1;
            EXPECT_EQ(painted, expected) << row;
        }
        return {highlighted, plain};
    }
};

class TelAdministratorWindowsTest : public TelWindowsTest
{
protected:
    TelAdministratorWindowsTest() : TelWindowsTest(QStringLiteral("SYSDBA")) {}
};

// Every list of the module opens from the main menu on the demo company for an ordinary user who
// keeps the firm's calls (he acts for others: the exchange's calls are other workers'), shows the
// demo rows, and is pictured.
TEST_F(TelWindowsTest, EveryListOpensFromTheMenuWithTheDemoRows)
{
    ActForOthers();
    ASSERT_FALSE(HasFatalFailure());
    struct Case
    {
        const char* ClassName;
        const char* Field;
        const char* Value;
    };
    const Case cases[] = {
        {"TTelGridUstredny", "NAZEV", "Ústředna Praha"},
        {"TTelGridProvozovatele", "NAZEV", "Pevné linky Praha"},
        {"TTelGridPobockyKSubjektum", "POBOCKA", "102"},
        {"TTelGridDatoveVyuctovani", "POPIS", "Vyúčtování pevné linky"},
        {"TTelGridHovoryZUstredny", "POBOCKA", "101"},
        {"TTelGridPlatci", "POCET_PRIRAZENYCH_SUBJEKTU", "1"},
        {"TTelGridPlatby", "KNIHA", "TP"},
        {"TTelGridVolanoZCisel", "VOLANO_Z_CISLA", "602100102"},
        {"TTelGridPrehledHovoru", "VOLANO_Z_CISLA", ProchazkaNumber},
        {"TTelGridSablonyVyuctovani", "LIMIT", "5 hovorů do 100 Kč"},
        {"TTelGridOmezeniOstHovoru", "MAX_POCET_HOVORU", "5"},
        {"TTelGridCasoveIntervaly", "NAZEV", "Pracovní doba"},
        {"TTelGridUzemniPredvolby", "OBLAST", "Brno"},
        {"TTelGridTypyUhrad", "NAZEV", "Hrazeno pracovníkem"},
        {"TTelGridParametryVyuctovaniHovoru", "AKTUALNI_SABLONA", "Zaměstnanec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const QString className = QLatin1String(c.ClassName);
        // The main menu offers a list the user may open.
        const TacFormInfo* info = centre->FindFormInfo(className);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->IsRightEnabled(0));
        DialogAnswers answers;
        TrpsGridForm* list = OpenList(className);
        ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        list->resize(1366 - 40, 768 - 160);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ShownTexts(*list, QLatin1String(c.Field)).contains(QString::fromUtf8(c.Value)))
            << ShownTexts(*list, QLatin1String(c.Field)).join(u'|').toStdString();
        EXPECT_TRUE(kis::test::SaveArtifact(*list, className + QStringLiteral(".png")));
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    }
}

// Procházka pays his own calls: the overview shows them and no one else's; the payer is his and
// fixed, the subjects offered are those he pays for, and the payment types stay the administrator's.
// A period typed in the filter panel and the reload button narrow the list.
TEST_F(TelWindowsTest, AnOrdinaryUserSeesHisOwnCallsOnly)
{
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    EXPECT_FALSE(overview->AdminMode());
    const QStringList numbers = ShownTexts(*overview, QStringLiteral("VOLANO_Z_CISLA"));
    ASSERT_EQ(numbers.size(), 6) << numbers.join(u'|').toStdString();
    EXPECT_EQ(numbers.count(QLatin1String(ProchazkaNumber)), 6);

    const int payer = DemoInt(
        QStringLiteral("SELECT P.ID FROM TEL_PLATCI P JOIN GLO_SUBJEKTY S ON S.ID = P.ID_SUBJEKTA "
                       "JOIN GLO_OSOBY_VSECHNY O ON O.ID = S.ID_OSOBY WHERE O.PRIJMENI = 'Procházka'"));
    EXPECT_EQ(overview->lcbxPlatce()->EditValue().toInt(), payer);
    EXPECT_FALSE(overview->lcbxPlatce()->isEnabled());
    EXPECT_FALSE(overview->lcbxPlatba()->isEnabled());
    EXPECT_TRUE(overview->lcbxSubjekt()->isEnabled());
    EXPECT_EQ(overview->lcbxSubjekt()->ListRowCount(), 1);
    overview->GridTV()->setFocus();
    overview->Grid()->SelectSourceRows({0, 1});
    QTest::qWait(300);
    EXPECT_FALSE(overview->actSetTypUhradyFirma->isEnabled());
    EXPECT_FALSE(overview->actSetTypUhradySubjekt->isEnabled());

    // Only the last of the two months: from its first day on.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    kis::ui::DateEdit* from = overview->dedDAtumOd();
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("1.%1.%2").arg(lastMonth.month()).arg(lastMonth.year()));
    QTest::keyClick(from, Qt::Key_Return);
    QTest::mouseClick(Item<QPushButton>(overview, "btnPrednacist"), Qt::LeftButton);
    EXPECT_EQ(ShownTexts(*overview, QStringLiteral("VOLANO_Z_CISLA")).size(), 3);
    EXPECT_TRUE(kis::test::SaveArtifact(*overview, QStringLiteral("TTelGridPrehledHovoru-user.png")));
}

// Bit 32 of the module's rights is acting for others: granted to Procházka, he sees every call in
// the administrator view; the database answers the same to a caller that asks for it without the bit.
TEST_F(TelWindowsTest, ActingForOthersIsBit32OfTheModule)
{
    const QString everyCall = QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY");
    ActForOthers();
    if (HasFatalFailure())
        return;
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    EXPECT_TRUE(overview->AdminMode());
    EXPECT_EQ(ShownTexts(*overview, QStringLiteral("ID")).size(), DemoInt(everyCall));
    EXPECT_TRUE(overview->lcbxPlatce()->isEnabled());
}

// The administrator sees every call and decides who pays: the selected calls are all marked, and the
// list shows the new payment type.
TEST_F(TelAdministratorWindowsTest, TheAdministratorSeesEveryCallAndMarksWhoPays)
{
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    EXPECT_TRUE(overview->AdminMode());
    EXPECT_EQ(ShownTexts(*overview, QStringLiteral("ID")).size(),
              DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY")));
    EXPECT_TRUE(overview->lcbxPlatce()->isEnabled());

    // Kučerová's calls to firms and abroad: the worker pays them.
    Select(*overview, QStringLiteral("VOLANO_Z_CISLA"), {QLatin1String(KucerovaNumber)});
    ASSERT_EQ(overview->SelectedCount(), 4);
    overview->GridTV()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return overview->actSetTypUhradySubjekt->isEnabled(); }));
    ClickToolButton(overview, overview->actSetTypUhradySubjekt);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(
        DemoInt(QStringLiteral(
                    "SELECT COUNT(*) FROM TEL_HOVORY WHERE VOLANO_Z_CISLA LIKE '%%1' AND ID_TYPU_UHRADY = 1")
                    .arg(QLatin1String(KucerovaNumber))),
        4);
    Focus(*overview, QStringLiteral("VOLANO_Z_CISLA"), QLatin1String(KucerovaNumber));
    EXPECT_TRUE(
        ShownTexts(*overview, QStringLiteral("TYP_UHRADY")).contains(QStringLiteral("Hrazeno pracovníkem")));
    overview->resize(1366 - 40, 768 - 160);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kis::test::SaveArtifact(*overview, QStringLiteral("TTelGridPrehledHovoru-admin.png")));
}

// A PBX call and the same call of a statement: unpaired, paired again, the partner found; two calls
// of statements are refused with the system's message and nothing changes.
TEST_F(TelAdministratorWindowsTest, PairsAndUnpairsAPbxCallWithItsStatementCall)
{
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    const QString pbxCall = QStringLiteral("SELECT MIN(ID) FROM TEL_HOVORY WHERE ID_USTREDNY IS NOT NULL AND "
                                           "ID_DUPLICITNIHO_HOVORU IS NOT NULL");
    const int pbx = DemoInt(pbxCall);
    const int statement =
        DemoInt(QStringLiteral("SELECT ID_DUPLICITNIHO_HOVORU FROM TEL_HOVORY WHERE ID = %1").arg(pbx));
    ASSERT_GT(statement, 0);
    overview->GridTV()->setFocus();

    Select(*overview, QStringLiteral("ID"), {QString::number(pbx)});
    ASSERT_TRUE(WaitFor([&] { return overview->actZrusitParovani->isEnabled(); }));
    ClickToolButton(overview, overview->actZrusitParovani);
    EXPECT_TRUE(
        DemoValue(QStringLiteral("SELECT ID_DUPLICITNIHO_HOVORU FROM TEL_HOVORY WHERE ID = %1").arg(pbx))
            .IsNull());
    EXPECT_TRUE(
        DemoValue(
            QStringLiteral("SELECT ID_DUPLICITNIHO_HOVORU FROM TEL_HOVORY WHERE ID = %1").arg(statement))
            .IsNull());

    Select(*overview, QStringLiteral("ID"), {QString::number(pbx), QString::number(statement)});
    ASSERT_TRUE(WaitFor([&] { return overview->actSparovat->isEnabled(); }));
    ClickToolButton(overview, overview->actSparovat);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT ID_DUPLICITNIHO_HOVORU FROM TEL_HOVORY WHERE ID = %1").arg(pbx)),
              statement);

    Select(*overview, QStringLiteral("ID"), {QString::number(pbx)});
    ASSERT_TRUE(WaitFor([&] { return overview->actPrejdiNaSparovanyHovor->isEnabled(); }));
    ClickToolButton(overview, overview->actPrejdiNaSparovanyHovor);
    EXPECT_EQ(overview->GetCurrentRecordID(), statement);

    // Two calls of statements.
    const QString statementCalls =
        QStringLiteral("SELECT LIST(ID) FROM (SELECT FIRST 2 ID FROM TEL_HOVORY WHERE "
                       "ID_VYUCTOVANI IS NOT NULL AND ID_DUPLICITNIHO_HOVORU IS NULL)");
    const QStringList two = DemoValue(statementCalls).AsString().split(u',');
    ASSERT_EQ(two.size(), 2);
    Select(*overview, QStringLiteral("ID"), two);
    ASSERT_TRUE(WaitFor([&] { return overview->actSparovat->isEnabled(); }));
    DialogAnswers answers;
    ClickToolButton(overview, overview->actSparovat);
    EXPECT_EQ(answers.texts,
              QStringList{Message("messages.modules.telefony.errors.duplicity_calls_must_be_different")});
    EXPECT_TRUE(
        DemoValue(QStringLiteral("SELECT ID_DUPLICITNIHO_HOVORU FROM TEL_HOVORY WHERE ID = %1").arg(two[0]))
            .IsNull());
}

// The calls of a closed payment keep their payment type: the database refuses the change, the user
// reads why, and none of the selected calls changes.
TEST_F(TelAdministratorWindowsTest, AClosedPaymentRefusesAChangeOfItsCalls)
{
    Execute(QStringLiteral("Demo.fdb"), QStringLiteral("UPDATE TEL_PLATBY SET STAV_ZAZNAMU = 2"));
    const QString counted = QStringLiteral("SELECT LIST(ID) FROM TEL_HOVORY WHERE ID_PLATBY IS NOT NULL");
    const QStringList calls = DemoValue(counted).AsString().split(u',');
    ASSERT_GE(calls.size(), 2);
    const QString types =
        QStringLiteral("SELECT LIST(ID_TYPU_UHRADY) FROM TEL_HOVORY WHERE ID_PLATBY IS NOT NULL");
    const QString before = DemoValue(types).AsString();

    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    overview->GridTV()->setFocus();
    Select(*overview, QStringLiteral("ID"), calls);
    ASSERT_TRUE(WaitFor([&] { return overview->actSetTypUhradyFirma->isEnabled(); }));
    ClickToolButton(overview, overview->actSetTypUhradyFirma);
    EXPECT_FALSE(Errors().isEmpty());
    EXPECT_EQ(DemoValue(types).AsString(), before);
}

// The administrator recalculates in the recalculation window: asked first, the steps run on their
// own connection, the end is told, the progress entries go, the change flags are cleared, and a
// payment type set by hand on a call that is not closed gives way to the computed one.
TEST_F(TelAdministratorWindowsTest, ARecalculationInItsWindowReplacesAPaymentTypeSetByHand)
{
    const QString firstCall = QStringLiteral("SELECT MIN(ID) FROM TEL_HOVORY WHERE ID_PLATBY IS NULL AND "
                                             "ID_SMERU_HOVORU = 1");
    const int incoming = DemoInt(firstCall);
    const QString type = QStringLiteral("SELECT ID_TYPU_UHRADY FROM TEL_HOVORY WHERE ID = %1").arg(incoming);
    ASSERT_EQ(DemoInt(type), 0);
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("EXECUTE PROCEDURE P_TEL_HOVORY_TYP_UHRADY_SET(%1, 1)").arg(incoming));
    ASSERT_EQ(DemoInt(type), 1);

    ProgressProbe progress;
    centre->SetProgressManager(&progress);
    const auto restore = qScopeGuard([&] { centre->SetProgressManager(nullptr); });
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TTelPrepocitavaniHovoru"), true));
    auto* window = qobject_cast<TTelPrepocitavaniHovoru*>(creator.CreateClass());
    forms << window;
    ASSERT_TRUE(window && !window->CloseForm()) << Errors().toStdString();
    window->ShowForm();
    QCoreApplication::processEvents();
    EXPECT_TRUE(kis::test::SaveArtifact(*window, QStringLiteral("TTelPrepocitavaniHovoru.png")));

    const QString done = Message("messages.modules.telefony.confirmations.complete_calculation_calls");
    {
        // No to the question starts nothing.
        DialogAnswers refuse([](const QString&) { return QStringLiteral("No"); });
        ClickToolButton(window, window->actPrepocitat);
        EXPECT_EQ(refuse.texts,
                  QStringList{Message("messages.modules.telefony.confirmations.confirm_calculation_calls")});
        EXPECT_EQ(window->CalcThread(), nullptr);
        EXPECT_EQ(window->ProgressRoot(), nullptr);
    }
    DialogAnswers answers;
    ClickToolButton(window, window->actPrepocitat);
    ASSERT_TRUE(WaitFor([&] { return answers.texts.contains(done); }, 60000))
        << answers.texts.join(u'|').toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(window->CalcThread(), nullptr);
    EXPECT_EQ(window->ProgressRoot(), nullptr);
    EXPECT_FALSE(window->TimerProgress()->isActive());
    EXPECT_EQ(progress.GetCount(), 0);
    // Every step's entry was marked done, then the whole run's.
    EXPECT_EQ(progress.completed.size(), 9) << progress.completed.join(u'|').toStdString();
    EXPECT_TRUE(progress.completed.contains(QStringLiteral("Otevřených plateb.")));
    EXPECT_EQ(progress.completed.last(), QStringLiteral("Přepočet"));
    EXPECT_EQ(DemoInt(type), 0);
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY WHERE ZMENA = 1")), 0);
}

// The module's windows have their help pages of their own, reachable from the contents; F1 in the
// call overview shows its page in the program's help window.
TEST_F(TelWindowsTest, TheWindowsHaveTheirHelpPages)
{
    const QDir help(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("help")));
    const auto text = [&](const QString& page) {
        QFile file(help.filePath(page));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString contents = text(QStringLiteral("index.html"));
    for (const QMetaObject* metaObject : TelRegisteredClasses()) {
        SCOPED_TRACE(metaObject->className());
        const std::unique_ptr<QObject> object(metaObject->newInstance(
            Q_ARG(QObject*, nullptr), Q_ARG(const TVarList*, nullptr), Q_ARG(const TVarList*, nullptr)));
        const auto* form = qobject_cast<const TrpsForm*>(object.get());
        ASSERT_NE(form, nullptr);
        const int context = form->HelpContext();
        if (context == 0)
            continue;
        // The organisational units own the pages 9400 to 9450.
        EXPECT_FALSE(context >= 9400 && context <= 9450) << context;
        const QString page = QStringLiteral("%1.html").arg(context);
        EXPECT_TRUE(text(page).contains(QStringLiteral("<title>Nápověda – "))) << page.toStdString();
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(page))) << page.toStdString();
    }

    ASSERT_TRUE(centre->HelpFileExists());
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    QApplication::setActiveWindow(overview);
    overview->GridTV()->setFocus();
    QTest::keyClick(overview->GridTV(), Qt::Key_F1);
    ASSERT_NE(centre->HelpWindow(), nullptr);
    EXPECT_EQ(centre->HelpWindow()->Source().fileName(), QStringLiteral("9150.html"));
    EXPECT_TRUE(kis::test::SaveArtifact(*centre->HelpWindow(), QStringLiteral("Help_9150.png")));
    centre->HelpWindow()->close();
}

// A call changed since the last recalculation stands out in the overview; the others do not.
TEST_F(TelWindowsTest, TheOverviewHighlightsChangedCalls)
{
    const int changed =
        DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_HOVORY WHERE VOLANO_Z_CISLA LIKE '%%1'")
                    .arg(QLatin1String(ProchazkaNumber)));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("UPDATE TEL_HOVORY SET ZMENA = IIF(ID = %1, 1, 0)").arg(changed));
    DialogAnswers answers;
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    // A changed call is why the list offers a recalculation.
    EXPECT_EQ(answers.texts,
              QStringList{Message("messages.modules.telefony.warnings.changes_detect_please_run_calcul")});
    const auto [highlighted, plain] = CheckHighlight(*overview, QStringLiteral("ZMENA"),
                                                     [](const QVariant& flag) { return flag.toInt() == 1; });
    EXPECT_EQ(highlighted, 1);
    EXPECT_GT(plain, 0);
    EXPECT_TRUE(kis::test::SaveArtifact(*overview, QStringLiteral("TTelGridPrehledHovoru_changed.png")));
}

// The overview's refresh, its tool bar's button as its own "Přenačíst data", reads the filters'
// lists again: an operator added meanwhile is offered.
TEST_F(TelWindowsTest, TheOverviewsRefreshOffersAnOperatorAddedMeanwhile)
{
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    const QString name = QStringLiteral("Nový operátor");
    const auto offered = [&] {
        const QAbstractItemModel* list = overview->lcbxOperator()->ListSource();
        for (int row = 0; row < list->rowCount(); ++row)
            for (int column = 0; column < list->columnCount(); ++column)
                if (list->index(row, column).data().toString() == name)
                    return true;
        return false;
    };
    ASSERT_FALSE(offered());
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO TEL_OPERATORI (OPERATOR_NAME) VALUES ('%1')").arg(name));
    ClickToolButton(overview, overview->actRefresh);
    EXPECT_TRUE(offered());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A number that called but is not in the firm's register stands out in the active numbers, for who
// keeps the register of the firm's calls (the new number calls from another worker's branch).
TEST_F(TelWindowsTest, TheActiveNumbersHighlightNumbersMissingFromTheRegister)
{
    ActForOthers();
    ASSERT_FALSE(HasFatalFailure());
    CallFromANewNumber();
    TrpsGridForm* numbers = OpenList(QStringLiteral("TTelGridVolanoZCisel"));
    ASSERT_NE(numbers, nullptr) << Errors().toStdString();
    const QStringList shown = ShownTexts(*numbers, QStringLiteral("VOLANO_Z_CISLA"));
    EXPECT_TRUE(shown.join(u'|').contains(QStringLiteral("777999888"))) << shown.join(u'|').toStdString();
    const auto [highlighted, plain] = CheckHighlight(*numbers, QStringLiteral("ID_TELEFONU_FIREMNI"),
                                                     [](const QVariant& key) { return key.isNull(); });
    EXPECT_GE(highlighted, 1);
    EXPECT_GT(plain, 0);
    EXPECT_TRUE(kis::test::SaveArtifact(*numbers, QStringLiteral("TTelGridVolanoZCisel_unregistered.png")));
}

// The new number is added to the register from the active numbers before any recalculation: the
// editor offers its country and its number as the register keeps them, and once saved the row is
// the registered number, to be edited and no more to be added.
TEST_F(TelWindowsTest, ANumberMissingFromTheRegisterIsAddedWithItsCountryAndNumber)
{
    ActForOthers();
    ASSERT_FALSE(HasFatalFailure());
    CallFromANewNumber();
    auto* numbers = qobject_cast<TTelGridVolanoZCisel*>(OpenList(QStringLiteral("TTelGridVolanoZCisel")));
    ASSERT_NE(numbers, nullptr) << Errors().toStdString();
    const auto rowOfTheNumber = [numbers] {
        const QStringList shown = ShownTexts(*numbers, QStringLiteral("VOLANO_Z_CISLA"));
        for (const QString& number : shown)
            if (number.endsWith(QStringLiteral("777999888")))
                return Focus(*numbers, QStringLiteral("VOLANO_Z_CISLA"), number);
        return false;
    };
    ASSERT_TRUE(rowOfTheNumber());
    Activate(numbers);
    numbers->GridTV()->setFocus();
    ASSERT_TRUE(WaitFor([numbers] { return numbers->actNewTelRecord->isEnabled(); }));
    {
        DialogAnswers confirm;
        ClickToolButton(numbers, numbers->actNewTelRecord);
        EXPECT_EQ(confirm.texts,
                  QStringList{Message("messages.modules.telefony.confirmations.add_telephone_number")});
    }
    TrpsEditForm* editor = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = qobject_cast<TrpsEditForm*>(widget); form && form->isVisible())
            editor = form;
    ASSERT_NE(editor, nullptr) << Errors().toStdString();
    forms << editor;
    EXPECT_EQ(Item<kis::ui::LookupCombo>(editor, "lcPredvolba")->DisplayText(), QStringLiteral("+420"));
    EXPECT_EQ(Item<QLineEdit>(editor, "edTelefon")->text(), QStringLiteral("777999888"));
    Activate(editor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM GLO_TELEFONY_FIREMNI F "
                                     "JOIN GLO_TELEFONY T ON T.ID = F.ID_TELEFONU "
                                     "JOIN GLO_ZEME Z ON Z.ID = T.ID_ZEME "
                                     "WHERE T.TELEFON = '777999888' AND Z.PREDVOLBA = '+420'")),
              1);
    editor->close();
    QCoreApplication::processEvents();

    numbers->RefreshData();
    ASSERT_TRUE(rowOfTheNumber());
    EXPECT_TRUE(WaitFor([numbers] {
        return numbers->actEditTelRecord->isEnabled() && !numbers->actNewTelRecord->isEnabled();
    }));
}

// The call overview's second view lays the calls out under the bands of the calling and the called
// number; the table comes back as it was. Grouped by caller, a group row tells its price and count.
TEST_F(TelWindowsTest, TheOverviewShowsItsCallsInBandsAndSumsEachGroup)
{
    TTelGridPrehledHovoru* overview = OpenOverview();
    ASSERT_TRUE(overview);
    overview->resize(1366 - 40, 768 - 160);
    kis::ui::Grid* grid = overview->Grid();
    const auto shownColumns = [grid] {
        QStringList fields;
        for (const int column : grid->VisualOrder())
            if (grid->ColumnVisible(column))
                fields << grid->Column(column).FieldName;
        return fields;
    };
    const QStringList table = shownColumns();
    Activate(overview);
    overview->GridTV()->setFocus();
    Press(Qt::Key_Y, Qt::AltModifier);
    ASSERT_EQ(overview->tabGridViews()->currentIndex(), 1);
    QStringList bands;
    for (const kis::ui::GridHeader::Band& band : grid->Header()->Bands())
        bands << band.Caption;
    EXPECT_EQ(bands, (QStringList{"Voláno z císla", "Volané císlo", ""}));
    EXPECT_EQ(shownColumns(),
              (QStringList{"VOLANO_Z_PREDVOLBA", "VOLANO_Z_CISLA", "VOLAJICI", "VOLANO_NA_PREDVOLBA",
                           "VOLANO_NA_CISLO", "VOLANY", "DELKA", "CIL", "TYP_HOVORU", "CENA",
                           "CISLO_VYUCTOVANI", "DATUM", "CAS", "OPERATOR"}));
    EXPECT_FALSE(grid->Header()->BandRect(0).isEmpty());
    EXPECT_EQ(grid->Header()->BandRect(0).right() + 1, grid->Header()->BandRect(1).left());
    EXPECT_TRUE(kis::test::SaveArtifact(*overview, QStringLiteral("TTelGridPrehledHovoru_banded.png")));
    Press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(overview->tabGridViews()->currentIndex(), 0);
    EXPECT_TRUE(grid->Header()->Bands().empty());
    EXPECT_EQ(shownColumns(), table);

    grid->SetGrouping({{grid->ColumnOfField(QStringLiteral("VOLAJICI")), Qt::AscendingOrder}});
    // The user's own calls, as the database counts them.
    const QString name = QStringLiteral("Procházka Tomáš");
    const QStringList figures =
        DemoValue(QStringLiteral("SELECT COUNT(*) || '|' || CAST(SUM(H.CENA) AS NUMERIC(18,2)) FROM "
                                 "P_TEL_PREHLED_HOVORU(NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, NULL) H "
                                 "WHERE H.VOLAJICI = '%1'")
                      .arg(name))
            .AsString()
            .split(u'|');
    ASSERT_EQ(figures.size(), 2);
    const QString price = QLocale(QLocale::Czech).toString(figures[1].toDouble(), 'f', 2);
    QStringList groups;
    QAbstractItemModel* model = overview->GridTV()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        groups << model->index(row, 0).data().toString();
    EXPECT_TRUE(
        groups.contains(QStringLiteral("Volající: %1 (Cena: %2 Kč, Počet: %3)").arg(name, price, figures[0])))
        << groups.join(u'\n').toStdString();
    EXPECT_TRUE(kis::test::SaveArtifact(*overview, QStringLiteral("TTelGridPrehledHovoru_groups.png")));
}

} // namespace

#include "TelWindowsFixture.h"

#include "telefony/forms/tel_HromadneZalozeniPlateb.h"
#include "telefony/forms/tel_edit_Platby.h"
#include "telefony/forms/tel_grid_Platci.h"
#include "telefony/forms/tel_grid_PrehledHovoru.h"

#include "repository/controls/rps_SystemBarCombos.h"
#include "repository/controls/rps_SystemCombos.h"
#include "repository/lists/rps_DocGridForm.h"
#include "repository/lists/rps_StatesWizard.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_Query.h"

#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using kis::test::DialogAnswers;
using kis::test::Item;
using kis::test::TelWindowsFixture;
using kis::test::WaitFor;

namespace {

class TelPaymentWindowsTest : public TelWindowsFixture
{
protected:
    // The payments' list with their book chosen on its tool bar, as the user starts a new payment.
    TrpsDocGridForm* OpenPayments()
    {
        auto* list = qobject_cast<TrpsDocGridForm*>(OpenList(QStringLiteral("TTelGridPlatby")));
        EXPECT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        if (!list || list->CloseForm())
            return nullptr;
        TrpsBooksBarComboBox* books = list->BooksComboBox();
        EXPECT_NE(books, nullptr);
        if (books && books->GetID() <= 0)
            books->SetItemIndex(books->Combo()->findText(QStringLiteral("TP")));
        EXPECT_EQ(list->BookID(), Book());
        return list;
    }

    template <typename T> static T* OpenedWindow()
    {
        T* found = nullptr;
        WaitFor([&found] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
                    found = window;
            return found != nullptr;
        });
        return found;
    }

    static void TypeDate(QWidget* form, const char* name, QDate date)
    {
        auto* edit = Item<kis::ui::DateEdit>(form, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, date.toString(QStringLiteral("dd.MM.yyyy")));
        edit->Commit();
    }

    // Ctrl+S in the editor.
    static void Save(QWidget* editor)
    {
        Activate(editor);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : editor, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    int PaymentCount() { return DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_PLATBY")); }

    int Book() { return DemoInt(QStringLiteral("SELECT B.ID FROM SYS$BOOKS B WHERE B.CODE = 'TP'")); }
    const QDate thisMonth{QDate::currentDate().year(), QDate::currentDate().month(), 1};
    const QDate lastMonth = thisMonth.addMonths(-1);
    int Prochazka()
    {
        return DemoInt(
            QStringLiteral("SELECT P.ID FROM TEL_PLATCI P JOIN GLO_SUBJEKTY S ON S.ID = P.ID_SUBJEKTA "
                           "JOIN GLO_OSOBY_VSECHNY O ON O.ID = S.ID_OSOBY WHERE O.PRIJMENI = 'Procházka'"));
    }
};

// The payments' list shows a payment's record state third, beside whose it is and its number, and
// offers the dates of its states by their own names.
TEST_F(TelPaymentWindowsTest, ThePaymentsListShowsTheStateBesideThePayerAndTheNumber)
{
    TrpsDocGridForm* list = OpenPayments();
    ASSERT_NE(list, nullptr);
    const kis::ui::Grid& grid = *list->Grid();
    // The fields of the columns as the header shows them, left to right.
    QStringList shown;
    const QHeaderView* header = grid.View()->header();
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int column = header->logicalIndex(visual); !header->isSectionHidden(column))
            shown << grid.Column(column).FieldName;
    EXPECT_EQ(shown.mid(0, 3), (QStringList{QStringLiteral("PLATCE"), QStringLiteral("PLNE_CISLO_DOKLADU"),
                                            QStringLiteral("STAV_ZAZNAMU")}));
    for (const auto& [field, caption] :
         {std::pair{"DATUM_PORIZENO", "Datum pořízení"}, std::pair{"DATUM_ZARAZENO", "Datum zařazení"},
          std::pair{"DATUM_UZAVRENO", "Datum uzavření"}}) {
        const int column = grid.ColumnOfField(QLatin1String(field));
        ASSERT_GE(column, 0) << field;
        EXPECT_EQ(grid.Column(column).Caption, QString::fromUtf8(caption));
    }
    EXPECT_TRUE(kis::test::SaveArtifact(*list, QStringLiteral("TTelGridPlatby-state-column.png")));
}

// Procházka makes last month's payment of his calls in the payments' book: it gets the book's next
// number, its recalculation counts the month's calls he pays, and once checked (closed) its calls
// can no longer be taken away with their statement. A registered payment needs its date range.
TEST_F(TelPaymentWindowsTest, APaymentIsNumberedRecalculatedAndClosed)
{
    // He also deletes the operators' statements, which the administration lets him: he acts for
    // others and holds the tag's delete right.
    ActForOthers();
    ASSERT_FALSE(HasFatalFailure());
    GrantTags({QStringLiteral("HOVORY_OD_OPERATORU")});
    TrpsDocGridForm* list = OpenPayments();
    ASSERT_NE(list, nullptr);
    Activate(list);
    list->GridTV()->setFocus();
    ASSERT_TRUE(WaitFor([list] { return list->actNewRecord->isEnabled(); }));
    Press(Qt::Key_Insert);
    auto* editor = OpenedWindow<TTelEditPlatby>();
    ASSERT_NE(editor, nullptr) << Errors().toStdString();
    forms << editor;
    Activate(editor);
    Choose(editor, "grlpPlatce", QStringLiteral("Proch"));
    TypeDate(editor, "deDatum", thisMonth);
    TypeDate(editor, "deDatumOd", lastMonth);
    TypeDate(editor, "deDatumDo", thisMonth.addDays(-1));
    // Registered without its range the payment is not saved.
    auto* state = Item<QComboBox>(editor, "cbStavZaznamu");
    Item<kis::ui::DateEdit>(editor, "deDatumDo")->clear();
    state->setFocus();
    QTest::keyClick(state, Qt::Key_Down);
    {
        DialogAnswers answers;
        Save(editor);
        EXPECT_FALSE(answers.texts.isEmpty() && Errors().isEmpty());
    }
    shown.texts.clear();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_PLATBY WHERE DATUM_OD = '%1'")
                          .arg(lastMonth.toString(Qt::ISODate))),
              0);
    state->setFocus();
    QTest::keyClick(state, Qt::Key_Up);
    TypeDate(editor, "deDatumDo", thisMonth.addDays(-1));
    EXPECT_FALSE(editor->actPrepocetPlatby()->isEnabled());
    Save(editor);
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();

    const int payment = DemoInt(QStringLiteral("SELECT ID FROM TEL_PLATBY WHERE DATUM_OD = '%1'")
                                    .arg(lastMonth.toString(Qt::ISODate)));
    ASSERT_GT(payment, 0);
    // The book's next number in the period, written as its mask says; taken in the book.
    const QString number = Item<QLineEdit>(editor, "edCisloDokladu")->text();
    EXPECT_EQ(number.toInt(), 2) << number.toStdString();
    EXPECT_EQ(Item<QLineEdit>(editor, "lblPlneCisloDokladu")->text(),
              QStringLiteral("TP-%1/0002").arg(editor->PeriodDateFrom().year()));
    EXPECT_EQ(Item<QLineEdit>(editor, "lblKniha")->text(), QStringLiteral("TP"));
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM SYS$BOOKS_NUMBERS WHERE ID_BOOK = %1 AND NUMBER = 2")
                    .arg(Book())),
        1);

    // The recalculation counts the month's calls he pays for, as the calls say.
    ASSERT_TRUE(WaitFor([editor] { return editor->actPrepocetPlatby()->isEnabled(); }));
    QTest::mouseClick(Item<QPushButton>(editor, "btnPrepocetPlatby"), Qt::LeftButton);
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    const auto callSum = [&](const char* expression, int type) {
        return DemoValue(
                   QStringLiteral("SELECT %1 FROM TEL_HOVORY WHERE ID_PLATBY = %2 AND ID_TYPU_UHRADY = %3")
                       .arg(QLatin1String(expression))
                       .arg(payment)
                       .arg(type))
            .AsDouble();
    };
    const int firmCalls = static_cast<int>(callSum("COUNT(*)", 0));
    const int privateCalls = static_cast<int>(callSum("COUNT(*)", 1));
    EXPECT_GT(firmCalls + privateCalls, 0);
    EXPECT_EQ(Item<QSpinBox>(editor, "lblPocetHovoruF")->value(), firmCalls);
    EXPECT_EQ(Item<QSpinBox>(editor, "lblPocetHovoruS")->value(), privateCalls);
    EXPECT_DOUBLE_EQ(Item<QDoubleSpinBox>(editor, "lblCenaF")->value(), callSum("COALESCE(SUM(CENA), 0)", 0));
    EXPECT_DOUBLE_EQ(Item<QDoubleSpinBox>(editor, "lblCenaS")->value(), callSum("COALESCE(SUM(CENA), 0)", 1));
    EXPECT_DOUBLE_EQ(
        Item<QDoubleSpinBox>(editor, "lblKUhrade")->value(),
        DemoValue(QStringLiteral("SELECT K_UHRADE FROM TEL_PLATBY WHERE ID = %1").arg(payment)).AsDouble());
    editor->resize(1366 - 400, 768 - 260);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kis::test::SaveArtifact(*editor, QStringLiteral("TTelEditPlatby.png")));

    // Checked, the payment is closed: no more recalculation on demand.
    Activate(editor);
    state->setFocus();
    QTest::keyClick(state, Qt::Key_Down);
    QTest::keyClick(state, Qt::Key_Down);
    Save(editor);
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT STAV_ZAZNAMU FROM TEL_PLATBY WHERE ID = %1").arg(payment)), 2);
    EXPECT_FALSE(editor->actPrepocetPlatby()->isEnabled());
    editor->CloseForm();

    // The statement holding some of its calls stays when the user deletes it.
    const int statement =
        DemoInt(QStringLiteral("SELECT FIRST 1 ID_VYUCTOVANI FROM TEL_HOVORY WHERE ID_PLATBY = %1 "
                               "AND ID_VYUCTOVANI IS NOT NULL")
                    .arg(payment));
    ASSERT_GT(statement, 0);
    TrpsGridForm* statements = OpenList(QStringLiteral("TTelGridDatoveVyuctovani"));
    ASSERT_TRUE(statements && !statements->CloseForm()) << Errors().toStdString();
    ASSERT_TRUE(Focus(*statements, QStringLiteral("ID"), QString::number(statement)));
    Activate(statements);
    statements->GridTV()->setFocus();
    {
        DialogAnswers answers;
        Press(Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_TRUE(Errors().contains(QStringLiteral("uzavřené platbě"))) << Errors().toStdString();
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_DATOVE_VYUCTOVANI WHERE ID = %1").arg(statement)),
        1);
}

// The overview opened from a payment shows its payer and range, and the payment itself once saved:
// a payment being made has no calls of its own yet.
TEST_F(TelPaymentWindowsTest, TheOverviewOpensOnThePaymentsCalls)
{
    TrpsDocGridForm* list = OpenPayments();
    ASSERT_NE(list, nullptr);
    const int demoPayment = DemoInt(QStringLiteral("SELECT FIRST 1 ID FROM TEL_PLATBY"));
    const QDate demoFrom =
        DemoValue(QStringLiteral("SELECT DATUM_OD FROM TEL_PLATBY WHERE ID = %1").arg(demoPayment)).AsDate();
    struct Case
    {
        const char* Name;
        bool New;
        QDate From;
    };
    const Case cases[] = {{"a saved payment", false, demoFrom}, {"a new payment", true, lastMonth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Activate(list);
        list->GridTV()->setFocus();
        if (c.New) {
            ASSERT_TRUE(WaitFor([list] { return list->actNewRecord->isEnabled(); }));
            Press(Qt::Key_Insert);
        } else {
            ASSERT_TRUE(Focus(*list, QStringLiteral("ID"), QString::number(demoPayment)));
            Press(Qt::Key_Return);
        }
        auto* editor = OpenedWindow<TTelEditPlatby>();
        ASSERT_NE(editor, nullptr) << Errors().toStdString();
        forms << editor;
        if (c.New) {
            Activate(editor);
            Choose(editor, "grlpPlatce", QStringLiteral("Proch"));
            TypeDate(editor, "deDatumOd", lastMonth);
        }
        ASSERT_TRUE(WaitFor([editor] { return editor->actOpenPrehled()->isEnabled(); }));
        ClickToolButton(editor, editor->actOpenPrehled());
        ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        auto* overview = OpenedWindow<TTelGridPrehledHovoru>();
        ASSERT_NE(overview, nullptr);
        forms << overview;
        const TVarList& opened = overview->Parameters();
        EXPECT_EQ(opened.Exists(QStringLiteral("AID_PLATBY")), !c.New);
        if (!c.New) {
            EXPECT_EQ(opened.GetValue(QStringLiteral("AID_PLATBY")).AsInt(), demoPayment);
        }
        EXPECT_EQ(opened.GetValue(QStringLiteral("AID_PLATCE")).AsInt(), Prochazka());
        EXPECT_EQ(opened.GetValue(QStringLiteral("ADATUM_OD")).AsDate(), c.From);
        // Both windows go, as the user closes them.
        overview->close();
        {
            // The new payment is not kept.
            DialogAnswers discard([](const QString&) { return QStringLiteral("No"); });
            editor->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The payers' list makes a payment for each chosen payer in one go, in the book, period and range
// the dialog offers; when the database refuses one of them, none is made.
TEST_F(TelPaymentWindowsTest, TheBulkDialogMakesPaymentsForSeveralPayers)
{
    auto* payers = qobject_cast<TTelGridPlatci*>(OpenList(QStringLiteral("TTelGridPlatci")));
    ASSERT_TRUE(payers && !payers->CloseForm()) << Errors().toStdString();
    const QStringList names = ShownTexts(*payers, QStringLiteral("SUBJEKT"));
    ASSERT_EQ(names.size(), 2) << names.join(u'|').toStdString();
    Select(*payers, QStringLiteral("SUBJEKT"), names);
    ASSERT_TRUE(WaitFor([payers] { return payers->actHromadneZalozeniPlateb->isEnabled(); }));

    struct Case
    {
        const char* Name;
        QDate From;
        int Made;
    };
    // Procházka already pays the month before last.
    const Case cases[] = {{"the offered month", QDate(), 2},
                          {"an overlapping month", lastMonth.addMonths(-1), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = PaymentCount();
        bool offered = false;
        kis::test::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TTelHromadneZalozeniPlateb*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The previous month, dated the first of this one, in the only book and today's period.
            offered = Item<kis::ui::DateEdit>(dialog, "dedDAtumOd")->date() == lastMonth &&
                      Item<kis::ui::DateEdit>(dialog, "dedDatumDo")->date() == thisMonth.addDays(-1) &&
                      Item<kis::ui::DateEdit>(dialog, "dedDAtum")->date() == thisMonth &&
                      dialog->rpsBooksComboBox1()->GetID() == Book() &&
                      dialog->rpsPeriodsComboBox1()->GetID() > 0;
            // Without a date there is nothing to save.
            auto* to = Item<kis::ui::DateEdit>(dialog, "dedDatumDo");
            to->setFocus();
            to->selectAll();
            QTest::keyClick(to, Qt::Key_Delete);
            EXPECT_FALSE(dialog->actUlozit()->isEnabled());
            EXPECT_FALSE(dialog->Button1()->isEnabled());
            if (c.From.isValid()) {
                TypeDate(dialog, "dedDAtumOd", c.From);
                TypeDate(dialog, "dedDatumDo", c.From.addMonths(1).addDays(-1));
            } else {
                TypeDate(dialog, "dedDatumDo", thisMonth.addDays(-1));
            }
            EXPECT_TRUE(kis::test::SaveArtifact(*dialog, QStringLiteral("TTelHromadneZalozeniPlateb.png")));
            QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
        });
        DialogAnswers answers;
        payers->actHromadneZalozeniPlateb->trigger();
        EXPECT_TRUE(offered);
        EXPECT_EQ(PaymentCount(), before + c.Made);
        if (c.Made == 0) {
            // The user learns why: the payer pays that month already.
            EXPECT_TRUE(Errors().contains(QStringLiteral("překrývá"))) << Errors().toStdString();
            continue;
        }
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        // Both open, in the same book and range, numbered by the book as the editor numbers: the
        // numbers are the book's next ones (the demo payment holds 1) in its mask.
        EXPECT_EQ(
            DemoInt(
                QStringLiteral(
                    "SELECT COUNT(DISTINCT P.CISLO_DOKLADU) FROM TEL_PLATBY P WHERE P.STAV_ZAZNAMU = 0 "
                    "AND P.ID_KNIHY = %1 AND P.DATUM_OD = '%2' AND P.DATUM_DO = '%3' AND P.CISLO_DOKLADU > 1 "
                    "AND P.PLNE_CISLO_DOKLADU LIKE 'TP-____/000_' AND EXISTS (SELECT 1 FROM "
                    "SYS$BOOKS_NUMBERS N "
                    "WHERE N.ID_BOOK = P.ID_KNIHY AND N.ID_PERIOD = P.ID_OBDOBI AND N.NUMBER = "
                    "P.CISLO_DOKLADU)")
                    .arg(Book())
                    .arg(lastMonth.toString(Qt::ISODate), thisMonth.addDays(-1).toString(Qt::ISODate))),
            2);
    }
}

// The administrator lets Procházka register payments but not check them while he works: the
// editor and the list still offer the check, and the database refuses it with a message saying
// what he may not do; the payment stays as it was. Once he may, the list's state action checks it.
TEST_F(TelPaymentWindowsTest, CheckingAPaymentTakesItsOwnRight)
{
    const auto grant = [this](qint64 rights) {
        const QString tag = QStringLiteral("(SELECT ID_REFERENCE FROM SYS$RESOURCES "
                                           "WHERE NAME_KEY = 'MODULES.TELEFONY.TELEFONY.PLATBY')");
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral(
                    "DELETE FROM SYS$REFERENCES_RIGHTS WHERE (USER_NAME = '%1' OR ROLE_NAME = 'USERS') "
                    "AND ID_REFERENCE = %2")
                    .arg(UserName(), tag));
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                               "VALUES (%1, '%2', %3)")
                    .arg(tag, UserName())
                    .arg(rights));
    };
    const qint64 write = 0x7;
    const qint64 registering = qint64(1) << 11;
    const qint64 checking = qint64(1) << 12;
    grant(write | registering);
    const int payment = DemoInt(QStringLiteral("SELECT FIRST 1 ID FROM TEL_PLATBY"));
    const auto stored = [&] {
        return DemoInt(QStringLiteral("SELECT STAV_ZAZNAMU FROM TEL_PLATBY WHERE ID = %1").arg(payment));
    };
    ASSERT_EQ(stored(), 1);
    const QString refused =
        QStringLiteral("K této operaci nemáte oprávnění: změna stavu platby na \"Kontrolováno\".");

    TrpsDocGridForm* list = OpenPayments();
    ASSERT_NE(list, nullptr);
    Activate(list);
    list->GridTV()->setFocus();
    ASSERT_TRUE(Focus(*list, QStringLiteral("ID"), QString::number(payment)));
    Press(Qt::Key_Return);
    auto* editor = OpenedWindow<TTelEditPlatby>();
    ASSERT_NE(editor, nullptr) << Errors().toStdString();
    forms << editor;
    Activate(editor);
    auto* state = Item<QComboBox>(editor, "cbStavZaznamu");
    state->setFocus();
    QTest::keyClick(state, Qt::Key_Down);
    ASSERT_EQ(state->currentText(), QStringLiteral("Kontrolováno"));
    {
        DialogAnswers answers;
        Save(editor);
        const QString said = answers.texts.join(u'\n') + Errors();
        EXPECT_TRUE(said.contains(refused)) << said.toStdString();
    }
    shown.texts.clear();
    EXPECT_EQ(stored(), 1);
    {
        // He gives the change up.
        DialogAnswers discard([](const QString&) { return QStringLiteral("No"); });
        editor->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    // The list's "Kontrolováno..." as he picks it from its menu for the payment.
    const auto check = [&](const std::function<void(TrpsStatesWizard&)>& onResult) {
        Activate(list);
        list->GridTV()->setFocus();
        ASSERT_TRUE(Focus(*list, QStringLiteral("ID"), QString::number(payment)));
        QAction* action = list->actSetToState[2];
        ASSERT_TRUE(WaitFor([action] { return action->isEnabled(); }));
        QMenu* menu = list->BarManager()->FindSubItem(QStringLiteral("siChangeState"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->actions().contains(action));
        bool shownResult = false;
        kis::test::WhenModal([&](QWidget* modal) {
            auto* wizard = qobject_cast<TrpsStatesWizard*>(modal);
            ASSERT_NE(wizard, nullptr);
            wizard->btnNext()->click();
            ASSERT_TRUE(WaitFor([wizard] { return wizard->GetCurrentPage() == wizard->tsResult(); }));
            onResult(*wizard);
            shownResult = true;
            wizard->btnNext()->click();
        });
        action->trigger();
        EXPECT_TRUE(shownResult);
    };
    check([](TrpsStatesWizard& wizard) {
        auto* table = wizard.findChild<QTableWidget*>(QStringLiteral("TableView"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(table->item(0, table->columnCount() - 1)->text(),
                  QStringLiteral("K této operaci nemáte oprávnění."));
        EXPECT_TRUE(kis::test::SaveArtifact(wizard, QStringLiteral("TTelGridPlatby-state-refused.png")));
    });
    EXPECT_EQ(stored(), 1);

    grant(write | registering | checking);
    check([](TrpsStatesWizard&) {});
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(stored(), 2);
}

} // namespace

// The user's own phone numbers and contacts: an ordinary user keeps his own book; who acts for
// others opens another user's.
#include "TelWindowsFixture.h"

#include "telefony/forms/tel_grid_MojeOsoby.h"
#include "telefony/forms/tel_grid_MojeTelefony.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/editors/rps_MDEditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "TestEnvironment.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_ppReport.h"
#include "appframe/ui/ac_Form.h"

#include "report/Document.h"
#include "ui/GridView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace kis::test {
namespace {

// SVOBODA is another user of the company with a private contact and a number of his own.
class TelOwnBookTest : public TelWindowsFixture
{
protected:
    // Runs three inserts whose order matters: the number in the last one is attached to the person
    // made by the first.
    void PrepareDemo() override
    {
        const QString demo = QStringLiteral("Demo.fdb");
        // VLASTNI is left out here, and the lookup in the last statement expects to find this row
        // under VLASTNI = 0.
        Execute(demo, QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) "
                                     "VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Svoboda', 'Karel', 'SVOBODA')"));
        // Both rows carry USER_NAME 'SVOBODA'; VLASTNI = 1 is what makes this one a private
        // contact in that user's book rather than the user's own person record.
        Execute(demo,
                QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME, VLASTNI) "
                               "VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Svobodova', 'Známá', 'SVOBODA', 1)"));
        // The subselect for the person must give a single row. Without VLASTNI = 0 it would match
        // both rows above and the statement would fail.
        Execute(demo,
                QStringLiteral("EXECUTE PROCEDURE P_GLO_TELEFONY_VLASTNI_INSERT(NULL, '777000111', "
                               "(SELECT ID FROM GLO_ZEME WHERE ZEME = 'Česká republika'), "
                               "(SELECT ID FROM GLO_OSOBY WHERE USER_NAME = 'SVOBODA' AND VLASTNI = 0))"));
    }

    // A new record of the list's register in the editor the list opens for it.
    TrpsEditForm* NewFrom(TrpsGridForm& list, const char* editorClass)
    {
        Activate(&list);
        list.actNewRecord->trigger();
        // Lets events queued by the action run before the search below looks for the editor.
        QCoreApplication::processEvents();
        // The action hands back no window, so the editor is looked for among all widgets by class
        // name. A widget whose CloseForm() returns true is passed over.
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->inherits(editorClass))
                if (auto* editor = qobject_cast<TrpsEditForm*>(widget); editor && !editor->CloseForm()) {
                    forms << editor;
                    Activate(editor);
                    return editor;
                }
        // ADD_FAILURE marks the test failed but does not stop it, so callers must check the result
        // for null before using it.
        ADD_FAILURE() << editorClass << " did not open: " << Errors().toStdString();
        return nullptr;
    }

    // The assertion leaves only this function: when the edit is missing, the test is marked failed
    // and the caller carries on.
    static void TypeInto(QWidget* form, const char* name, const QString& text)
    {
        auto* edit = Item<QLineEdit>(form, name);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        Retype(edit, text);
    }
};

// Acting for others: the telephony module's bit 32 granted to NOVAK himself.
class TelOwnBookForOthersTest : public TelOwnBookTest
{
protected:
    void PrepareDemo() override
    {
        // The base rows go in first, so these tests have the same second user and book to open.
        TelOwnBookTest::PrepareDemo();
        // ALLOW_RIGHTS of -1 has every bit set, bit 32 among them, so the other rights of the
        // module are granted as well. The INSERT takes its ID from a SELECT: if no resource had
        // this NAME_KEY, it would add nothing and raise no error.
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                               "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES "
                               "WHERE NAME_KEY = 'MODULES.TELEFONY'"));
    }
};

} // namespace

// Novák types a contact and a number of his own into the editors his lists open; each list shows
// them and nothing of Svoboda's, and offers him no other user's book.
TEST_F(TelOwnBookTest, AUserKeepsHisOwnNumbersAndContacts)
{
    auto* contacts = qobject_cast<TTelGridMojeOsoby*>(OpenList(QStringLiteral("TTelGridMojeOsoby")));
    ASSERT_NE(contacts, nullptr) << Errors().toStdString();
    // findChild also finds hidden children, so this demands that the combo does not exist at all,
    // not merely that it is out of sight.
    EXPECT_EQ(contacts->findChild<QComboBox*>(QStringLiteral("fbcUsers")), nullptr);
    EXPECT_EQ(contacts->windowTitle(), QStringLiteral(" Moje kontakty"));
    TrpsEditForm* contact = NewFrom(*contacts, "TTelEditMojeOsoby");
    ASSERT_NE(contact, nullptr);
    TypeInto(contact, "edPrijmeni", QStringLiteral("Dostálová"));
    TypeInto(contact, "edJmeno", QStringLiteral("Eva"));
    EXPECT_TRUE(SaveArtifact(*contact, QStringLiteral("TTelEditMojeOsoby.png")));
    contact->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    contact->CloseForm();
    // The test typed only a surname and a first name. The owner NOVAK and the private mark must
    // therefore have been filled in by the save.
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT USER_NAME FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Dostálová' "
                                       "AND VLASTNI = 1"))
                  .AsString(),
              QStringLiteral("NOVAK"));
    contacts->RefreshData();
    // The whole column is compared, so this one check proves both that the new contact is shown
    // and that the other user's is not.
    EXPECT_EQ(ShownTexts(*contacts, QStringLiteral("PRIJMENI")), QStringList{QStringLiteral("Dostálová")});
    contacts->resize(1366 - 40, 768 - 160);
    EXPECT_TRUE(SaveArtifact(*contacts, QStringLiteral("TTelGridMojeOsoby.png")));
    // The list of contacts prints his own contacts, not the company's persons.
    TacReports& reports = *centre->Reports();
    const int list = reports.IDOfFullName(QStringLiteral("GLOBALNI.SEZNAMKONTAKTUJEDNORADKOVY"));
    // A negative ID means the report was not found by its full name, and nothing below could run.
    ASSERT_GE(list, 0);
    ASSERT_TRUE(reports.OpenReport(list, nullptr));
    // The loop takes each parameter by reference, so the values are set in the report itself; a
    // copy would leave it unchanged.
    for (kis::report::ReportParameter& parameter : reports.OutputPPReport()->Parameters())
        parameter.Value = kis::Variant(QString());
    // Only the first page is read, and both checks below work on its text.
    const QString printed = reports.OutputPPReport()->Run()->PageText(0);
    EXPECT_TRUE(printed.contains(QStringLiteral("Dostálová Eva"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Dvořáková"))) << printed.toStdString();

    auto* numbers = qobject_cast<TTelGridMojeTelefony*>(OpenList(QStringLiteral("TTelGridMojeTelefony")));
    ASSERT_NE(numbers, nullptr) << Errors().toStdString();
    EXPECT_EQ(numbers->findChild<QComboBox*>(QStringLiteral("fbcUsers")), nullptr);
    TrpsEditForm* number = NewFrom(*numbers, "TTelEditMojeTelefony");
    ASSERT_NE(number, nullptr);
    TypeInto(number, "edTelefon", QStringLiteral("603555666"));
    EXPECT_TRUE(SaveArtifact(*number, QStringLiteral("TTelEditMojeTelefony.png")));
    number->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    number->CloseForm();
    // No owner was typed with the number either. The joins follow it through the own-numbers table
    // to the person it was stored for, which is the person record behind the NOVAK login, under a
    // different surname.
    EXPECT_EQ(DemoValue(QStringLiteral(
                            "SELECT O.PRIJMENI FROM GLO_TELEFONY_VLASTNI V "
                            "JOIN GLO_OSOBY_VSECHNY O ON O.ID = V.ID_OSOBY "
                            "JOIN V_GLO_TELEFONY T ON T.ID = V.ID_TELEFONU WHERE T.TELEFON = '603555666'"))
                  .AsString(),
              QStringLiteral("Procházka"));
    numbers->RefreshData();
    EXPECT_EQ(ShownTexts(*numbers, QStringLiteral("TELEFON")), QStringList{QStringLiteral("603555666")});
    numbers->resize(1366 - 40, 768 - 160);
    EXPECT_TRUE(SaveArtifact(*numbers, QStringLiteral("TTelGridMojeTelefony.png")));
}

// With the right to act for others Novák chooses Svoboda in the "Uživatel: " combo by keyboard and
// sees his contact and his number; his own item shows his own book again.
TEST_F(TelOwnBookForOthersTest, WhoActsForOthersOpensAnotherUsersBook)
{
    auto* contacts = qobject_cast<TTelGridMojeOsoby*>(OpenList(QStringLiteral("TTelGridMojeOsoby")));
    ASSERT_NE(contacts, nullptr) << Errors().toStdString();
    // A private book has nothing to approve, even for who may approve the company's persons.
    QMenu* functions = contacts->findChild<QMenu*>(QStringLiteral("siFunkce"));
    ASSERT_NE(functions, nullptr);
    // An approval action passes when it is missing from the menu or present but invisible; only a
    // visible one fails.
    for (const QAction* item : functions->actions())
        EXPECT_FALSE(item->isVisible() && (item->objectName() == QLatin1String("actSchvalit") ||
                                           item->objectName() == QLatin1String("actZrusitSchvaleni")))
            << item->text().toStdString();
    auto* users = contacts->findChild<QComboBox*>(QStringLiteral("fbcUsers"));
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->itemText(0), QStringLiteral("[Vlastní]"));
    // The signed-in user starts with no contacts here, so a row that appears after the choice
    // below comes from the chosen book.
    EXPECT_TRUE(ShownTexts(*contacts, QStringLiteral("PRIJMENI")).isEmpty());
    Activate(contacts);
    users->setFocus();
    // The combo is searched by typed prefix, so three letters are enough to move to the user's
    // item.
    QTest::keyClicks(users, QStringLiteral("Svo"));
    QCoreApplication::processEvents();
    ASSERT_EQ(users->currentText(), QStringLiteral("Svoboda Karel"));
    // The user's own person record has the same USER_NAME but is not a private contact, so it must
    // not be listed beside this one.
    EXPECT_EQ(ShownTexts(*contacts, QStringLiteral("PRIJMENI")), QStringList{QStringLiteral("Svobodova")});
    contacts->resize(1366 - 40, 768 - 160);
    EXPECT_TRUE(SaveArtifact(*contacts, QStringLiteral("TTelGridMojeOsoby_Uzivatel.png")));
    // Home goes to the first item, checked above to be the user's own book, and the list must
    // become empty again.
    QTest::keyClick(users, Qt::Key_Home);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ShownTexts(*contacts, QStringLiteral("PRIJMENI")).isEmpty());

    // The list of numbers has a user combo of its own, so the other user is chosen again here.
    auto* numbers = qobject_cast<TTelGridMojeTelefony*>(OpenList(QStringLiteral("TTelGridMojeTelefony")));
    ASSERT_NE(numbers, nullptr) << Errors().toStdString();
    auto* numberUsers = numbers->findChild<QComboBox*>(QStringLiteral("fbcUsers"));
    ASSERT_NE(numberUsers, nullptr);
    Activate(numbers);
    numberUsers->setFocus();
    QTest::keyClicks(numberUsers, QStringLiteral("Svo"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownTexts(*numbers, QStringLiteral("TELEFON")), QStringList{QStringLiteral("777000111")});
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// In Svoboda's book Novák, acting for others, assigns Svoboda's number to Svoboda's contact in the
// number's editor: the assignment is stored as in a book of his own.
TEST_F(TelOwnBookForOthersTest, WhoActsForOthersAssignsANumberToAContactOfAnotherUsersBook)
{
    auto* numbers = qobject_cast<TTelGridMojeTelefony*>(OpenList(QStringLiteral("TTelGridMojeTelefony")));
    ASSERT_NE(numbers, nullptr) << Errors().toStdString();
    auto* users = numbers->findChild<QComboBox*>(QStringLiteral("fbcUsers"));
    ASSERT_NE(users, nullptr);
    Activate(numbers);
    users->setFocus();
    QTest::keyClicks(users, QStringLiteral("Svo"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Focus(*numbers, QStringLiteral("TELEFON"), QStringLiteral("777000111")));
    Activate(numbers);
    // Focus was left in the combo. It must move to the grid, or Return would not reach the row
    // focused above.
    numbers->GridTV()->setFocus();
    Press(Qt::Key_Return);
    QCoreApplication::processEvents();
    TrpsMDEditForm* number = nullptr;
    // NewFrom cannot serve here, since it starts a new record and this test opens an existing one.
    // The editor is taken as a TrpsMDEditForm because the detail actions below are needed.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->inherits("TTelEditMojeTelefony") && widget->isVisible())
            number = qobject_cast<TrpsMDEditForm*>(widget);
    ASSERT_NE(number, nullptr) << Errors().toStdString();
    forms << number;
    Activate(number);
    // The detail record has to be started before a contact can be chosen for it, and it is saved
    // by its own action.
    number->actNewDetailRecord()->trigger();
    QCoreApplication::processEvents();
    // The prefix runs past "Svobod", which the user's own surname shares, so it can match only the
    // contact.
    Choose(number, "lcSubjekt", QStringLiteral("Svobodov"));
    number->actSaveDetailRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // This reads the link between subject and number, a different table from the one that holds
    // whose number it is. The number's owner alone would not satisfy it.
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT O.PRIJMENI FROM GLO_SUBJEKTY_TELEFONY ST "
                                       "JOIN GLO_SUBJEKTY S ON S.ID = ST.ID_SUBJEKTU "
                                       "JOIN GLO_OSOBY_VSECHNY O ON O.ID = S.ID_OSOBY "
                                       "JOIN V_GLO_TELEFONY T ON T.ID = ST.ID_TELEFONU "
                                       "WHERE T.TELEFON = '777000111'"))
                  .AsString(),
              QStringLiteral("Svobodova"));
}

} // namespace kis::test

// The office that works by the keys alone: the Alt letters of the window in front win over the
// main menu's, and the windows an employee and the administrator fill are filled without a mouse.
#include "AgendaRoad.h"

#include "Artifacts.h"

#include "ui/Mnemonics.h"
#include "ui/WindowMnemonics.h"

#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

using namespace kis::test;

namespace {

// Alt and the letter, pressed where the keyboard is.
void AltLetter(QChar letter)
{
    QTest::keyClick(Focused(), Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
    QCoreApplication::processEvents();
}

} // namespace

// The administrator makes a new person a worker of the company: the page "Pracovník" comes by
// Alt+P, not the main menu of the same letter, and Space ticks its box.
TEST_F(AgendaRoad, ThePersonsPageWorkerComesByItsLetterAndItsBoxTicksBySpace)
{
    Start(QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword());
    ASSERT_FALSE(HasFatalFailure());
    TrpsGridForm* persons = OpenByLetters("globalni", "TGloGridOsoby");
    ASSERT_NE(persons, nullptr);
    FocusOn(persons->GridTV());
    QTest::keyClick(Focused(), Qt::Key_Insert);
    auto* person = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(TabReaches(Control<QWidget>(person, "edJmeno")));
    QTest::keyClicks(Focused(), QStringLiteral("Jan"));
    ASSERT_TRUE(TabReaches(Control<QWidget>(person, "edPrijmeni")));
    QTest::keyClicks(Focused(), QStringLiteral("Svoboda"));

    AltLetter(u'p');
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(person->pcEdit()->currentWidget()->objectName(), QStringLiteral("tsPracovnik"));
    auto* worker = Control<QCheckBox>(person, "chPracovnik");
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(TabReaches(worker));
    QTest::keyClick(Focused(), Qt::Key_Space);
    EXPECT_TRUE(worker->isChecked());
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = person->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT PRIJMENI || ' ' || PRACOVNIK FROM GLO_OSOBY_VSECHNY "
                                          "WHERE ID = %1")
                               .arg(id)),
              QStringLiteral("Svoboda 1"));
    SaveArtifact(*window, QStringLiteral("road-person-worker-by-keys.png"));
    Close(person);
}

// NOVAK types a work record by the keys: Alt+D reaches the date, not the main menu of the same
// letter, and the date typed there is stored.
TEST_F(AgendaRoad, AWorkRecordsDateComesByItsLetter)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    TrpsGridForm* list = OpenByLetters("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    QTest::keyClick(Focused(), Qt::Key_Insert);
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    auto* unit = Control<kis::ui::LookupCombo>(editor, "cbUtvar");
    ASSERT_TRUE(TabReaches(unit->Combo()));
    QTest::keyClicks(Focused(), QStringLiteral("vyr"));
    ASSERT_TRUE(TabReaches(Control<QWidget>(editor, "edPocetHodin")));
    QTest::keyClicks(Focused(), QStringLiteral("2"));

    auto* date = Control<QWidget>(editor, "deDatum");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(kis::ui::MnemonicOf(Control<QLabel>(editor, "lblDatum")->text()), u'd');
    AltLetter(u'd');
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(QApplication::focusWidget() == date || date->isAncestorOf(QApplication::focusWidget()));
    const QDate day = QDate::currentDate().addDays(-1);
    QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Focused(), day.toString(QStringLiteral("d.M.yyyy")));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = editor->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        Stored(
            Demo,
            QStringLiteral("SELECT CAST(DATUM AS VARCHAR(10)) FROM VPR_WORKREPORTS WHERE ID = %1").arg(id)),
        day.toString(Qt::ISODate));
    Close(editor);
}

// The register editors as an ordinary user works them: clicking into fields, typing (Czech letters,
// dates as Czech users write them, decimals with a comma), leaving fields with Tab and Enter, saving
// with Ctrl+S, cancelling with Esc; on a machine whose locale is C.
#include "GloRoadFixture.h"
#include "MenuCaptions.h"
#include "ModalDriver.h"

#include "MainWindow.h"

#include "globalni/forms/glo_edit_Firmy.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_Query.h"

#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kis::test::DialogAnswers;

// Helpers shared by the road tests. Column, Row and Id read the database, TextOf reads what a
// control shows, and Save and ChooseColumn drive a window by its keys. A test thus checks a typed
// value twice: once as stored, once as shown in a reopened editor.
class GloRoadTest : public kis::test::GloRoadFixture
{
protected:
    // A column of one stored row, as text.
    QString Column(const QString& table, const QString& column, int id)
    {
        // The two-argument arg fills %1 and %2 in one pass and the second call fills %3, giving
        // for example SELECT NAZEV FROM GLO_FIRMY WHERE ID = 7. The table may also be a selectable
        // procedure with its arguments, as the phone numbers use it. A null column comes back as
        // an empty string.
        return Stored(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(column, table).arg(id));
    }
    // The row as text, column by column, to see that nothing but the edited column changed.
    QStringList Row(const QString& table, const QStringList& columns, int id)
    {
        // Runs one select per column and keeps the order of the columns given, so two results
        // compare equal only when they were asked for with the same list.
        QStringList values;
        for (const QString& column : columns)
            values << Column(table, column, id);
        return values;
    }
    // Serves for counts as well as for record IDs: it is the first value of the select taken as an
    // integer.
    int Id(const QString& sql) { return DemoValue(sql).AsInt(); }

    // Tries the kinds of control in turn and returns the text the user sees. For a lookup that is
    // the caption of the chosen item, not the ID stored behind it.
    static QString TextOf(const QWidget* window, const char* name)
    {
        const auto* control = window->findChild<QWidget*>(QLatin1String(name));
        if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            return edit->text();
        if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
            return memo->toPlainText();
        if (const auto* lookup = qobject_cast<const kis::ui::LookupCombo*>(control))
            return lookup->Combo()->currentText();
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
            return spin->text();
        // Reached for a control of another kind and also for a name that is not found, since
        // qobject_cast of null gives null. The failure has to be recorded here: the empty string
        // returned would otherwise satisfy a test that expects an empty field.
        ADD_FAILURE() << "no text control " << name;
        return {};
    }

    // The list's column chooser as Ctrl+F2 opens it: the captions it offers, and the one named
    // checked with the space bar (none: nothing checked).
    QStringList ChooseColumn(TrpsGridForm& list, const QString& caption = {})
    {
        // Press sends its keys to the focused widget, so the grid must have the focus before
        // Ctrl+F2.
        ClickInto(list.Grid()->View());
        Press(QKeySequence(Qt::CTRL | Qt::Key_F2));
        auto* chooser = list.findChild<QListWidget*>(QStringLiteral("columns"));
        // EXPECT with an explicit return stands in for ASSERT, which cannot be used in a function
        // that returns a value.
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return {};
        QStringList offered;
        for (int row = 0; row < chooser->count(); ++row) {
            offered << chooser->item(row)->text();
            // The default empty caption matches no item that has a text, so a call without a
            // caption only reads the list.
            if (chooser->item(row)->text() == caption) {
                // The space bar acts on the current row, so the row is made current first. The
                // loop then runs on, because the caller wants the captions below it too.
                chooser->setCurrentRow(row);
                QTest::keyClick(chooser, Qt::Key_Space);
            }
        }
        chooser->window()->close();
        return offered;
    }

    // Saves with the keys and answers nothing: a save that asks or fails fails the test.
    void Save(TrpsEditForm& editor)
    {
        // Has to exist before the keys are pressed, so that a message box raised by the save is
        // caught and its text recorded.
        DialogAnswers answers;
        Press(QKeySequence(Qt::CTRL | Qt::Key_S));
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
        EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
        // A save that went through leaves the dataset in Browse; one that was refused would still
        // be in Insert or Edit. The checks here do not stop the test, so callers assert the
        // record's ID before they use it.
        EXPECT_EQ(editor.qMain()->State(), kis::data::DataSetState::Browse);
    }
};

// The machine speaks C; the program speaks Czech.
TEST_F(GloRoadTest, NumbersAndDatesAreCzechOnAMachineWithTheCLocale)
{
    // QLocale::system() is the machine's locale, while a default-constructed QLocale is the one
    // the program has set. The test needs the two to differ: C for the first, Czech for the
    // second.
    EXPECT_EQ(QLocale::system().name(), QStringLiteral("C"));
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().toString(QDate(2026, 1, 5), QStringLiteral("dd.MM.yyyy")),
              QStringLiteral("05.01.2026"));
    // monthName gives the form used beside a day, as in "5. března"; the month standing alone
    // would be "březen".
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("března"));

    // Qt's own dialogs speak Czech too.
    QFileDialog files(nullptr, QStringLiteral("Otevřít"));
    // The dialog must build its own widgets: a native dialog has no QDialogButtonBox child to find
    // below.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    const auto* buttons = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušit"));
    // The ampersand marks the access key and is part of the button's text, so it belongs in the
    // expected value.
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Otevřít"));
    // translate returns the source text when it has no translation, so a missing Czech catalogue
    // shows up here as "Print" instead of "Tisk".
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Tisk"));
    EXPECT_EQ(QCoreApplication::translate("QPageSetupWidget", "Margins"), QStringLiteral("Okraje"));
}

// Fills both pages of a new person, saves once, then compares the row in the database and the
// reopened editor with the same table of expected values.
TEST_F(GloRoadTest, APersonTypedIntoBothPagesIsStoredAndShownAgain)
{
    TrpsEditForm* editor = OpenNew(QStringLiteral("TGloEditOsoby"));
    ASSERT_NE(editor, nullptr);
    // Fill alternates the keys: edJmeno is left with Tab, edDruheJmeno with Enter, edPrijmeni with
    // Tab, edEmail with Enter, edIcq with Tab and edWeb with Enter. The memo comes last and keeps
    // the focus, so the page key that follows is pressed inside it.
    Fill(*editor, {{"edJmeno", QStringLiteral("Jiří")},
                   {"edDruheJmeno", QStringLiteral("Karel")},
                   {"edPrijmeni", QStringLiteral("Dvořák")},
                   {"edEmail", QStringLiteral("jiri.dvorak@example.cz")},
                   {"edIcq", QStringLiteral("jiri.dvorak")},
                   {"edWeb", QStringLiteral("www.dvorak-truhlar.cz")},
                   {"mePoznamka", QStringLiteral("Dodavatel řeziva")}});
    // The second page by the keys, and its dates typed three ways.
    Press(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(editor->pcEdit()->currentIndex(), 1);
    // The dates come without leading zeros (1.1.1980), with them (05.03.2026) and as bare digits
    // with a two-digit year: 010290 has to be read as 1 February 1990. A new call of Fill starts
    // again with Tab.
    Fill(*editor, {{"edOddeleni", QStringLiteral("Nákup")},
                   {"edJmenoPartnera", QStringLiteral("Eva")},
                   {"deNarozeniny", QStringLiteral("1.1.1980")},
                   {"edKancelar", QStringLiteral("B 12")},
                   {"edJmenoAsistenta", QStringLiteral("Jana")},
                   {"deJmeniny", QStringLiteral("05.03.2026")},
                   {"edProfese", QStringLiteral("truhlář")},
                   {"edJmenoManazera", QStringLiteral("Petr")},
                   {"deVyroci", QStringLiteral("010290")},
                   {"edPrezdivka", QStringLiteral("Jirka")},
                   {"edFunkce", QStringLiteral("vedoucí")}});
    // The focus is still in edFunkce, so the save must also take the text of a field the user has
    // not left.
    Save(*editor);
    const int id = editor->GetMainEditedRecordID();
    // The ID goes into the selects below; without a stored record they would have nothing to
    // compare.
    ASSERT_GT(id, 0);

    // Stored and Shown differ for the three dates alone: the database value turns into text
    // without leading zeros (5.3.2026), while the editor pads day and month (05.03.2026).
    const struct
    {
        const char* Control;
        const char* Column;
        const char* Stored;
        const char* Shown;
    } fields[] = {
        {"edJmeno", "JMENO", "Jiří", "Jiří"},
        {"edDruheJmeno", "DRUHE_JMENO", "Karel", "Karel"},
        {"edPrijmeni", "PRIJMENI", "Dvořák", "Dvořák"},
        {"edEmail", "E_MAIL1", "jiri.dvorak@example.cz", "jiri.dvorak@example.cz"},
        {"edIcq", "ICQ", "jiri.dvorak", "jiri.dvorak"},
        {"edWeb", "WEB", "www.dvorak-truhlar.cz", "www.dvorak-truhlar.cz"},
        {"mePoznamka", "POZNAMKA", "Dodavatel řeziva", "Dodavatel řeziva"},
        {"edOddeleni", "ODDELENI", "Nákup", "Nákup"},
        {"edJmenoPartnera", "JMENO_PARTNERA", "Eva", "Eva"},
        {"deNarozeniny", "NAROZENINY", "1.1.1980", "01.01.1980"},
        {"edKancelar", "KANCELAR", "B 12", "B 12"},
        {"edJmenoAsistenta", "JMENO_ASISTENTA", "Jana", "Jana"},
        {"deJmeniny", "JMENINY", "5.3.2026", "05.03.2026"},
        {"edProfese", "PROFESE", "truhlář", "truhlář"},
        {"edJmenoManazera", "JMENO_MANAZERA", "Petr", "Petr"},
        {"deVyroci", "VYROCI", "1.2.1990", "01.02.1990"},
        {"edPrezdivka", "PREZDIVKA", "Jirka", "Jirka"},
        {"edFunkce", "FUNKCE", "vedoucí", "vedoucí"},
    };
    // Reads the row by its own select, independent of the editor's dataset, so a value that is
    // merely still on the screen does not pass.
    for (const auto& field : fields)
        EXPECT_EQ(Column(QStringLiteral("GLO_OSOBY"), QLatin1String(field.Column), id),
                  QString::fromUtf8(field.Stored))
            << field.Column;
    // Nothing above typed or clicked this column: a new person has to come out active without the
    // user's doing.
    EXPECT_EQ(Column(QStringLiteral("GLO_OSOBY"), QStringLiteral("AKTIVNI"), id), QStringLiteral("1"));

    // Closed without a question, opened again: every field as it was typed.
    DialogAnswers none;
    // After the save there are no changes left, so closing must raise no question; none was
    // created first to catch one.
    editor->close();
    EXPECT_TRUE(none.texts.isEmpty());
    TrpsEditForm* again = OpenRecord(QStringLiteral("TGloEditOsoby"), id);
    ASSERT_NE(again, nullptr);
    for (const auto& field : fields)
        EXPECT_EQ(TextOf(again, field.Control), QString::fromUtf8(field.Shown)) << field.Control;
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// The person lies behind the view GLO_OSOBY: the first key locks the record, not the view.
TEST_F(GloRoadTest, AStoredPersonIsEditedByTypingAtTheEndOfAField)
{
    const int id = Id(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Procházka'"));
    // The columns that must stay as they are. FUNKCE, the one being edited, is left out so that
    // the lists before and after can be compared whole.
    const QStringList columns{QStringLiteral("PRIJMENI"), QStringLiteral("JMENO"), QStringLiteral("E_MAIL1"),
                              QStringLiteral("NAROZENINY"), QStringLiteral("ODDELENI")};
    const QStringList before = Row(QStringLiteral("GLO_OSOBY"), columns, id);
    TrpsEditForm* editor = OpenRecord(QStringLiteral("TGloEditOsoby"), id);
    ASSERT_NE(editor, nullptr);
    // The editor reads from GLO_OSOBY but has to resolve it to the table behind it, which is the
    // one whose record can be locked.
    EXPECT_EQ(editor->PhysicalTableName(QStringLiteral("GLO_OSOBY")), QStringLiteral("GLO_OSOBY_VSECHNY"));
    // edFunkce lies on the second page, which must be in front before the click can reach the
    // field.
    Press(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    ClickInto(editor->findChild<QLineEdit*>(QStringLiteral("edFunkce")));
    // The click may put the cursor anywhere in the text; End makes the letters that follow an
    // addition, not an insertion.
    Press(QKeySequence(Qt::Key_End));
    // Typed in three pieces with the focused widget looked up each time, so a key that moved the
    // focus away would lose the rest. The stored "mistr" grows by " a", " " and "revizor" to
    // "mistr a revizor".
    for (const char* letters : {" a", " ", "revizor"})
        QTest::keyClicks(Focused(), QLatin1String(letters));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    // Checked before the save: typing alone must have switched the dataset from Browse to Edit
    // without an error.
    EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Edit);
    Save(*editor);
    EXPECT_EQ(Column(QStringLiteral("GLO_OSOBY"), QStringLiteral("FUNKCE"), id),
              QStringLiteral("mistr a revizor"));
    EXPECT_EQ(Row(QStringLiteral("GLO_OSOBY"), columns, id), before);
}

// The page "Pracovník" as the user works it: a new person's page is reached by a click on its tab
// without a question and without losing what was typed; each box keeps the user's click and the
// other follows it, as an employee works for the company; read back after every save.
TEST_F(GloRoadTest, TheWorkerBoxesOfAPersonKeepTheUsersClickNewAndSaved)
{
    // The new person is made the way the list does it, with Insert on the grid, instead of by
    // OpenNew.
    auto* list = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridOsoby")));
    ASSERT_NE(list, nullptr);
    ClickInto(list->Grid()->View());
    Press(QKeySequence(Qt::Key_Insert));
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    ClickInto(editor->findChild<QLineEdit*>(QStringLiteral("edPrijmeni")));
    TypeOver(QStringLiteral("Horák"));
    QWidget* page = editor->findChild<QWidget*>(QStringLiteral("tsPracovnik"));
    ASSERT_NE(page, nullptr);
    {
        DialogAnswers none;
        QTabBar* tabs = editor->pcEdit()->tabBar();
        // The tab is found from the page widget, not from a fixed number, so the test holds when
        // pages are added or moved.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(editor->pcEdit()->indexOf(page)).center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(u'\n').toStdString();
    }
    EXPECT_EQ(editor->pcEdit()->currentWidget(), page);
    // Still Insert: changing the page has neither saved nor cancelled the new record.
    EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
    EXPECT_EQ(TextOf(editor, "edPrijmeni"), QStringLiteral("Horák"));

    auto* worker = page->findChild<QCheckBox*>(QStringLiteral("chPracovnik"));
    auto* employee = page->findChild<QCheckBox*>(QStringLiteral("chKmenovy"));
    ASSERT_TRUE(worker && employee);
    // Each entry gives the box to click and both boxes afterwards, starting from what the entry
    // before it left, so the order matters. An employee is always a worker: checking chKmenovy
    // turns both on, clearing chPracovnik turns both off, and clearing chKmenovy leaves the worker
    // on, as the last entry shows.
    const struct
    {
        QCheckBox* Clicked;
        const char* Stored; // PRACOVNIK and KMENOVY
    } clicks[] = {
        {employee, "1 1"}, // the new person: an employee works for the company
        {worker, "0 0"},   // who works for it no more is no employee either
        {worker, "1 0"},   {employee, "1 1"}, {employee, "1 0"},
    };
    int id = 0;
    // The first round saves a new record and the later ones change that same record, so the link
    // between the boxes is tested in both states.
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.Clicked->objectName().toStdString() + " " + click.Stored);
        {
            DialogAnswers none;
            ClickInto(click.Clicked);
            EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(u'\n').toStdString();
        }
        // Builds the same "worker employee" text as the table, such as "1 0", and compares it
        // before the save; the select below compares the stored pair after it.
        const QString shownBoxes =
            QStringLiteral("%1 %2").arg(int(worker->isChecked())).arg(int(employee->isChecked()));
        EXPECT_EQ(shownBoxes, QLatin1String(click.Stored));
        Save(*editor);
        id = editor->GetMainEditedRecordID();
        ASSERT_GT(id, 0);
        EXPECT_EQ(
            Stored(QStringLiteral("SELECT PRACOVNIK || ' ' || KMENOVY FROM GLO_OSOBY WHERE ID = %1").arg(id)),
            QLatin1String(click.Stored));
    }
    // The surname was typed before the tab was changed, and it must still be there after five
    // saves of the boxes.
    EXPECT_EQ(Column(QStringLiteral("GLO_OSOBY"), QStringLiteral("PRIJMENI"), id), QStringLiteral("Horák"));
}

// Three persons deleted at once, one of them still named by the records he once made: the refusal
// names him in a plain message, and none of the three is deleted.
TEST_F(GloRoadTest, PersonsDeletedTogetherStayAllWhenOneOfThemIsStillReferenced)
{
    // One block inserts the three persons and keeps the ID of the last one in OLD, then makes him
    // the author of an existing firm's reference row. That row is what must block his deletion.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE OLD INTEGER; BEGIN "
                "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO) VALUES ('Lípa', 'Ludvík'); "
                "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO) VALUES ('Zelený', 'Zdeněk'); "
                "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO) VALUES ('Starý', 'Jan') RETURNING ID INTO OLD; "
                // a former worker who entered a firm of the register
                "UPDATE SYS$REFERENCES SET ID_OSOBY = :OLD WHERE ID_REFERENCE = "
                "(SELECT ID_REFERENCE FROM GLO_FIRMY WHERE NAZEV = 'Stavby Morava'); END"));
    // Counts by surname, so the three surnames must not occur elsewhere in the demo data; the
    // assertion below it checks this.
    const QString remaining =
        QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE PRIJMENI IN ('Lípa', 'Starý', 'Zelený')");
    ASSERT_EQ(Id(remaining), 3);
    auto* list = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridOsoby")));
    ASSERT_NE(list, nullptr);
    // Loads the whole list first, so that the three new persons are among the rows Select looks
    // through.
    list->FetchAllRows();
    ClickInto(list->Grid()->View());
    Select(*list, QStringLiteral("PRIJMENI"),
           {QStringLiteral("Lípa"), QStringLiteral("Starý"), QStringLiteral("Zelený")});
    DialogAnswers yes;
    Press(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The texts stand in the order the boxes appeared: the question, which is answered with yes,
    // then the refusal. The refusal has to name the one person who blocks it and say that nobody
    // was deleted.
    EXPECT_EQ(
        yes.texts,
        (QStringList{QStringLiteral("Smazat 3 označené záznamy?"),
                     QStringLiteral("Nepodařilo se smazat záznamy!\nZáznam \"Starý Jan\" nelze smazat. "
                                    "Nebyl smazán žádný z označených záznamů.\nOsobu nelze smazat, jsou na "
                                    "ni vázány další záznamy!")}));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_EQ(Id(remaining), 3);
    // The refused rows stay selected, so the user can take the blocked one out and try again.
    EXPECT_EQ(list->Grid()->SelectedCount(), 3);
}

// After a deletion the row below the deleted ones is the one in focus and the one selected: the next
// Ctrl+Del asks for it alone.
TEST_F(GloRoadTest, PersonsDeletedTogetherLeaveTheRowBelowThemSelected)
{
    // Four persons who follow one another by surname. The first three are deleted, and the fourth
    // is the row that must take over the focus and the selection.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("EXECUTE BLOCK AS BEGIN "
                           "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO) VALUES ('Zach', 'Adam'); "
                           "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO) VALUES ('Zajíc', 'Bedřich'); "
                           "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO) VALUES ('Zavadil', 'Cyril'); "
                           "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO) VALUES ('Zeman', 'David'); END"));
    auto* list = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridOsoby")));
    ASSERT_NE(list, nullptr);
    list->FetchAllRows();
    ClickInto(list->Grid()->View());
    // The user clicks the first of them and takes the next two with it.
    ASSERT_TRUE(list->LocateRecord(Id(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Zach'"))));
    // Selects by first name; the three values must fit these rows alone, because the question
    // below counts the selection.
    Select(*list, QStringLiteral("JMENO"),
           {QStringLiteral("Adam"), QStringLiteral("Bedřich"), QStringLiteral("Cyril")});
    {
        DialogAnswers yes;
        Press(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        EXPECT_EQ(yes.texts, QStringList{QStringLiteral("Smazat 3 označené záznamy?")});
    }
    // LIST joins the first names of the surnames beginning with Z. A single name as the result
    // shows that the three are gone and the fourth was left alone.
    EXPECT_EQ(Stored(QStringLiteral("SELECT LIST(JMENO) FROM GLO_OSOBY WHERE PRIJMENI STARTING 'Z'")),
              QStringLiteral("David"));
    // The selection must be one row and the same one that has the focus; if the two parted, the
    // next key would act on a different record from the one the user sees marked.
    const std::vector<int> selected = list->Grid()->SelectedSourceRows();
    ASSERT_EQ(selected, std::vector<int>{list->Grid()->FocusedSourceRow()});
    // The row numbers of the grid are rows of its source dataset, so the name is read from there
    // by row and field number.
    EXPECT_EQ(list->GetCurrentDataSet()
                  ->ValueAt(selected.front(),
                            list->GetCurrentDataSet()->FindField(QStringLiteral("JMENO"))->FieldNo())
                  .AsString(),
              QStringLiteral("David"));
    // Answered with No, so the fourth person stays. The singular wording of the question is the
    // proof that one row is selected.
    DialogAnswers no([](const QString&) { return QStringLiteral("No"); });
    Press(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(no.texts, QStringList{QStringLiteral("Smazat označený záznam?")});
}

// Three rows opened together are stepped through with Page Down: the title and the status follow the
// record shown, in the editors with detail pages as in the others; typing then says the record is
// being changed.
TEST_F(GloRoadTest, AnEditorOfSeveralRecordsNamesTheOneItShows)
{
    // The list's class, the field whose value stands in the title, and the control that shows that
    // field.
    const struct
    {
        const char* List;
        const char* Field;
        const char* Edit;
    } windows[] = {{"TGloGridZeme", "ZEME", "edZeme"},
                   {"TGloGridFirmy", "NAZEV", "edNazev"},
                   {"TGloGridObce", "OBEC", "edObec"}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.List);
        auto* list = qobject_cast<TrpsGridForm*>(OpenFromMenu(QLatin1String(window.List)));
        ASSERT_NE(list, nullptr);
        list->FetchAllRows();
        ClickInto(list->Grid()->View());
        // Takes the first three rows whatever they hold: the checks below compare the editor with
        // its own dataset, not with fixed names.
        list->Grid()->SelectSourceRows({0, 1, 2});
        Press(QKeySequence(Qt::Key_Return));
        // The editor is where the keys went.
        QWidget* focused = QApplication::focusWidget();
        // Climbs from the focused control to the editor around it. When the focus is not inside an
        // editor the climb ends at null and the assertion below stops the test.
        while (focused && !qobject_cast<TrpsEditForm*>(focused))
            focused = focused->parentWidget();
        auto* editor = qobject_cast<TrpsEditForm*>(focused);
        ASSERT_NE(editor, nullptr);
        auto* records = editor->StatusBar()->findChild<QLabel*>(QStringLiteral("StatusBarPanel0"));
        auto* state = editor->StatusBar()->findChild<QLabel*>(QStringLiteral("StatusBarPanel1"));
        ASSERT_NE(records, nullptr);
        ASSERT_NE(state, nullptr);
        // Page Down is pressed three times for three records: from 1 to 2, from 2 to 3, and once
        // more on the last one, where it must stay. RecNo is therefore still 3 after the loop.
        for (int number = 1; number <= 3; ++number) {
            EXPECT_EQ(records->text(), QStringLiteral("Záznam %1 z 3").arg(number));
            // The title has to end with the shown record's value in brackets, so a title that
            // stayed at the first record fails on the second round.
            EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("[%1]").arg(
                editor->qMain()->FieldByName(QLatin1String(window.Field)).AsString())))
                << editor->windowTitle().toStdString();
            EXPECT_EQ(TextOf(editor, window.Edit),
                      editor->qMain()->FieldByName(QLatin1String(window.Field)).AsString());
            Press(QKeySequence(Qt::Key_PageDown));
        }
        EXPECT_EQ(editor->qMain()->RecNo(), 3);
        ClickInto(editor->findChild<QWidget*>(QLatin1String(window.Edit)));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        EXPECT_EQ(state->text(), QStringLiteral("Stav: Úprava"));
        // Escape on a changed record asks first. The answer drops the typed x, so the status
        // returns to browsing and the editor can be closed.
        DialogAnswers yes;
        Press(QKeySequence(Qt::Key_Escape));
        EXPECT_EQ(state->text(), QStringLiteral("Stav: Prohlížení"));
        editor->close();
        list->close();
        // Carries out the deletions still posted before the next list opens, so windows of this
        // round are not around in the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Covers both ways of giving up: a stored record goes back to its stored text, and a new one
// leaves no row behind.
TEST_F(GloRoadTest, EscapeAsksAndLeavesTheRecordAsStored)
{
    const int id = Id(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Stavby Morava'"));
    TrpsEditForm* editor = OpenRecord(QStringLiteral("TGloEditFirmy"), id);
    ASSERT_NE(editor, nullptr);
    ClickInto(editor->findChild<QLineEdit*>(QStringLiteral("edNazev")));
    TypeOver(QStringLiteral("Stavby Čechy"));
    {
        DialogAnswers yes;
        Press(QKeySequence(Qt::Key_Escape));
        EXPECT_EQ(yes.texts, QStringList{QStringLiteral("Zrušit provedené změny záznamu?")});
    }
    // The editor must show the old name again by itself, without a refresh or a reopening.
    EXPECT_EQ(TextOf(editor, "edNazev"), QStringLiteral("Stavby Morava"));
    EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Browse);
    EXPECT_EQ(Column(QStringLiteral("GLO_FIRMY"), QStringLiteral("NAZEV"), id),
              QStringLiteral("Stavby Morava"));

    // A new record left with Esc is not stored either.
    const int firms = Id(QStringLiteral("SELECT COUNT(*) FROM GLO_FIRMY"));
    TrpsEditForm* created = OpenNew(QStringLiteral("TGloEditFirmy"));
    ASSERT_NE(created, nullptr);
    // A single field is also the last one, so Fill leaves the focus in it and Escape is pressed
    // from inside the typed text.
    Fill(*created, {{"edNazev", QStringLiteral("Nikdy neuložená")}});
    {
        DialogAnswers yes;
        Press(QKeySequence(Qt::Key_Escape));
        EXPECT_EQ(yes.texts.size(), 1);
    }
    // Escape has already dropped the new record, so closing the window must not ask a second time.
    DialogAnswers none;
    created->close();
    EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(u'\n').toStdString();
    EXPECT_EQ(Id(QStringLiteral("SELECT COUNT(*) FROM GLO_FIRMY")), firms);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// "Obnovit data" (Ctrl+R) on a record the user has just added shows it as stored, in a plain
// editor and in one with detail pages, and no longer once another user has deleted it; before it
// is saved the key does nothing, and what he typed stays unsaved, to be saved or cancelled as he
// decides.
TEST_F(GloRoadTest, ANewRecordSavedAndRefreshedShowsWhatWasTyped)
{
    // Fields serves as input and as expected output, so its values must be ones the editor shows
    // exactly as typed.
    const struct
    {
        const char* ClassName;
        const char* Table;
        std::vector<kis::test::GloRoadFixture::Typed> Fields;
    } editors[] = {
        {"TGloEditKraje", "GLO_KRAJE", {{"edNazev", QStringLiteral("Podhorský kraj")}}},
        {"TGloEditFirmy",
         "GLO_FIRMY",
         {{"edNazev", QStringLiteral("Pila Úsvit")},
          {"edUplnyNazev", QStringLiteral("Pila Úsvit s.r.o.")},
          {"edIco", QStringLiteral("27182818")}}},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.ClassName);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(e.Table));
        const int before = Id(count);
        TrpsEditForm* editor = OpenNew(QLatin1String(e.ClassName));
        ASSERT_NE(editor, nullptr);
        Fill(*editor, e.Fields);
        // The action is disabled and the key is pressed all the same: Ctrl+R must neither ask, nor
        // clear the fields, nor store the record.
        EXPECT_FALSE(editor->actRefresh()->isEnabled());
        {
            DialogAnswers none;
            Press(QKeySequence(Qt::CTRL | Qt::Key_R));
            EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(u'\n').toStdString();
        }
        for (const auto& field : e.Fields)
            EXPECT_EQ(TextOf(editor, field.Control), field.Text) << field.Control;
        EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
        // The count is unchanged here and one higher after the save, so the row comes from Ctrl+S
        // and not from the refresh.
        EXPECT_EQ(Id(count), before);

        Save(*editor);
        const int id = editor->GetMainEditedRecordID();
        ASSERT_GT(id, 0);
        ASSERT_TRUE(editor->actRefresh()->isEnabled());
        Press(QKeySequence(Qt::CTRL | Qt::Key_R));
        EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
        // The refresh must come back to the same record; showing another row of the table would be
        // just as wrong as showing none.
        EXPECT_EQ(editor->GetMainEditedRecordID(), id);
        for (const auto& field : e.Fields)
            EXPECT_EQ(TextOf(editor, field.Control), field.Text) << field.Control;
        EXPECT_EQ(Id(count), before + 1);

        // Another user deletes it meanwhile: the refresh no longer shows it.
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(QLatin1String(e.Table)).arg(id));
        // The row was deleted by a separate statement behind the editor's back. The refresh finds
        // nothing: no error is raised, the dataset is empty and the controls are cleared.
        Press(QKeySequence(Qt::CTRL | Qt::Key_R));
        EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
        EXPECT_TRUE(editor->qMain()->IsEmpty());
        for (const auto& field : e.Fields)
            EXPECT_EQ(TextOf(editor, field.Control), QString()) << field.Control;
        editor->close();
    }
}

// The firm's type is chosen by its first letters and the tax number typed in small letters, so
// what is stored differs from what was typed in both fields.
TEST_F(GloRoadTest, AFirmTypedWithItsTypeAndTaxNumbersIsStoredAndShownAgain)
{
    auto* editor = qobject_cast<TGloEditFirmy*>(OpenNew(QStringLiteral("TGloEditFirmy")));
    ASSERT_NE(editor, nullptr);
    // A lookup is always left with Tab and does not count in the alternation: edIco is left with
    // Tab, lcTypFirmy with Tab again, and edDic is the next to be left with Enter.
    Fill(*editor, {{"edNazev", QStringLiteral("Truhlářství Dvořák")},
                   {"edUplnyNazev", QStringLiteral("Truhlářství Dvořák s.r.o.")},
                   {"edIco", QStringLiteral("12345678")},
                   {"lcTypFirmy", QStringLiteral("a.")},
                   {"edDic", QStringLiteral("cz12345678")},
                   {"edEmail", QStringLiteral("info@truhlarstvi-dvorak.cz")},
                   {"edWeb", QStringLiteral("www.truhlarstvi-dvorak.cz")},
                   {"mePoznamka", QStringLiteral("Nábytek na míru")}});
    // Already in capitals before the save, so the change happens in the control and not in the
    // database.
    EXPECT_EQ(TextOf(editor, "edDic"), QStringLiteral("CZ12345678"));
    Save(*editor);
    const int id = editor->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    const struct
    {
        const char* Control;
        const char* Column;
        const char* Value;
    } fields[] = {
        {"edNazev", "NAZEV", "Truhlářství Dvořák"},
        {"edUplnyNazev", "UPLNY_NAZEV", "Truhlářství Dvořák s.r.o."},
        {"edIco", "ICO", "12345678"},
        {"edDic", "DIC", "CZ12345678"},
        {"edEmail", "E_MAIL1", "info@truhlarstvi-dvorak.cz"},
        {"edWeb", "WEB", "www.truhlarstvi-dvorak.cz"},
        {"mePoznamka", "POZNAMKA", "Nábytek na míru"},
    };
    for (const auto& field : fields)
        EXPECT_EQ(Column(QStringLiteral("GLO_FIRMY"), QLatin1String(field.Column), id),
                  QString::fromUtf8(field.Value))
            << field.Column;
    // The firm stores the ID of the type; the letters "a." must have found the item "a.s." and no
    // other one beginning with a.
    EXPECT_EQ(Column(QStringLiteral("GLO_FIRMY"), QStringLiteral("ID_TYPU_FIRMY"), id),
              Stored(QStringLiteral("SELECT ID FROM GLO_TYPY_FIREM WHERE NAZEV_TYPU_FIRMY = 'a.s.'")));
    // The number of the firm was not typed. It has to be assigned, and the newest firm must have
    // the highest one.
    EXPECT_EQ(Column(QStringLiteral("GLO_FIRMY"), QStringLiteral("CISLO_FIRMY"), id),
              Stored(QStringLiteral("SELECT MAX(CISLO_FIRMY) FROM GLO_FIRMY")));

    editor->close();
    TrpsEditForm* again = OpenRecord(QStringLiteral("TGloEditFirmy"), id);
    ASSERT_NE(again, nullptr);
    for (const auto& field : fields)
        EXPECT_EQ(TextOf(again, field.Control), QString::fromUtf8(field.Value)) << field.Control;
    EXPECT_EQ(TextOf(again, "lcTypFirmy"), QStringLiteral("a.s."));
}

// What the masks and required fields refuse, said in Czech with the field's caption, and nothing
// stored.
TEST_F(GloRoadTest, AnIncompleteNumberOrAMissingFieldIsRefusedByItsCaption)
{
    // Each case spoils one field of a firm that is otherwise complete. An empty message marks
    // input that must be accepted: a tax number in the form 123-12345678 is saved.
    const struct
    {
        const char* Control;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {"edIco", "1234567", "Hodnota pole \"IČ\" není úplná nebo nemá předepsaný tvar!"},
        {"edIco", "", "Pole \"IČ\" musí být vyplněno!"},
        {"edDic", "C", "Hodnota pole \"DIČ\" není úplná nebo nemá předepsaný tvar!"},
        {"edDic", "CZ1", "Hodnota pole \"DIČ\" není úplná nebo nemá předepsaný tvar!"},
        {"edDic", "123-12345678", ""},
        {"edNazev", "", "Pole \"Název\" musí být vyplněno!"},
    };
    const int firms = Id(QStringLiteral("SELECT COUNT(*) FROM GLO_FIRMY"));
    // Counts the accepted cases, so the final check can tell a wanted row from one that slipped
    // through.
    int saved = 0;
    for (const auto& c : cases) {
        TrpsEditForm* editor = OpenNew(QStringLiteral("TGloEditFirmy"));
        ASSERT_NE(editor, nullptr);
        // The name takes a new number after each stored firm. With 5 firms at the start the first
        // five cases use 5, and the sixth, after the one that was saved, uses 6.
        Fill(*editor, {{"edNazev", QStringLiteral("Zkušební %1").arg(firms + saved)},
                       {"edIco", QStringLiteral("87654321")}});
        // Types over what the first call filled in; an empty text clears the field. As the last
        // field it keeps the focus, so the refusal must come from the save and not from leaving
        // the field.
        Fill(*editor, {{c.Control, QString::fromUtf8(c.Typed)}});
        DialogAnswers answers;
        Press(QKeySequence(Qt::CTRL | Qt::Key_S));
        const QString expected = QString::fromUtf8(c.Message);
        if (expected.isEmpty()) {
            EXPECT_TRUE(answers.texts.isEmpty()) << c.Typed;
            ++saved;
        } else {
            // The message names the field by its caption, and the focus has to go to that field.
            // It is read from the main window, which remembers its focused widget even while
            // another window is active.
            EXPECT_EQ(answers.texts, QStringList{expected}) << c.Control << " " << c.Typed;
            // The message box has closed: the field it names has the focus in its window.
            EXPECT_EQ(mainWindow->focusWidget(), editor->findChild<QWidget*>(QLatin1String(c.Control)));
            EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
        }
        EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
        // Closing a refused record may ask about it; No gives it up. The count after the loop
        // shows that none of these was stored.
        DialogAnswers no([](const QString&) { return QStringLiteral("No"); });
        editor->close();
    }
    EXPECT_EQ(Id(QStringLiteral("SELECT COUNT(*) FROM GLO_FIRMY")), firms + saved);
}

TEST_F(GloRoadTest, AUnitOfMeasureTakesADecimalTypedWithAComma)
{
    TrpsEditForm* editor = OpenNew(QStringLiteral("TGloEditMerneJednotky"));
    ASSERT_NE(editor, nullptr);
    // The comma in 6,5 is the Czech decimal sign and has to be understood although the machine's
    // own locale is C.
    Fill(*editor, {{"edKod", QStringLiteral("krt")},
                   {"edNazev", QStringLiteral("karton")},
                   {"seNasobek", QStringLiteral("6,5")},
                   {"cmbJednotkaNasobku", QStringLiteral("ks")},
                   {"edPopis", QStringLiteral("Karton šesti a půl kusu")}});
    Save(*editor);
    const int id = editor->GetMainEditedRecordID();
    // Compared as a number, not as text, so the decimal sign plays no part. 6.5 has an exact
    // binary form, so plain equality is enough.
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT NASOBEK FROM GLO_MERNE_JEDNOTKY WHERE ID = %1").arg(id)).AsDouble(),
        6.5);
    EXPECT_EQ(Column(QStringLiteral("GLO_MERNE_JEDNOTKY"), QStringLiteral("ID_JEDNOTKY_NASOBKU"), id),
              Stored(QStringLiteral("SELECT ID FROM GLO_MERNE_JEDNOTKY WHERE KOD = 'ks'")));
    editor->close();
    TrpsEditForm* again = OpenRecord(QStringLiteral("TGloEditMerneJednotky"), id);
    ASSERT_NE(again, nullptr);
    // The editor shows three decimals, so 6,5 comes back as 6,500.
    EXPECT_EQ(TextOf(again, "seNasobek"), QStringLiteral("6,500"));
    EXPECT_EQ(TextOf(again, "edNazev"), QStringLiteral("karton"));
    // The lookup shows the unit as "kus", while the stored ID is that of the row whose code is
    // "ks".
    EXPECT_EQ(TextOf(again, "cmbJednotkaNasobku"), QStringLiteral("kus"));
}

// Each small register typed, saved, reopened.
TEST_F(GloRoadTest, CodeListsMunicipalitiesAndPhoneNumbersAreTypedAndStored)
{
    // Fields is what the user types and Stored what the row must hold. Stored may name columns
    // nobody typed: a new country gets VLASTNI 0, and a phone number gets the prefix +420. For
    // phone numbers the table is a procedure that is selected from.
    const struct
    {
        const char* ClassName;
        const char* Table;
        std::vector<kis::test::GloRoadFixture::Typed> Fields;
        std::vector<std::pair<const char*, const char*>> Stored; // column, value
    } registers[] = {
        {"TGloEditTituly", "GLO_TITULY", {{"edTitul", QStringLiteral("Th.D.")}}, {{"TITUL", "Th.D."}}},
        {"TGloEditKraje",
         "GLO_KRAJE",
         {{"edNazev", QStringLiteral("Horácký kraj")}},
         {{"NAZEV", "Horácký kraj"}}},
        {"TGloEditTypyAdres",
         "GLO_TYPY_ADRES",
         {{"edNazev", QStringLiteral("doručovací")}, {"mePopis", QStringLiteral("Adresa pro zásilky")}},
         {{"NAZEV_TYPU_ADRESY", "doručovací"}, {"POPIS_TYPU_ADRESY", "Adresa pro zásilky"}}},
        {"TGloEditTypyFirem",
         "GLO_TYPY_FIREM",
         {{"edNazev", QStringLiteral("spolek")}, {"mePopis", QStringLiteral("Zapsaný spolek")}},
         {{"NAZEV_TYPU_FIRMY", "spolek"}, {"POPIS_TYPU_FIRMY", "Zapsaný spolek"}}},
        {"TGloEditTypyTelefonu",
         "GLO_TYPY_TELEFONU",
         {{"edNazev", QStringLiteral("služební")},
          {"mePopis", QStringLiteral("Telefon firmy u zaměstnance")}},
         {{"NAZEV_TYPU_TELEFONU", "služební"}, {"POPIS_TYPU_TELEFONU", "Telefon firmy u zaměstnance"}}},
        {"TGloEditZeme",
         "GLO_ZEME",
         {{"edZeme", QStringLiteral("Slovinsko")},
          {"edPredvolba", QStringLiteral("+386")},
          {"edZkratka", QStringLiteral("SI")}},
         {{"ZEME", "Slovinsko"}, {"PREDVOLBA", "+386"}, {"ZKRATKA", "SI"}, {"VLASTNI", "0"}}},
        {"TGloEditObce",
         "GLO_OBCE",
         {{"edObec", QStringLiteral("Žďár nad Sázavou")},
          {"edOkres", QStringLiteral("Žďár")},
          {"lcZeme", QStringLiteral("Č")}},
         {{"OBEC", "Žďár nad Sázavou"}, {"OKRES", "Žďár"}}},
        {"TGloEditTelefony",
         "P_GLO_TELEFONY_FIREMNI_READ(NULL)",
         {{"edTelefon", QStringLiteral("603123456")}},
         {{"TELEFON", "603123456"}, {"PREDVOLBA", "+420"}}},
    };
    for (const auto& r : registers) {
        SCOPED_TRACE(r.ClassName);
        TrpsEditForm* editor = OpenNew(QLatin1String(r.ClassName));
        ASSERT_NE(editor, nullptr);
        Fill(*editor, r.Fields);
        Save(*editor);
        const int id = editor->GetMainEditedRecordID();
        ASSERT_GT(id, 0);
        // A further expected column needs a new pair in the table above and no change here, as
        // long as the source has an ID column to select by.
        for (const auto& [column, value] : r.Stored)
            EXPECT_EQ(Column(QLatin1String(r.Table), QLatin1String(column), id), QString::fromUtf8(value))
                << column;
        editor->close();
        TrpsEditForm* again = OpenRecord(QLatin1String(r.ClassName), id);
        ASSERT_NE(again, nullptr);
        // Lookups are skipped, because their typed text is just the beginning of the item: "Č" was
        // typed where the editor shows the whole name of the country.
        for (const auto& field : r.Fields)
            if (!qobject_cast<kis::ui::LookupCombo*>(
                    again->findChild<QWidget*>(QLatin1String(field.Control)))) {
                EXPECT_EQ(TextOf(again, field.Control), field.Text) << field.Control;
            }
        again->close();
    }
    // Makes up for the skipped lookup: the municipality must point to the country that the single
    // letter found.
    EXPECT_EQ(Stored(QStringLiteral("SELECT Z.ZEME FROM GLO_OBCE O JOIN GLO_ZEME Z ON Z.ID = O.ID_ZEME "
                                    "WHERE O.OBEC = 'Žďár nad Sázavou'")),
              QStringLiteral("Česká republika"));
}

// An address of a person, typed in the address editor's own window that Insert on the person's
// addresses opens: its dates, its street and a municipality chosen from a list in Czech order,
// whose country follows. The person's addresses show it when the window has saved it.
TEST_F(GloRoadTest, AnAddressIsTypedWithItsDatesAndAMunicipalityFromTheList)
{
    // Kept as text, because it is used to find the row in the list and later compared with a
    // column read as text.
    const QString person = Stored(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Veselý'"));
    auto* persons = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridOsoby")));
    ASSERT_NE(persons, nullptr);
    // The list offers the persons' photos too.
    EXPECT_TRUE(ChooseColumn(*persons).contains(QStringLiteral("Foto")));
    // The column chooser took the focus, so the grid is clicked again before the row is found and
    // Enter pressed.
    ClickInto(persons->Grid()->View());
    ASSERT_TRUE(Focus(*persons, QStringLiteral("ID"), person));
    Press(QKeySequence(Qt::Key_Return));
    auto* personEditor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(personEditor, nullptr);
    // Handed to the fixture, which deletes it in TearDown while the main window still exists. The
    // entries are guarded pointers, so a window that is already gone does no harm.
    forms << personEditor;
    // The person's addresses are no longer edited beside their rows.
    EXPECT_EQ(personEditor->findChild<QLineEdit*>(QStringLiteral("edUlice")), nullptr);
    auto* addresses = personEditor->findChild<kis::ui::Grid*>(QStringLiteral("gridDetail"));
    ASSERT_NE(addresses, nullptr);
    // The number of addresses comes from the demo data; the test relies on the difference after
    // the save, not on a fixed count.
    const int before = addresses->View()->model()->rowCount();
    ClickInto(addresses->View());
    // Insert goes to the grid of addresses because that has just been clicked; the same key on the
    // list of persons would make a new person.
    Press(QKeySequence(Qt::Key_Insert));
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    // If Insert had opened nothing, Front would still return the person's editor, and the address
    // would be typed into the wrong window.
    ASSERT_NE(editor, personEditor);
    forms << editor;
    EXPECT_STREQ(editor->metaObject()->className(), "TGloEditOsobyAdresy");
    EXPECT_EQ(editor->windowTitle().trimmed(), QStringLiteral("Adresa"));
    // isVisibleTo asks whether the box would show inside its editor, so the answer does not depend
    // on the editor being on the screen.
    EXPECT_FALSE(editor->findChild<QCheckBox*>(QStringLiteral("chkSidlo"))->isVisibleTo(editor));

    // The countries in Czech order: "Česká republika" first, not after "Slovensko".
    const QComboBox* countries = editor->findChild<kis::ui::LookupCombo*>(QStringLiteral("lcZeme"))->Combo();
    QStringList order;
    for (int row = 0; row < countries->count(); ++row)
        order << countries->itemText(row);
    // Compared as a whole list, because the order is the point: by character codes Č comes after S
    // and would put "Česká republika" last.
    EXPECT_EQ(order, (QStringList{QStringLiteral("Česká republika"), QStringLiteral("Maďarsko"),
                                  QStringLiteral("Německo"), QStringLiteral("Polsko"),
                                  QStringLiteral("Rakousko"), QStringLiteral("Slovensko")}));

    // Two more ways of writing a date: with spaces after the dots, and with a two-digit year,
    // where 31.12.26 means 2026. "Br" must pick Brno; the country is left untouched and has to
    // follow from the municipality.
    Fill(*editor, {{"deDatumOd", QStringLiteral("1. 4. 2025")},
                   {"deDatumDo", QStringLiteral("31.12.26")},
                   {"edUlice", QStringLiteral("Husova")},
                   {"edCisloPopisne", QStringLiteral("1234")},
                   {"edCisloOrientacni", QStringLiteral("5")},
                   {"lcObec", QStringLiteral("Br")},
                   {"edPoznamka", QStringLiteral("Vchod ze dvora")}});
    kis::test::SaveArtifact(*mainWindow, QStringLiteral("road-person-address.png"));
    Save(*editor);
    const int id = editor->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    // A null Value marks the column that must hold the person's ID, which is not known until the
    // test runs. It shows that the address was tied to the person whose editor opened the window.
    const struct
    {
        const char* Column;
        const char* Value;
    } stored[] = {{"ID_OSOBY", nullptr},          {"DATUM_OD", "1.4.2025"},
                  {"DATUM_DO", "31.12.2026"},     {"ULICE", "Husova"},
                  {"CISLO_POPISNE", "1234"},      {"CISLO_ORIENTACNI", "5"},
                  {"POZNAMKA", "Vchod ze dvora"}, {"SIDLO", "0"}};
    for (const auto& column : stored)
        EXPECT_EQ(Column(QStringLiteral("GLO_ADRESY"), QLatin1String(column.Column), id),
                  column.Value ? QString::fromUtf8(column.Value) : person)
            << column.Column;
    // Resolves both IDs of the address to names in one text, so a wrong municipality and a country
    // that did not follow it both show up.
    EXPECT_EQ(
        Stored(QStringLiteral("SELECT O.OBEC || '/' || Z.ZEME FROM GLO_ADRESY A JOIN GLO_OBCE O ON O.ID = "
                              "A.ID_OBCE JOIN GLO_ZEME Z ON Z.ID = A.ID_ZEME WHERE A.ID = %1")
                   .arg(id)),
        QStringLiteral("Brno/Česká republika"));
    editor->close();
    QCoreApplication::processEvents();
    const QAbstractItemModel* rows = addresses->View()->model();
    // One row more than before, in the grid that stayed open: the person's editor must have reread
    // its addresses without being asked.
    ASSERT_EQ(rows->rowCount(), before + 1);
    QStringList streets;
    // The column is looked up by field name, so the check does not depend on the order of the
    // grid's columns.
    for (int row = 0; row < rows->rowCount(); ++row)
        streets << rows->index(row, addresses->ColumnOfField(QStringLiteral("ULICE"))).data().toString();
    EXPECT_TRUE(streets.contains(QStringLiteral("Husova"))) << streets.join(u'|').toStdString();
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

} // namespace

// What the registers' windows show as the user reaches them: the municipalities' column chooser
// offers no region, the subjects of a number show their phone type, and the bar of the detail
// rows is listed by its Czech name among the tool bars.
TEST_F(GloRoadTest, TheRegistersShowTheirColumnsAndBarsByTheirCzechNames)
{
    auto* municipalities = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridObce")));
    ASSERT_NE(municipalities, nullptr);
    // An exact list: an additional column such as the region would fail the test as much as a
    // missing one.
    EXPECT_EQ(ChooseColumn(*municipalities),
              (QStringList{QStringLiteral("Obec"), QStringLiteral("Okres"), QStringLiteral("Země")}));

    // A number assigned to one subject, so that its row is the detail's only one.
    const QString number = Stored(QStringLiteral("SELECT FIRST 1 f.ID FROM GLO_TELEFONY_FIREMNI f JOIN "
                                                 "GLO_SUBJEKTY_TELEFONY s ON s.ID_TELEFONU = f.ID_TELEFONU "
                                                 "GROUP BY f.ID HAVING COUNT(*) = 1 ORDER BY f.ID"));
    // The expected type is read from the tables by its own joins, so the grid's text is compared
    // with an independent source. An empty result would make that comparison worthless, hence the
    // assertion that follows.
    const QString type =
        Stored(QStringLiteral("SELECT t.NAZEV_TYPU_TELEFONU FROM GLO_TELEFONY_FIREMNI f "
                              "JOIN GLO_SUBJEKTY_TELEFONY s ON s.ID_TELEFONU = f.ID_TELEFONU "
                              "JOIN GLO_TYPY_TELEFONU t ON t.ID = s.ID_TYPU_TELEFONU WHERE f.ID = %1")
                   .arg(number));
    ASSERT_FALSE(type.isEmpty());
    auto* numbers = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridTelefony")));
    ASSERT_NE(numbers, nullptr);
    ClickInto(numbers->Grid()->View());
    ASSERT_TRUE(Focus(*numbers, QStringLiteral("ID"), number));
    Press(QKeySequence(Qt::Key_Return));
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    // Both pointers are compared as QWidget, their common base. They would be equal if Enter had
    // left the list in front.
    ASSERT_NE(editor, static_cast<QWidget*>(numbers));
    auto* subjects = editor->findChild<kis::ui::Grid*>(QStringLiteral("gridDetail"));
    ASSERT_NE(subjects, nullptr);
    // The column is bound to the ID of the type, yet the cell has to show the type's name, as the
    // check of the row's text demands.
    const int column = subjects->ColumnOfField(QStringLiteral("ID_TYPU_TELEFONU"));
    ASSERT_GE(column, 0);
    EXPECT_EQ(subjects->Column(column).Caption, QStringLiteral("Typ telefonu"));
    const QAbstractItemModel* rows = subjects->View()->model();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(0, column).data().toString(), type);

    // A person's addresses show their second line and offer region, district and country.
    TrpsEditForm* person =
        OpenRecord(QStringLiteral("TGloEditOsoby"),
                   DemoValue(QStringLiteral("SELECT FIRST 1 ID FROM GLO_OSOBY ORDER BY ID")));
    ASSERT_NE(person, nullptr);
    auto* addresses = person->findChild<kis::ui::Grid*>(QStringLiteral("gridDetail"));
    ASSERT_NE(addresses, nullptr);
    QStringList shownColumns, hiddenColumns;
    // Picks one of the two lists by the column's visibility and appends the caption to it, so both
    // keep the grid's own order.
    for (int i = 0; i < addresses->ColumnCount(); ++i)
        (addresses->Column(i).Visible ? shownColumns : hiddenColumns) << addresses->Column(i).Caption;
    EXPECT_EQ(shownColumns, (QStringList{"Datum od", "Datum do", "Adresa", "Adresa 2 část", "Ulice", "Č.p.",
                                         "Č. orientační", "PSČ", "Obec", "Poznámka", "Typ adresy"}));
    EXPECT_EQ(hiddenColumns, (QStringList{"Sídlo", "Kraj", "Typ adresy - popis", "Okres", "Země", "ID"}));
    person->close();

    // View > Tool bars lists the editor's bars by name.
    QAction* toolbars = nullptr;
    for (QAction* action : editor->findChildren<QAction*>())
        if (action->objectName() == QLatin1String("BarToolbarsListItem"))
            toolbars = action;
    ASSERT_NE(toolbars, nullptr);
    EXPECT_TRUE(toolbars->isEnabled());
    ASSERT_NE(toolbars->menu(), nullptr);
    // Sends the signal that opening the menu would send, so whatever fills the list at that moment
    // runs without a menu popping up and waiting for the user.
    emit toolbars->menu()->aboutToShow();
    QStringList bars;
    for (const QAction* bar : toolbars->menu()->actions())
        bars << kis::test::PlainCaption(*bar);
    // The bar must be listed by its Czech caption, and its internal name must not appear in the
    // list.
    EXPECT_TRUE(bars.contains(QStringLiteral("Editace položek"))) << bars.join(u'|').toStdString();
    EXPECT_FALSE(bars.contains(QStringLiteral("detail_editing"))) << bars.join(u'|').toStdString();
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// A firm's logo: the firms list offers it, and shown it is the picture, not its bytes. The list
// previews its print under the title " Náhled před tiskem..", and a firm's phone numbers call their type
// "Typ".
TEST_F(GloRoadTest, TheFirmsListShowsALogoAndPreviewsItsPrintAndAFirmsNumbersNameTheirType)
{
    // Chooses a firm that has at least one phone number, because the last part of the test reads
    // the first row of its numbers. Ordering by ID makes the choice the same on each run.
    const QString firm =
        Stored(QStringLiteral("SELECT FIRST 1 F.ID FROM GLO_FIRMY F WHERE EXISTS (SELECT 1 FROM "
                              "GLO_SUBJEKTY_TELEFONY S WHERE S.ID_SUBJEKTU = F.ID_SUBJEKTU) "
                              "ORDER BY F.ID"));
    ASSERT_FALSE(firm.isEmpty());
    // A plain red square: PNG keeps colours exactly, so one pixel read back from the list is
    // enough to recognise the picture.
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "PNG"));
    // Written as a hexadecimal literal, and before the list is opened, so the list reads the logo
    // with its first load.
    Execute(QStringLiteral("Demo.fdb"), QStringLiteral("UPDATE GLO_FIRMY SET LOGO = x'%1' WHERE ID = %2")
                                            .arg(QString::fromLatin1(png.toHex()), firm));

    auto* firms = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridFirmy")));
    ASSERT_NE(firms, nullptr);
    const QStringList offered = ChooseColumn(*firms, QStringLiteral("Logo"));
    EXPECT_TRUE(offered.contains(QStringLiteral("Logo"))) << offered.join(u'|').toStdString();
    kis::ui::Grid& grid = *firms->Grid();
    const int column = grid.ColumnOfField(QStringLiteral("LOGO"));
    ASSERT_GE(column, 0);
    // The column became visible through the space bar in the chooser, not by a call to the grid.
    EXPECT_TRUE(grid.ColumnVisible(column));
    ASSERT_TRUE(Focus(*firms, QStringLiteral("ID"), firm));
    const QModelIndex current = grid.View()->currentIndex();
    // The same row in the logo's column; the current cell itself may be in a different one.
    const QModelIndex cell = current.sibling(current.row(), column);
    // The cell must have no text at all, since the bytes of a picture would otherwise be shown as
    // characters. The picture comes under the decoration role.
    EXPECT_EQ(cell.data().toString(), QString());
    const auto picture = qvariant_cast<QIcon>(cell.data(Qt::DecorationRole));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    grid.View()->scrollTo(cell);
    kis::test::SaveArtifact(*mainWindow, QStringLiteral("road-firms-logo.png"));

    QString previewTitle;
    // Set up before the action is triggered, because a modal preview keeps trigger from returning
    // until it is closed. The title is copied first, as the window may be gone afterwards.
    kis::test::WhenModal([&previewTitle](QWidget* preview) {
        previewTitle = preview->windowTitle();
        preview->close();
    });
    QAction* preview = firms->findChild<QAction*>(QStringLiteral("actPrintPreview"));
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    EXPECT_EQ(previewTitle, QStringLiteral(" Náhled před tiskem.."));

    ClickInto(grid.View());
    ASSERT_TRUE(Focus(*firms, QStringLiteral("ID"), firm));
    Press(QKeySequence(Qt::Key_Return));
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, static_cast<QWidget*>(firms));
    forms << editor;
    auto* numbers = editor->findChild<kis::ui::Grid*>(QStringLiteral("gridTelefonyFirmy"));
    ASSERT_NE(numbers, nullptr);
    const int type = numbers->ColumnOfField(QStringLiteral("NAZEV_TYPU_TELEFONU"));
    ASSERT_GE(type, 0);
    EXPECT_EQ(numbers->Column(type).Caption, QStringLiteral("Typ"));
    // The row exists because the firm was chosen for having a number, so an empty text here means
    // that the name of the type is missing.
    EXPECT_FALSE(numbers->View()->model()->index(0, type).data().toString().isEmpty());
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// A stored number has nothing to type into, but it is still the record of its window: a click on
// its greyed number makes it the one the keys work on, and Ctrl+Del deletes it.
TEST_F(GloRoadTest, AStoredPhoneNumberIsDeletedFromItsEditor)
{
    // Adds a number by the procedure the register has for it, with an ID from the generator, so
    // the test deletes its own record and none of the demo data.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE PROCEDURE P_GLO_TELEFONY_FIREMNI_INSERT("
                           "GEN_ID(G_GLO_TELEFONY_FIREMNI_ID, 1), '777000111', "
                           "(SELECT ID FROM GLO_ZEME WHERE ZKRATKA = 'CZ')); END"));
    // Counts through both tables by the number itself: it must be 1 before the deletion and 0
    // after it.
    const QString stored = QStringLiteral(
        "SELECT COUNT(*) FROM GLO_TELEFONY_FIREMNI F JOIN GLO_TELEFONY T ON T.ID = F.ID_TELEFONU "
        "WHERE T.TELEFON = '777000111'");
    ASSERT_EQ(Id(stored), 1);
    auto* list = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridTelefony")));
    ASSERT_NE(list, nullptr);
    list->FetchAllRows();
    ClickInto(list->Grid()->View());
    ASSERT_TRUE(Focus(*list, QStringLiteral("TELEFON"), QStringLiteral("777000111")));
    Press(QKeySequence(Qt::Key_Return));
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    auto* number = editor->findChild<QLineEdit*>(QStringLiteral("edTelefon"));
    ASSERT_NE(number, nullptr);
    // The number of a stored record cannot be changed, so its edit is disabled and cannot take the
    // keyboard focus itself.
    EXPECT_FALSE(number->isEnabled());

    // Clicks near the left edge at half height. Press needs a focused widget, so after this click
    // the focus has to be somewhere in the window for Ctrl+Del to reach the record.
    QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(8, number->height() / 2));
    QCoreApplication::processEvents();
    DialogAnswers yes;
    Press(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // One question and no second box: a refusal after the answer would add another text.
    EXPECT_EQ(yes.texts.size(), 1) << yes.texts.join(u'|').toStdString();
    EXPECT_EQ(Id(stored), 0);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// The import windows of calls and the imported statement's editor, as a user works in them.
#include "TelWindowsFixture.h"

#include "ModalDriver.h"

#include "telefony/forms/tel_ImportHovoru.h"
#include "telefony/forms/tel_ImportZUstredny.h"
#include "telefony/forms/tel_InformaceImportuHovoru.h"
#include "telefony/forms/tel_dlg_ZadaniTelefonnihoCisla.h"
#include "telefony/forms/tel_edit_DatoveVyuctovani.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/editors/rps_MDEditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_Query.h"

#include "Artifacts.h"
#include "SqliteOdbc.h"
#include "TestEnvironment.h"

#include "data/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using kis::test::DialogAnswers;
using kis::test::Item;
using kis::test::TelWindowsFixture;
using kis::test::WaitFor;

namespace {

// The fixed network's statements do not name the calling number; the demonstration data give the
// operator no format of its own.
const char FixedFormat[] = R"(<?xml version="1.0" encoding="utf-8"?>
<operator name="Vyúčtování linky" extension="*.csv"><format><parser class="TTelTXTReader"><columns>
  <date columnID="0" format="d.m.yyyy"/><time columnID="1"/><destNumber columnID="2"/>
  <price columnID="3"/><callType columnID="4"><ctText text="SMS"/></callType><length columnID="5"/>
</columns><options><skipLine number="0"/><separator>;</separator></options></parser></format></operator>)";
// Two messages to one number in one second are two calls.
const QByteArray MobileStatement = "Datum;Čas;Z čísla;Na číslo;Cena;Typ;Délka\n"
                                   "2.3.2026;08:15:00;603 111 222;777 000 001;2,50;Hovor;90\n"
                                   "2.3.2026;09:00:00;603 111 222;777 000 002;0,90;SMS;1\n"
                                   "2.3.2026;09:00:00;603 111 222;777 000 002;0,90;SMS;1\n"
                                   "3.3.2026;10:30:00;603 111 222;00421 905 123 456;12,00;Hovor;600\n";
// There is no "Z čísla" column here, so the importer has to ask for the calling number. The
// columns follow FixedFormat: 0 date, 1 time, 2 called number, 3 price, 4 type, 5 length. Below
// the heading are two rows, hence the two calls the test expects.
const QByteArray FixedStatement = "Datum;Čas;Na číslo;Cena;Typ;Délka\n"
                                  "4.3.2026;08:15:00;777 000 001;2,50;Hovor;90\n"
                                  "4.3.2026;11:00:00;777 000 003;1,50;Hovor;30\n";
// Unlike the operators' statements this output has no heading row: both lines are calls, and the
// test expects exactly two more in the database.
const QByteArray PbxOutput = "04.03.2026 08:00:10;101;01;0777000001;00:01:30\n"
                             "04.03.2026 08:05:00;102;01;0603111222;00:02:00\n";

// Runs the real windows against Demo.fdb. SetUp gives the fixed network's operator a format and
// the user his rights, Open creates a window by its class name, File writes the input into a
// temporary directory, and the counters query the database directly, so a test can compare what a
// window shows with what is stored. The tests of the register editors run on the same fixture
// through an alias, and those of the exchanges through a derived class.
class TelImportWindowsTest : public TelWindowsFixture
{
protected:
    void SetUp() override
    {
        TelWindowsFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so the result is checked
        // here before any statement goes to a database that may not be ready.
        if (HasFatalFailure())
            return;
        // The condition on NULL leaves a format already stored as it is. The XML is pasted into a
        // quoted SQL literal, so FixedFormat must not contain an apostrophe.
        Execute(
            QStringLiteral("Demo.fdb"),
            QStringLiteral("UPDATE TEL_OPERATORI SET CONFIG_FILE = '%1' WHERE OPERATOR_NAME = 'Pevná síť' "
                           "AND CONFIG_FILE IS NULL")
                .arg(QString::fromUtf8(FixedFormat)));
        // The administration makes Novák the clerk of the imports: he acts for others in the
        // telephony (he imports and bills everyone's calls and keeps the billing rules), imports
        // from the PBXs and deletes calls.
        GrantActingForOthers();
        GrantTags({QStringLiteral("IMPORT_Z_USTREDNY"), QStringLiteral("HOVORY_OD_OPERATORU"),
                   QStringLiteral("HOVORY_Z_USTREDNY")});
    }

    // Creates the window from its class name and shows and activates it. T must fit className:
    // when the cast fails the result is null. The checks here are EXPECT, as ASSERT cannot be used
    // in a function that returns a value; callers therefore ASSERT on the returned pointer before
    // they use it.
    template <typename T> T* Open(const char* className)
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QLatin1String(className), true)) << className;
        auto* form = qobject_cast<T*>(creator.CreateClass());
        forms << form;
        // A window for which CloseForm() is true right after its creation counts as a failure, and
        // the collected errors are printed as the reason.
        EXPECT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
        if (form) {
            form->ShowForm();
            Activate(form);
        }
        QCoreApplication::processEvents();
        return form;
    }

    // The file lies in the fixture's temporary directory and goes away with it. It is closed at
    // the end of this function, so the content is on the disk before a window gets the path.
    QString File(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The information windows open now, newest last.
    static QList<TTelInformaceImportuHovoru*> Informations()
    {
        // A closed window waiting for its deferred deletion would still be among the widgets of
        // the application. Delivering those deletions first leaves the windows that really exist,
        // which matters where a test expects the list to be empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<TTelInformaceImportuHovoru*> found;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* info = qobject_cast<TTelInformaceImportuHovoru*>(widget))
                found << info;
        return found;
    }

    int Statements() { return DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_DATOVE_VYUCTOVANI")); }
    int CallsOf(int statement)
    {
        return DemoInt(
            QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY WHERE ID_VYUCTOVANI = %1").arg(statement));
    }

    // The window has closed and is gone.
    template <typename T> static bool Closed(const QPointer<T>& window)
    {
        // QPointer turns null when its object is destroyed, so a window that is merely hidden does
        // not count as closed. The deferred deletions are delivered first, or the check would
        // depend on when the event loop gets to them. The caller has to take the QPointer while
        // the window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    QTemporaryDir files;
};

// Answers the number dialog when it comes: types the number and confirms, or cancels for an empty one.
class NumberDialogAnswer
{
public:
    // The dialog is modal: the line of the test that opens it does not go on until the dialog is
    // closed. The answer therefore comes from a timer that looks for the dialog every 5 ms. Create
    // this object before the action that opens the dialog and keep it until that action returns.
    explicit NumberDialogAnswer(QString number) : m_number(std::move(number))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TTelDlgZadaniTelefonnihoCisla*>(QApplication::activeModalWidget());
            // A tick may find the dialog it has already answered while that one is still closing.
            // Remembering it prevents a second round of typing and keeps the count right; as a
            // QPointer it resets itself when the dialog is destroyed.
            if (!dialog || dialog == m_answered)
                return;
            // Marked as answered before any key is sent, so that a tick arriving during the typing
            // leaves the dialog alone.
            m_answered = dialog;
            ++shown;
            // Read before the typing, so it is the number of rows the dialog offered by itself.
            offered = dialog->lcbxCislo()->count();
            kis::test::SaveArtifact(*dialog, QStringLiteral("TTelDlgZadaniTelefonnihoCisla.png"));
            if (m_number.isEmpty()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(dialog->lcbxCislo()->lineEdit(), m_number);
            QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
        });
        m_timer.start(5);
    }

    // Counts the dialogs answered, not the ticks of the timer; a test that expects one question
    // compares it with 1.
    int shown = 0;
    int offered = 0;

private:
    QString m_number;
    QPointer<QWidget> m_answered;
    QTimer m_timer;
};

} // namespace

// The statement import window offers the next number and today, imports the chosen file as a new
// statement of the chosen operator (identical rows as calls of their own), tells the totals in the
// information window and closes. The same statement again is refused; a cancelled file choice
// leaves the window open.
TEST_F(TelImportWindowsTest, AStatementIsImportedFromItsWindow)
{
    const int statements = Statements();
    // Taken before the window opens: with 7 as the highest stored number the window has to offer
    // 8. The same value later finds the imported statement.
    const int nextNumber = DemoInt(QStringLiteral("SELECT MAX(CISLO) FROM TEL_DATOVE_VYUCTOVANI")) + 1;
    // Held in a QPointer because the window closes itself after the import, and Closed has to see
    // that it was destroyed.
    QPointer<TTelImportHovoru> dialog = Open<TTelImportHovoru>("TTelImportHovoru");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Item<QLineEdit>(dialog, "meCislo")->text(), QString::number(nextNumber));
    EXPECT_EQ(Item<kis::ui::DateEdit>(dialog, "deDatum")->date(), QDate::currentDate());
    // Without an operator there is no format to read a file with, so both the action and its
    // button stay disabled until one is chosen below.
    EXPECT_FALSE(dialog->actImportHovoru()->isEnabled());
    EXPECT_FALSE(dialog->Button1()->isEnabled());

    // The beginning of the name is enough: the check that follows expects the combo to have found
    // the full "Mobilní operátor".
    Choose(dialog, "lcbxOperator", QStringLiteral("Mob"));
    EXPECT_EQ(Item<kis::ui::LookupCombo>(dialog, "lcbxOperator")->DisplayText(),
              QStringLiteral("Mobilní operátor"));
    EXPECT_TRUE(dialog->actImportHovoru()->isEnabled());
    Item<QPlainTextEdit>(dialog, "memPopis")->setFocus();
    Type(Item<QPlainTextEdit>(dialog, "memPopis"), QStringLiteral("Březen"));
    dialog->resize(440, 260);
    EXPECT_TRUE(kis::test::SaveArtifact(*dialog, QStringLiteral("TTelImportHovoru.png")));

    // Cancelling the file choice imports nothing and keeps the window.
    QString offeredFilter;
    // ChooseFile takes the place of the file dialog. This one notes the filter it is given and
    // returns an empty name, which the window takes as a cancelled choice. It refers to a local
    // variable, so it must not be called after the test has ended.
    dialog->ChooseFile = [&](const QString&, const QString& filter) {
        offeredFilter = filter;
        return QString();
    };
    // The first attempt goes through the keyboard shortcut and the second through the button, so
    // both ways to the same import are covered.
    Press(Qt::Key_I, Qt::ControlModifier);
    // The first file type offered carries the name and extension from the operator's format; the
    // ";;" separates it from the next type, as in Qt's file filters.
    EXPECT_TRUE(offeredFilter.startsWith(QStringLiteral("Vyúčtování mobilního operátora (*.csv);;")))
        << offeredFilter.toStdString();
    EXPECT_FALSE(dialog->CloseForm());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Statements(), statements);

    const QString statement = File(QStringLiteral("brezen.csv"), MobileStatement);
    dialog->ChooseFile = [&](const QString&, const QString&) { return statement; };
    QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
    // The information window is the sign that the import has finished, so the checks of the stored
    // rows come after this wait.
    ASSERT_TRUE(WaitFor([&] { return !Informations().isEmpty(); }));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    TTelInformaceImportuHovoru* info = Informations().last();
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Informace o importu hovorů"));
    const QString report = info->memInfoText()->toPlainText();
    // Four is one call, two identical messages at 09:00:00 and one call abroad: 1 + 2 + 1. If
    // equal rows were merged, both lines of the report would give 3.
    EXPECT_TRUE(report.contains(QStringLiteral("Hovorů celkem: 4"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Bylo naimportovano: 4 hovorů"))) << report.toStdString();
    EXPECT_TRUE(kis::test::SaveArtifact(*info, QStringLiteral("TTelInformaceImportuHovoru.png")));
    EXPECT_TRUE(WaitFor([&] { return Closed(dialog); }));
    EXPECT_EQ(Statements(), statements + 1);
    // Searching by number and description together proves that the offered number and the typed
    // text were both stored with the statement. The ID found here leads to its calls.
    const int imported = DemoInt(QStringLiteral("SELECT ID FROM TEL_DATOVE_VYUCTOVANI WHERE CISLO = %1 AND "
                                                "POPIS = 'Březen'")
                                     .arg(nextNumber));
    EXPECT_EQ(CallsOf(imported), 4);
    // The information window has to be gone before the second attempt, which later checks that no
    // such window appeared.
    QTest::mouseClick(info->btnZavrit(), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([] { return Informations().isEmpty(); }));

    // The same statement again: the warning, no statement, the window stays.
    auto* again = Open<TTelImportHovoru>("TTelImportHovoru");
    ASSERT_TRUE(again);
    Choose(again, "lcbxOperator", QStringLiteral("Mob"));
    again->ChooseFile = [&](const QString&, const QString&) { return statement; };
    // The answers have to be in place before the click, because the message opens as a modal box
    // while the click is still being handled. The object also keeps the texts of the boxes for the
    // check below.
    DialogAnswers answers;
    QTest::mouseClick(again->Button1(), Qt::LeftButton);
    // Comparing with a list of one text checks two things at once: the wording of the message and
    // that no other box came.
    EXPECT_EQ(answers.texts, QStringList{centre->GetMessage(
                                 QStringLiteral("messages.modules.telefony.errors.import_already_exists"))});
    EXPECT_TRUE(Informations().isEmpty());
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(Statements(), statements + 1);
}

// Every call format the operators of the database have is read by the statement import window as
// it stands: the window offers the file type the format names.
TEST_F(TelImportWindowsTest, EveryOperatorsCallFormatOffersItsFileType)
{
    // The names come back as one text joined by "|" and are split again here, so an operator's
    // name must not contain that character.
    const QStringList operators =
        DemoValue(
            QStringLiteral("SELECT LIST(OPERATOR_NAME, '|') FROM (SELECT OPERATOR_NAME FROM TEL_OPERATORI "
                           "WHERE CONFIG_FILE IS NOT NULL ORDER BY ID)"))
            .AsString()
            .split(u'|');
    // Splitting an empty text gives one empty name, not an empty list. Requiring a known operator
    // makes sure that the loop below runs over real names.
    ASSERT_TRUE(operators.contains(QStringLiteral("Mobilní operátor"))) << operators.join(u'|').toStdString();
    for (const QString& name : operators) {
        SCOPED_TRACE(name.toStdString());
        const QString format =
            DemoValue(
                QStringLiteral("SELECT CONFIG_FILE FROM TEL_OPERATORI WHERE OPERATOR_NAME = '%1'").arg(name))
                .AsString();
        // Group 1 is the name and group 2 the extension, so the two attributes must stand in this
        // order, one space apart. FixedFormat gives "Vyúčtování linky" and "*.csv", and the window
        // then has to offer "Vyúčtování linky (*.csv);;" first.
        const QRegularExpressionMatch root =
            QRegularExpression(QStringLiteral("<operator name=\"([^\"]*)\" extension=\"([^\"]*)\""))
                .match(format);
        ASSERT_TRUE(root.hasMatch()) << format.toStdString();
        // Each operator gets a window of its own, so the filter of the previous choice cannot pass
        // for the current one.
        QPointer<TTelImportHovoru> dialog = Open<TTelImportHovoru>("TTelImportHovoru");
        ASSERT_TRUE(dialog);
        Choose(dialog, "lcbxOperator", name);
        QString offered;
        // Returning no file ends the attempt after the filter has been built: the test wants the
        // offer, not an import.
        dialog->ChooseFile = [&](const QString&, const QString& filter) {
            offered = filter;
            return QString();
        };
        Press(Qt::Key_I, Qt::ControlModifier);
        EXPECT_TRUE(offered.startsWith(QStringLiteral("%1 (%2);;").arg(root.captured(1), root.captured(2))))
            << offered.toStdString();
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        dialog->close();
    }
}

// A file no format of the operator reads is refused in an error box that says why, no unexpected
// error; nothing is stored and the window stays for another file.
TEST_F(TelImportWindowsTest, AStatementNoFormatReadsIsRefusedInWords)
{
    const int statements = Statements();
    auto* dialog = Open<TTelImportHovoru>("TTelImportHovoru");
    ASSERT_TRUE(dialog);
    Choose(dialog, "lcbxOperator", QStringLiteral("Mob"));
    // The data row has words where a date, a time and a number would stand, and three columns
    // instead of the seven of the mobile statement.
    const QString other = File(QStringLiteral("jiny.csv"), "Datum;Čas;Číslo\nvčera;ráno;nevím\n");
    dialog->ChooseFile = [&](const QString&, const QString&) { return other; };
    DialogAnswers answers;
    QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
    // This one is an ASSERT because the lines below read the first text, which would not exist if
    // no box had come.
    ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join(u'|').toStdString();
    // The box begins with the general message and goes on with the details, so the beginning is
    // compared and the file name is looked for in the rest.
    EXPECT_TRUE(answers.texts[0].startsWith(
        centre->GetMessage(QStringLiteral("messages.modules.telefony.errors.import_from_file"))))
        << answers.texts[0].toStdString();
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("jiny.csv"))) << answers.texts[0].toStdString();
    // The refusal is collected by the dialog answers; Errors() is a separate record and has to
    // stay empty, which tells an expected refusal from an unexpected error.
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Statements(), statements);
}

// A statement that does not name the calling number asks for it: the company's numbers are offered,
// a typed one goes to every call; cancelling the question stores nothing.
TEST_F(TelImportWindowsTest, AStatementWithoutTheCallingNumberAsksForIt)
{
    const int statements = Statements();
    const QString statement = File(QStringLiteral("linka.csv"), FixedStatement);
    // Runs one whole import from a new window. The number decides how the question ends: an empty
    // one cancels it, another one is typed and confirmed.
    const auto importWith = [&](const QString& number) {
        auto* dialog = Open<TTelImportHovoru>("TTelImportHovoru");
        EXPECT_TRUE(dialog);
        Choose(dialog, "lcbxOperator", QStringLiteral("Pev"));
        dialog->ChooseFile = [&](const QString&, const QString&) { return statement; };
        // Created just before the shortcut is pressed, so the timer is already running when the
        // dialog opens. It goes away with this call, and the second import starts with its own
        // count.
        NumberDialogAnswer answer(number);
        Press(Qt::Key_I, Qt::ControlModifier);
        // Exactly one question for a file with two calls: the number is asked for once per
        // statement, not once per call.
        EXPECT_EQ(answer.shown, 1);
        EXPECT_GT(answer.offered, 0);
    };
    // The cancelled import runs first, while the statement count and the list of information
    // windows are still untouched by a successful one.
    importWith(QString());
    EXPECT_EQ(Statements(), statements);
    EXPECT_TRUE(Informations().isEmpty());

    importWith(QStringLiteral("+420222100100"));
    ASSERT_TRUE(WaitFor([&] { return !Informations().isEmpty(); }));
    EXPECT_EQ(Statements(), statements + 1);
    // The successful import is the latest insert, so the highest ID belongs to its statement.
    const int imported = DemoInt(QStringLiteral("SELECT MAX(ID) FROM TEL_DATOVE_VYUCTOVANI"));
    EXPECT_EQ(CallsOf(imported), 2);
    // Both calls must carry the typed number. The pattern compares its end, 222100100, and so does
    // not depend on how the +420 in front is stored.
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY WHERE ID_VYUCTOVANI = %1 AND "
                                     "VOLANO_Z_CISLA LIKE '%222100100'")
                          .arg(imported)),
              2);
}

// The PBX import window imports the chosen PBX's output file and closes; a cancelled file choice
// closes it too, importing nothing.
TEST_F(TelImportWindowsTest, APbxOutputIsImportedFromItsWindow)
{
    // Calls from exchanges have ID_USTREDNY filled in, so calls that carry no exchange stay out of
    // the count. The demonstration data may already hold some calls of exchanges, and the checks
    // compare with the count taken here.
    const QString calls = QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY WHERE ID_USTREDNY IS NOT NULL");
    const int before = DemoInt(calls);
    QPointer<TTelImportZUstredny> cancelled = Open<TTelImportZUstredny>("TTelImportZUstredny");
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(cancelled->actImportHovoru()->isEnabled());
    Choose(cancelled, "lcbxUstredny", QStringLiteral("Ú"));
    ASSERT_TRUE(cancelled->actImportHovoru()->isEnabled());
    EXPECT_TRUE(kis::test::SaveArtifact(*cancelled, QStringLiteral("TTelImportZUstredny.png")));
    // An empty name means a cancelled choice here too, but this window reacts to it by closing,
    // whereas the statement window stays open.
    cancelled->ChooseFile = [](const QString&, const QString&) { return QString(); };
    Press(Qt::Key_I, Qt::ControlModifier);
    // The count is read after the window has gone, so an import that ran before the closing would
    // show up in it.
    EXPECT_TRUE(WaitFor([&] { return Closed(cancelled); }));
    EXPECT_EQ(DemoInt(calls), before);

    auto* dialog = Open<TTelImportZUstredny>("TTelImportZUstredny");
    ASSERT_TRUE(dialog);
    Choose(dialog, "lcbxUstredny", QStringLiteral("Ú"));
    // The output variable is captured by reference in ChooseFile, so it is kept in the test's own
    // scope until the import is done.
    const QString output = File(QStringLiteral("ustredna.txt"), PbxOutput);
    dialog->ChooseFile = [&](const QString&, const QString&) { return output; };
    QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !Informations().isEmpty(); })) << Errors().toStdString();
    const QString report = Informations().last()->memInfoText()->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("Bylo naimportovano: 2 hovorů"))) << report.toStdString();
    // Both lines of the output must be stored as calls of an exchange: with 5 such calls before,
    // there have to be 7 now.
    EXPECT_EQ(DemoInt(calls), before + 2);
}

// An exchange of the shipped ODBC type is read from the data source its database names, as the
// machine's ODBC knows it ("DSN=..."): the progress window names the reading as one from the
// database, and the call is stored.
TEST_F(TelImportWindowsTest, ADatabaseExchangeIsReadFromItsDataSource)
{
    // The SQLite driver has to be set up for ODBC before a data source using it is added below.
    kis::test::UseSqliteOdbc();
    const QString pbxFile = QDir(files.path()).filePath(QStringLiteral("ustredna.sqlite"));
    // A small SQLite file plays the exchange's own database. All its columns are text, and the
    // single row inserted next is the one call the import has to report and store.
    kis::test::RunSqlite(pbxFile, QStringLiteral("CREATE TABLE HOVORY (ZACATEK TEXT, ODKUD TEXT, KAM TEXT, "
                                                 "SMER TEXT, DELKA TEXT)"));
    kis::test::RunSqlite(pbxFile, QStringLiteral("INSERT INTO HOVORY VALUES ('2026-03-02 10:15:00', '21', "
                                                 "'602100101', '0', '65')"));
    // The name of the data source must equal the DB_NAME of the exchange inserted next, as that is
    // how the reading finds this file.
    kis::test::AddSqliteDataSource(QStringLiteral("ustredna_ostrava"), pbxFile);
    // The exchange takes its type by name from the shipped types. If no type had that name, the
    // statement would insert nothing and the choice in the window below would find no exchange.
    // The value 2 is what the exchange editor stores for types read from a database.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO TEL_USTREDNY (ID_TYPU_USTREDNY, NAZEV, TYP_KOMUNIKACE, DB_NAME, "
                           "DB_USER_NAME) SELECT ID, 'Databáze ústředny', 2, 'ustredna_ostrava', 'ustredna' "
                           "FROM TEL_TYPY_USTREDEN WHERE NAZEV = 'Ústředna s vlastní databází (ODBC)'"));
    // The join limits the count to the exchange created in this test. It starts with no calls, so
    // the result is compared with 1 and not with an earlier count.
    const QString calls = QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY H JOIN TEL_USTREDNY U ON U.ID = "
                                         "H.ID_USTREDNY WHERE U.NAZEV = 'Databáze ústředny'");
    kis::test::ProgressProbe progress;
    centre->SetProgressManager(&progress);
    // The centre keeps a pointer to a local object. The guard takes it back even when an ASSERT
    // leaves the test early, and as it is declared after the probe it runs before the probe is
    // destroyed.
    const auto restore = qScopeGuard([&] { centre->SetProgressManager(nullptr); });

    auto* dialog = Open<TTelImportZUstredny>("TTelImportZUstredny");
    ASSERT_TRUE(dialog);
    Choose(dialog, "lcbxUstredny", QStringLiteral("Dat"));
    // This type is read through its data source, so a request for a file is itself an error and
    // fails the test.
    dialog->ChooseFile = [](const QString&, const QString&) {
        ADD_FAILURE() << "a file asked for";
        return QString();
    };
    Press(Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !Informations().isEmpty(); })) << Errors().toStdString();
    const QString report = Informations().last()->memInfoText()->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("Bylo naimportovano: 1 hovorů"))) << report.toStdString();
    EXPECT_EQ(DemoInt(calls), 1);
    // The probe collects the names of the finished steps. Looking for one among them leaves room
    // for other steps before or after it.
    EXPECT_TRUE(progress.completed.contains(
        centre->GetMessage(QStringLiteral("messages.captions.progress_name_loading_db"))))
        << progress.completed.join(u'|').toStdString();
}

// The statement's editor shows its calls; another operator for a statement with calls asks first:
// refused, the operator returns; agreed, the calls are deleted. A statement file imported from the
// editor adds its calls to this statement.
TEST_F(TelImportWindowsTest, TheStatementEditorImportsIntoItsStatementAndDeletesCallsOfAnotherOperator)
{
    // Takes the statement with the lowest ID that has at least one call; without calls the change
    // of operator would have nothing to ask about.
    const int statement =
        DemoInt(QStringLiteral("SELECT FIRST 1 V.ID FROM TEL_DATOVE_VYUCTOVANI V WHERE EXISTS (SELECT 1 FROM "
                               "TEL_HOVORY H WHERE H.ID_VYUCTOVANI = V.ID) ORDER BY V.ID"));
    const int calls = CallsOf(statement);
    ASSERT_GT(calls, 0);
    auto* editor = qobject_cast<TTelEditDatoveVyuctovani*>(
        OpenEditor(QStringLiteral("TTelEditDatoveVyuctovani"), emOpen, statement));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    forms << editor;
    editor->resize(1366 - 40, 768 - 160);
    QCoreApplication::processEvents();
    // The detail data set must hold as many calls as the database before the import, so that the
    // later comparison shows what the import added.
    EXPECT_EQ(editor->qDetail()->RecordCount(), calls);
    EXPECT_TRUE(kis::test::SaveArtifact(*editor, QStringLiteral("TTelEditDatoveVyuctovani.png")));
    ASSERT_TRUE(editor->actTelHovoryImport()->isEnabled());

    // Calls of another statement file go into this one.
    const int statements = Statements();
    // The file has the content of the mobile statement, so it adds four calls. The number of
    // statements must stay the same, because the editor imports into the record it has open and
    // does not create another one.
    const QString file = File(QStringLiteral("dalsi.csv"), MobileStatement);
    editor->ChooseFile = [&](const QString&, const QString&) { return file; };
    ClickToolButton(editor, editor->actTelHovoryImport());
    ASSERT_TRUE(WaitFor([&] { return !Informations().isEmpty(); })) << Errors().toStdString();
    EXPECT_EQ(Statements(), statements);
    EXPECT_EQ(CallsOf(statement), calls + 4);
    // The editor has to reload its detail after the import: the database and the shown calls are
    // both expected to have grown by four.
    EXPECT_EQ(editor->qDetail()->RecordCount(), calls + 4);

    auto* operators = Item<kis::ui::LookupCombo>(editor, "lcbxOperator");
    const QString stored = operators->DisplayText();
    // The new choice has to differ from the stored operator, whichever that is, or no question
    // would come. With "Pevná síť" stored the test types "Mob", otherwise "Pev".
    const QString other =
        stored == QStringLiteral("Pevná síť") ? QStringLiteral("Mob") : QStringLiteral("Pev");
    const QString question =
        centre->GetMessage(QStringLiteral("messages.modules.telefony.confirmations.tel_delete_all"));
    {
        // Each answer lives in a block of its own, so the refusing one is gone before the agreeing
        // one takes over. This one answers every box with Cancel.
        DialogAnswers refuse([](const QString&) { return QStringLiteral("Cancel"); });
        Choose(editor, "lcbxOperator", other);
        EXPECT_EQ(refuse.texts, QStringList{question});
    }
    // After a refusal both sides are checked: the combo shows the stored operator again and the
    // database still has all the calls.
    EXPECT_EQ(operators->DisplayText(), stored);
    EXPECT_EQ(CallsOf(statement), calls + 4);
    {
        DialogAnswers agree([](const QString&) { return QStringLiteral("OK"); });
        Choose(editor, "lcbxOperator", other);
        EXPECT_EQ(agree.texts, QStringList{question});
    }
    EXPECT_NE(operators->DisplayText(), stored);
    // At this point the calls have left the editor's data set. The cancel that follows brings all
    // of them back, so agreeing to the question does not yet make the deletion final.
    EXPECT_EQ(editor->qDetail()->RecordCount(), 0);

    // Cancelling the change brings back the operator and the calls with it; saving it deletes them.
    {
        // Gives an answer to a question that cancelling the changed record may raise; its text is
        // not checked.
        DialogAnswers cancel;
        ClickToolButton(editor, editor->actCancelRecord());
    }
    EXPECT_EQ(operators->DisplayText(), stored);
    EXPECT_EQ(editor->qDetail()->RecordCount(), calls + 4);
    EXPECT_TRUE(editor->actTelHovoryImport()->isEnabled());
    {
        // The operator is changed once more, since the cancel has undone the first change. The
        // answer covers the choice alone, and the save that follows has to succeed without any box
        // of its own.
        DialogAnswers agree([](const QString&) { return QStringLiteral("OK"); });
        Choose(editor, "lcbxOperator", other);
    }
    ClickToolButton(editor, editor->actSaveRecord());
    // The save is what makes the deletion final: from calls + 4 the count in the database drops to
    // 0.
    EXPECT_EQ(CallsOf(statement), 0);
    EXPECT_EQ(editor->qDetail()->RecordCount(), 0);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

namespace {

using TelRegisterEditorsTest = TelImportWindowsTest;

} // namespace

// A new limit and a new area code typed into their editors are stored; an existing branch of a subject
// is locked, changed and saved by an ordinary user, the branches offered being those of the chosen PBX.
TEST_F(TelRegisterEditorsTest, TheLimitAndTheBranchOfASubjectAreSavedFromTheirEditors)
{
    // The editor is opened for a new record, so there is no key to pass; the last argument names
    // the list from which a user would open it.
    auto* limit = OpenEditor(QStringLiteral("TTelEditOmezeniOstHovoru"), emNew, {},
                             QStringLiteral("TTelGridOmezeniOstHovoru"));
    ASSERT_TRUE(limit && !limit->CloseForm()) << Errors().toStdString();
    forms << limit;
    Activate(limit);
    Item<QLineEdit>(limit, "edPopis")->setFocus();
    Type(Item<QLineEdit>(limit, "edPopis"), QStringLiteral("Služební cesty"));
    // A spin box edits its text in an inner line edit, so the keys go there. The amount is typed
    // with a decimal comma and has to arrive in the database as 250.5.
    kis::test::Retype(Item<QDoubleSpinBox>(limit, "seMaxCena")->findChild<QLineEdit*>(),
                      QStringLiteral("250,50"));
    kis::test::Retype(Item<QSpinBox>(limit, "meMaxPocet")->findChild<QLineEdit*>(), QStringLiteral("12"));
    EXPECT_TRUE(kis::test::SaveArtifact(*limit, QStringLiteral("TTelEditOmezeniOstHovoru.png")));
    limit->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // All the typed values stand in one condition, so a count of 1 proves that they are in the
    // same row; one wrong value makes it 0.
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_OMEZENI_OST_HOVORU WHERE POPIS = 'Služební cesty' "
                               "AND MAX_POCET_HOVORU = 12 AND MAX_CENA = 250.5")),
        1);

    auto* areaCode = OpenEditor(QStringLiteral("TTelEditUzemniPredvolby"), emNew, {},
                                QStringLiteral("TTelGridUzemniPredvolby"));
    ASSERT_TRUE(areaCode && !areaCode->CloseForm()) << Errors().toStdString();
    forms << areaCode;
    Activate(areaCode);
    Choose(areaCode, "lcZeme", QStringLiteral("Č"));
    // The prefix is not typed: it has to follow from the country just chosen.
    EXPECT_EQ(Item<kis::ui::LookupCombo>(areaCode, "lcPredvolbaZeme")->DisplayText(), QStringLiteral("+420"));
    Item<QLineEdit>(areaCode, "mePredvolba")->setFocus();
    // The x is typed on purpose. The field must drop it, so that "57x7" is stored as 577, three
    // digits long like the code length entered below.
    Type(Item<QLineEdit>(areaCode, "mePredvolba"), QStringLiteral("57x7"));
    Item<QLineEdit>(areaCode, "edOblast")->setFocus();
    Type(Item<QLineEdit>(areaCode, "edOblast"), QStringLiteral("Zlín"));
    kis::test::Retype(Item<QSpinBox>(areaCode, "seDelkaKodu")->findChild<QLineEdit*>(), QStringLiteral("3"));
    EXPECT_TRUE(kis::test::SaveArtifact(*areaCode, QStringLiteral("TTelEditUzemniPredvolby.png")));
    areaCode->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // The area code holds digits only.
    EXPECT_EQ(DemoInt(QStringLiteral(
                  "SELECT COUNT(*) FROM TEL_UZEMNI_PREDVOLBY P JOIN GLO_ZEME Z ON Z.ID = "
                  "P.ID_ZEME WHERE Z.ZKRATKA = 'CZ' AND P.PREDVOLBA = '577' AND P.OBLAST = 'Zlín' "
                  "AND P.DELKA_KODU_OBLASTI = 3")),
              1);

    // The test changes an assignment that already exists, the one with the lowest ID, so the
    // demonstration data must contain at least one.
    const int assignment = DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_USTREDNY_POBOCKY_SUB"));
    auto* branch = OpenEditor(QStringLiteral("TTelEditPobockyKSubjektum"), emOpen, assignment,
                              QStringLiteral("TTelGridPobockyKSubjektum"));
    ASSERT_TRUE(branch && !branch->CloseForm()) << Errors().toStdString();
    forms << branch;
    Activate(branch);
    EXPECT_EQ(Item<kis::ui::LookupCombo>(branch, "lcUstredna")->DisplayText(),
              QStringLiteral("Ústředna Praha"));
    // The query counts the branches without regard to their exchange, so the comparison holds as
    // long as the demonstration data have branches of this exchange alone.
    EXPECT_EQ(Item<kis::ui::LookupCombo>(branch, "lcPobocka")->ListRowCount(),
              DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_USTREDNY_POBOCKY")));
    auto* until = Item<kis::ui::DateEdit>(branch, "deDatumDo");
    until->setFocus();
    Type(until, QStringLiteral("31.12.2030"));
    // The date was typed but the field has not been left. Commit takes the text over as the value,
    // so the save that follows includes it.
    until->Commit();
    EXPECT_TRUE(kis::test::SaveArtifact(*branch, QStringLiteral("TTelEditPobockyKSubjektum.png")));
    branch->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(
        DemoValue(
            QStringLiteral("SELECT DATUM_DO FROM TEL_USTREDNY_POBOCKY_SUB WHERE ID = %1").arg(assignment))
            .AsDate(),
        QDate(2030, 12, 31));
}

// A template opens with its intervals and limit; clearing a box disables and clears what it allowed,
// and the saved template keeps the other choices.
TEST_F(TelRegisterEditorsTest, ATemplateClearsTheChoicesItsBoxesNoLongerAllow)
{
    // The template is found by name, because the checks below rely on its contents: a company
    // interval, a limit and an interval for the other calls.
    const int sablona =
        DemoInt(QStringLiteral("SELECT ID FROM TEL_VYUCTOVANI_SABLONY WHERE NAZEV = 'Zaměstnanec'"));
    auto* editor = OpenEditor(QStringLiteral("TTelEditSablonyVyuctovani"), emOpen, sablona,
                              QStringLiteral("TTelGridSablonyVyuctovani"));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    forms << editor;
    Activate(editor);
    auto* firemni = Item<kis::ui::LookupCombo>(editor, "lcIntervalFiremnich");
    auto* limit = Item<kis::ui::LookupCombo>(editor, "lcLimit");
    auto* ostatni = Item<kis::ui::LookupCombo>(editor, "lcIntervalOstatnich");
    EXPECT_EQ(firemni->DisplayText(), QStringLiteral("Pracovní doba"));
    EXPECT_EQ(limit->DisplayText(), QStringLiteral("5 hovorů do 100 Kč"));
    EXPECT_TRUE(firemni->isEnabled() && limit->isEnabled() && ostatni->isEnabled());
    EXPECT_TRUE(kis::test::SaveArtifact(*editor, QStringLiteral("TTelEditSablonyVyuctovani.png")));

    auto* box = Item<QCheckBox>(editor, "chbUhradaOstatnich");
    box->setFocus();
    // The box is toggled with the space bar, as a user would do it, so whatever the form does on
    // such a change runs here too.
    QTest::keyClick(box, Qt::Key_Space);
    // One box governs two fields, the limit and the interval of the other calls. Both must be
    // disabled and also emptied, or the values would be saved although the user can no longer see
    // a reason for them. The interval of the company calls depends on another box and stays.
    EXPECT_FALSE(limit->isEnabled());
    EXPECT_FALSE(ostatni->isEnabled());
    EXPECT_TRUE(limit->EditValue().isNull());
    EXPECT_TRUE(ostatni->EditValue().isNull());
    EXPECT_EQ(firemni->DisplayText(), QStringLiteral("Pracovní doba"));
    editor->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // The row is checked for both sides of the change: the other calls are off with their limit
    // and interval NULL, while the company calls stay on and keep their interval.
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_VYUCTOVANI_SABLONY WHERE ID = %1 AND "
                                     "UHRADA_OSTATNICH_HOVORU = 0 AND ID_LIMITU IS NULL AND "
                                     "ID_CAS_INTERVALU_OSTATNICH IS NULL AND UHRADA_FIREMNICH_HOVORU = 1 AND "
                                     "ID_CAS_INTERVALU_FIREMNICH IS NOT NULL")
                          .arg(sablona)),
              1);
}

// A time interval lists its days Monday first and Sunday last; a day opened in its own editor shows
// its name, is changed and saved.
TEST_F(TelRegisterEditorsTest, ATimeIntervalListsItsDaysAsTheWeekGoes)
{
    const int interval =
        DemoInt(QStringLiteral("SELECT ID FROM TEL_CASOVE_INTERVALY WHERE NAZEV = 'Pracovní doba'"));
    // Sunday is stored as day 0 and is added here to the working days 1 to 5. Without it the order
    // could not be told from a plain sort by number.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO TEL_CASOVE_INTERVALY_POLOZKY (ID_CASOVEHO_INTERVALU, DEN_V_TYDNU, CAS_OD, "
                "CAS_DO) VALUES (%1, 0, TIME '08:00:00', TIME '12:00:00')")
                .arg(interval));
    auto* editor =
        qobject_cast<TrpsMDEditForm*>(OpenEditor(QStringLiteral("TTelEditCasoveIntervaly"), emOpen, interval,
                                                 QStringLiteral("TTelGridCasoveIntervaly")));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    forms << editor;
    editor->resize(900, 560);
    QCoreApplication::processEvents();
    const int dayField = editor->qDetail()->FieldByName(QStringLiteral("DEN_V_TYDNU")).FieldNo();
    QList<int> days;
    for (int row = 0; row < editor->qDetail()->RecordCount(); ++row)
        days << editor->qDetail()->ValueAt(row, dayField).AsInt();
    // A sort by the stored number would give 0, 1, 2, 3, 4, 5. The expected order moves Sunday's 0
    // behind Friday's 5.
    EXPECT_EQ(days, (QList<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_TRUE(kis::test::SaveArtifact(*editor, QStringLiteral("TTelEditCasoveIntervaly.png")));

    // Day 5 of the interval, Friday, is opened below in its own editor.
    const int friday = DemoInt(QStringLiteral("SELECT ID FROM TEL_CASOVE_INTERVALY_POLOZKY WHERE "
                                              "ID_CASOVEHO_INTERVALU = %1 AND DEN_V_TYDNU = 5")
                                   .arg(interval));
    auto* item = OpenEditor(QStringLiteral("TTelEditCasovyInterval"), emOpen, friday,
                            QStringLiteral("TTelEditCasoveIntervaly"));
    ASSERT_TRUE(item && !item->CloseForm()) << Errors().toStdString();
    forms << item;
    Activate(item);
    auto* day = Item<QComboBox>(item, "cbDen");
    // For Monday to Saturday the stored number equals Qt's day number, so 5 is Friday in both.
    // Sunday differs: it is stored as 0, while Qt counts it as 7.
    EXPECT_EQ(day->currentText(), QLocale::system().dayName(5));
    day->setFocus();
    // One step down the list goes from Friday to Saturday, which is why the stored value is
    // expected to be 6 in the end.
    QTest::keyClick(day, Qt::Key_Down);
    EXPECT_EQ(day->currentText(), QLocale::system().dayName(6));
    EXPECT_TRUE(kis::test::SaveArtifact(*item, QStringLiteral("TTelEditCasovyInterval.png")));
    item->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(
        DemoInt(
            QStringLiteral("SELECT DEN_V_TYDNU FROM TEL_CASOVE_INTERVALY_POLOZKY WHERE ID = %1").arg(friday)),
        6);
}

// A subject's billing parameters show his templates and exceptions; a template assignment changed in
// its own editor is saved.
TEST_F(TelRegisterEditorsTest, ASubjectsTemplateAssignmentIsChangedInItsEditor)
{
    const int param = DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_PARAM_VYUCT_HOVORU"));
    TrpsGridForm* list = OpenList(QStringLiteral("TTelGridParametryVyuctovaniHovoru"));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    forms << list;
    // The name is read through the procedure and not from a table, as the list shows subjects
    // under this text and the lookup below compares the texts exactly.
    const QString subject =
        DemoValue(QStringLiteral("SELECT SUBJEKT FROM P_TEL_PARAM_VYUCT_HOVORU_READ(%1)").arg(param))
            .AsString();
    // Reads the two columns of the list in the same row order and takes the template at the
    // position of the subject. When the subject is not listed, indexOf gives -1 and value()
    // returns an empty text, so the check fails without reading outside the list. The columns are
    // read anew on each call, which lets WaitFor use it to wait for a refresh.
    const auto currentTemplate = [&] {
        const QStringList subjects = ShownTexts(*list, QStringLiteral("SUBJEKT"));
        return ShownTexts(*list, QStringLiteral("AKTUALNI_SABLONA")).value(subjects.indexOf(subject));
    };
    EXPECT_EQ(currentTemplate(), QStringLiteral("Zaměstnanec"));
    auto* editor =
        qobject_cast<TrpsMDEditForm*>(OpenEditor(QStringLiteral("TTelEditParametryVyuctovaniHovoru"), emOpen,
                                                 param, QStringLiteral("TTelGridParametryVyuctovaniHovoru")));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    forms << editor;
    QCoreApplication::processEvents();
    EXPECT_FALSE(Item<kis::ui::LookupCombo>(editor, "lcSubjekt")->DisplayText().isEmpty());
    // The detail must show the assignments of this subject's parameters alone, so the count in the
    // database is limited by the same ID.
    EXPECT_EQ(
        editor->qDetail()->RecordCount(),
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_SABLONY_SUBJEKTY WHERE ID_PARAM_VYUCT_HOVORU = %1")
                    .arg(param)));
    EXPECT_TRUE(kis::test::SaveArtifact(*editor, QStringLiteral("TTelEditParametryVyuctovaniHovoru.png")));

    const int assignment =
        DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_SABLONY_SUBJEKTY WHERE ID_PARAM_VYUCT_HOVORU = %1")
                    .arg(param));
    // The assignment's own editor opens from the master's page, as the user opens it.
    Activate(editor);
    // The detail has several pages, and the grid is taken from the current one. It gets the focus
    // because the detail action is expected to be enabled for the grid the user is in.
    auto* templates = editor->pcDetail()->currentWidget()->findChild<kis::ui::GridView*>();
    ASSERT_NE(templates, nullptr);
    templates->setFocus();
    QCoreApplication::processEvents();
    // The edit action works on the current row of the detail, so the cursor is moved to the chosen
    // assignment first. The check after the save looks for that same ID.
    ASSERT_TRUE(editor->qDetail()->Locate(QStringLiteral("ID"), assignment));
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor->actEditDetailRecord()->isEnabled());
    editor->actEditDetailRecord()->trigger();
    QCoreApplication::processEvents();
    // The action returns no window, so the editor is looked up among all widgets by its class
    // name. Asking for a visible one leaves out windows of the class that are already closed but
    // not yet deleted.
    TrpsEditForm* item = nullptr;
    for (QWidget* shown : QApplication::allWidgets())
        if (shown->isVisible() &&
            QLatin1String(shown->metaObject()->className()) == "TTelEditSablonakVolajicimu")
            item = qobject_cast<TrpsEditForm*>(shown);
    ASSERT_NE(item, nullptr);
    Activate(item);
    // The beginning "Ved" has to find the template "Vedení", which the query below checks by its
    // full name.
    Choose(item, "lcSablona", QStringLiteral("Ved"));
    kis::test::Retype(Item<QDoubleSpinBox>(item, "seBonus")->findChild<QLineEdit*>(), QStringLiteral("75"));
    EXPECT_TRUE(kis::test::SaveArtifact(*item, QStringLiteral("TTelEditSablonakVolajicimu.png")));
    item->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // The assignment stores the template's ID, so the join turns it back into a name. The same row
    // must carry the new bonus as well.
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_SABLONY_SUBJEKTY S JOIN TEL_VYUCTOVANI_SABLONY T ON "
                               "T.ID = S.ID_SABLONY WHERE S.ID = %1 AND T.NAZEV = 'Vedení' AND S.BONUS = 75")
                    .arg(assignment)),
        1);
    // The list shows the template assigned now.
    EXPECT_TRUE(WaitFor([&] { return currentTemplate() == QStringLiteral("Vedení"); }))
        << currentTemplate().toStdString();
}

// Each billing editor is titled by its caption and its record; a time interval's day by its name and
// times.
TEST_F(TelRegisterEditorsTest, EachBillingEditorIsTitledByItsRecord)
{
    const int interval =
        DemoInt(QStringLiteral("SELECT ID FROM TEL_CASOVE_INTERVALY WHERE NAZEV = 'Pracovní doba'"));
    // Adds the Sunday whose editor is opened after the loop; its times, 08:00 to 16:00, appear in
    // the expected title.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO TEL_CASOVE_INTERVALY_POLOZKY (ID_CASOVEHO_INTERVALU, DEN_V_TYDNU, CAS_OD, "
                "CAS_DO) VALUES (%1, 0, TIME '08:00:00', TIME '16:00:00')")
                .arg(interval));
    const int param = DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_PARAM_VYUCT_HOVORU"));
    // Creates an exception for the subject, so that the case with the exception editor has a
    // record to open. Any telephone will do, and the one with the lowest ID is taken.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO TEL_VYJIMKY_SUBJEKTY (ID_PARAM_VYUCT_HOVORU, ID_TELEFONU, ID_TYPU_UHRADY) "
                "SELECT %1, MIN(ID), 0 FROM GLO_TELEFONY")
                .arg(param));
    // Each case is one editor with the window it is called from, its caption and two queries. The
    // first query finds a record and the second, with that record's ID put in for %1, returns the
    // text the title must show. Another editor is covered by adding a row.
    const struct
    {
        const char* editor;
        const char* caller;
        const char* caption;
        const char* record;    // the record's ID
        const char* shownText; // what names it, %1 its ID
    } cases[] = {
        {"TTelEditSablonyVyuctovani", "TTelGridSablonyVyuctovani", " Šablony vyúčtování hovorného",
         "SELECT ID FROM TEL_VYUCTOVANI_SABLONY WHERE NAZEV = 'Zaměstnanec'",
         "SELECT NAZEV FROM TEL_VYUCTOVANI_SABLONY WHERE ID = %1"},
        {"TTelEditOmezeniOstHovoru", "TTelGridOmezeniOstHovoru", " Limity hovorů",
         "SELECT MIN(ID) FROM TEL_OMEZENI_OST_HOVORU",
         "SELECT POPIS FROM TEL_OMEZENI_OST_HOVORU WHERE ID = %1"},
        {"TTelEditCasoveIntervaly", "TTelGridCasoveIntervaly", " Časové intervaly",
         "SELECT ID FROM TEL_CASOVE_INTERVALY WHERE NAZEV = 'Pracovní doba'",
         "SELECT NAZEV FROM TEL_CASOVE_INTERVALY WHERE ID = %1"},
        {"TTelEditUzemniPredvolby", "TTelGridUzemniPredvolby", " Územní předvolby",
         "SELECT MIN(ID) FROM TEL_UZEMNI_PREDVOLBY", "SELECT OBLAST FROM TEL_UZEMNI_PREDVOLBY WHERE ID = %1"},
        {"TTelEditParametryVyuctovaniHovoru", "TTelGridParametryVyuctovaniHovoru",
         " Šablony vyúčtování k subjektům", "SELECT MIN(ID) FROM TEL_PARAM_VYUCT_HOVORU",
         "SELECT SUBJEKT FROM P_TEL_PARAM_VYUCT_HOVORU_READ(%1)"},
        {"TTelEditSablonakVolajicimu", "TTelEditParametryVyuctovaniHovoru", " Přiřazení šablony k subjektu",
         "SELECT MIN(ID) FROM TEL_SABLONY_SUBJEKTY", "SELECT SABLONA FROM P_TEL_SABLONY_SUBJEKTY_READ(%1)"},
        {"TTelEditVyjimkaKSubjektu", "TTelEditParametryVyuctovaniHovoru", " Vyjímka u subjektu",
         "SELECT MIN(ID) FROM TEL_VYJIMKY_SUBJEKTY",
         "SELECT PREDVOLBA_TELEFON FROM P_TEL_VYJIMKY_SUBJEKTY_READ(%1)"},
        {"TTelEditDatoveVyuctovani", "TTelGridDatoveVyuctovani", " Hovory od operátorů",
         "SELECT MIN(ID) FROM TEL_DATOVE_VYUCTOVANI",
         "SELECT CISLO FROM TEL_DATOVE_VYUCTOVANI WHERE ID = %1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        const int id = DemoInt(QString::fromUtf8(c.record));
        // Without a record the editor would have nothing to be titled by. The trace set above
        // names the editor for which the data are missing.
        ASSERT_GT(id, 0);
        const QString shown = DemoValue(QString::fromUtf8(c.shownText).arg(id)).AsString();
        // An empty text would make the expected title end in empty brackets, and a title without a
        // name could then pass.
        ASSERT_FALSE(shown.isEmpty());
        auto* editor = OpenEditor(QLatin1String(c.editor), emOpen, id, QLatin1String(c.caller));
        ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
        forms << editor;
        QCoreApplication::processEvents();
        // The captions begin with a space and the pattern adds another, so a title starts with
        // two. The interval gives "  Časové intervaly  [Pracovní doba]".
        EXPECT_EQ(editor->windowTitle(),
                  QStringLiteral(" %1  [%2]").arg(QString::fromUtf8(c.caption), shown));
        // Each editor is closed before the next case opens its own, and the events are processed
        // so that the closing takes effect.
        editor->close();
        QCoreApplication::processEvents();
    }
    // Both parts of the condition are needed: other intervals may have a Sunday too, and this
    // interval has its working days.
    const int sunday = DemoInt(QStringLiteral("SELECT ID FROM TEL_CASOVE_INTERVALY_POLOZKY WHERE "
                                              "ID_CASOVEHO_INTERVALU = %1 AND DEN_V_TYDNU = 0")
                                   .arg(interval));
    auto* day = OpenEditor(QStringLiteral("TTelEditCasovyInterval"), emOpen, sunday,
                           QStringLiteral("TTelEditCasoveIntervaly"));
    ASSERT_TRUE(day && !day->CloseForm()) << Errors().toStdString();
    forms << day;
    QCoreApplication::processEvents();
    // The machine's locale is C: English day names, times with seconds.
    EXPECT_EQ(
        day->windowTitle(),
        QStringLiteral("  Časový interval  [%1 08:00:00 - 16:00:00]").arg(QLocale::system().dayName(7)));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A limit, a bonus or a limit's amount beyond what the field takes is refused with the reason when the
// user leaves it, and the stored value stays.
TEST_F(TelRegisterEditorsTest, AnAmountBeyondItsFieldIsRefusedWithTheReason)
{
    // The assignment is chosen by its limit of 300, so the first case starts from a field that
    // really holds a value and can show that it stays.
    const int assignment =
        DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_SABLONY_SUBJEKTY WHERE LIMIT = 300"));
    const int limit = DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_OMEZENI_OST_HOVORU"));
    // Two editors with two fields each. The record is the ID to open, and the query with that ID
    // put in for %1 reads the stored value before and after the attempt.
    const struct
    {
        const char* editor;
        const char* caller;
        int record;
        const char* control;
        const char* stored;
    } cases[] = {
        {"TTelEditSablonakVolajicimu", "TTelEditParametryVyuctovaniHovoru", assignment, "seLimit",
         "SELECT LIMIT FROM TEL_SABLONY_SUBJEKTY WHERE ID = %1"},
        {"TTelEditSablonakVolajicimu", "TTelEditParametryVyuctovaniHovoru", assignment, "seBonus",
         "SELECT BONUS FROM TEL_SABLONY_SUBJEKTY WHERE ID = %1"},
        {"TTelEditOmezeniOstHovoru", "TTelGridOmezeniOstHovoru", limit, "seMaxCena",
         "SELECT MAX_CENA FROM TEL_OMEZENI_OST_HOVORU WHERE ID = %1"},
        {"TTelEditOmezeniOstHovoru", "TTelGridOmezeniOstHovoru", limit, "meMaxPocet",
         "SELECT MAX_POCET_HOVORU FROM TEL_OMEZENI_OST_HOVORU WHERE ID = %1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The value is compared as text, so one check serves the amounts and the whole number of
        // calls alike.
        const QString before = DemoValue(QString::fromUtf8(c.stored).arg(c.record)).AsString();
        auto* editor = OpenEditor(QLatin1String(c.editor), emOpen, c.record, QLatin1String(c.caller));
        ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
        forms << editor;
        Activate(editor);
        // The common base class of the spin boxes is used because the fields differ: the amount is
        // a QDoubleSpinBox and the count of calls a QSpinBox.
        auto* amount = Item<QAbstractSpinBox>(editor, c.control);
        ASSERT_NE(amount, nullptr);
        QLineEdit* edit = amount->findChild<QLineEdit*>();
        QStringList said;
        {
            // The refusal comes when the field is left, so the answers must already be there when
            // Tab is pressed. The texts are copied out before the block ends, because the object
            // goes away with it.
            DialogAnswers answers;
            edit->setFocus();
            // Selecting everything makes the typed number replace the old value; otherwise the
            // digits would be added to it and the message would name another number.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QStringLiteral("1000000000"));
            QTest::keyClick(edit, Qt::Key_Tab);
            QCoreApplication::processEvents();
            said = answers.texts;
        }
        // Exactly one box is expected, and the ASSERT protects the reading of the first text
        // below.
        ASSERT_EQ(said.size(), 1) << Errors().toStdString();
        EXPECT_TRUE(said.first().contains(QStringLiteral("1000000000"))) << said.first().toStdString();
        // The message has to quote the number typed in the words of the program, not pass on a raw
        // "out of bounds" text.
        EXPECT_FALSE(said.first().contains(QStringLiteral("out of bounds"))) << said.first().toStdString();
        // The save is tried in spite of the refusal. The value read afterwards must equal the one
        // from before, so neither the typed number nor a value cut to the limit may get into the
        // database.
        editor->actSaveRecord()->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(DemoValue(QString::fromUtf8(c.stored).arg(c.record)).AsString(), before);
        editor->close();
        QCoreApplication::processEvents();
    }
}

namespace {

// A printer type of the firm's own whose default serial settings give only a speed.
const char SerialPbxType[] = R"(<?xml version="1.0" encoding="utf-8"?>
<pbx name="Tiskový výstup"><parser class="TTelTXTReader"/>
<DefaultConfiguration><SerialPort><BaudRate>19200</BaudRate><StopBits></StopBits></SerialPort></DefaultConfiguration></pbx>)";
// Must match the name of the shipped type letter for letter, as it is both chosen in the combo and
// compared with the names read from the database.
const QString DatabaseType = QStringLiteral("Ústředna s vlastní databází (ODBC)");

// Adds two serial ports to the shared fixture, along with helpers that open a new exchange, fill
// in its fields and count the stored ones.
class TelPbxEditorsTest : public TelRegisterEditorsTest
{
protected:
    void SetUp() override
    {
        TelRegisterEditorsTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString demo = QStringLiteral("Demo.fdb");
        // The order of the two inserts matters. The tests expect ttyS1, stored first, to be the
        // one filled in, and ttyS0 to come one step below it in the list; sorted by name the ports
        // would stand the other way round.
        Execute(demo, QStringLiteral("INSERT INTO TEL_SERIOVE_PORTY (JMENO) VALUES ('ttyS1')"));
        Execute(demo, QStringLiteral("INSERT INTO TEL_SERIOVE_PORTY (JMENO) VALUES ('ttyS0')"));
    }

    // Opens the editor for a new exchange and types its name; nothing is stored until the caller
    // saves. The pointer is null when the editor could not be created, so callers ASSERT on it.
    TrpsEditForm* NewPbx(const QString& name)
    {
        auto* pbx =
            OpenEditor(QStringLiteral("TTelEditUstredny"), emNew, {}, QStringLiteral("TTelGridUstredny"));
        EXPECT_TRUE(pbx && !pbx->CloseForm()) << Errors().toStdString();
        if (!pbx)
            return nullptr;
        forms << pbx;
        Activate(pbx);
        Item<QLineEdit>(pbx, "edNazev")->setFocus();
        Type(Item<QLineEdit>(pbx, "edNazev"), name);
        return pbx;
    }

    // Types at the end of what the field already holds and does not clear it first. One test
    // relies on this: "2" typed into "hovory" makes "hovory2". Retype is used where the old text
    // has to go.
    static void TypeInto(QWidget* form, const char* name, const QString& text)
    {
        auto* edit = Item<QLineEdit>(form, name);
        edit->setFocus();
        Type(edit, text);
    }

    // The condition is pasted into the statement as it is, so callers pass complete SQL with their
    // texts already in quotes.
    int PbxCount(const QString& condition)
    {
        return DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_USTREDNY WHERE %1").arg(condition));
    }
};

// The text of an element of a description ("<BaudRate>1200</BaudRate>"); empty when it has none.
QString ElementText(const QString& description, const char* element)
{
    // Finds the element in the text without parsing the XML, so it must have no attributes and no
    // child elements. <BaudRate>1200</BaudRate> gives "1200"; an element that is missing or empty
    // gives an empty text.
    const QRegularExpression text(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(element)));
    return text.match(description).captured(1).trimmed();
}

} // namespace

// Every exchange type the database ships is chosen for a new exchange in its editor and the exchange
// saved: a type read from the exchange's own database sets the communication itself, disables its
// choice and asks for server, database, user and password; a serial type fills in the serial
// settings its description gives.
TEST_F(TelPbxEditorsTest, EveryShippedTypeSetsUpANewExchangeAsItsDescriptionSays)
{
    const QStringList types =
        DemoValue(
            QStringLiteral("SELECT LIST(NAZEV, '|') FROM (SELECT NAZEV FROM TEL_TYPY_USTREDEN ORDER BY ID)"))
            .AsString()
            .split(u'|');
    // Makes sure that the database branch of the loop is taken at least once.
    ASSERT_TRUE(types.contains(DatabaseType)) << types.join(u'|').toStdString();
    int number = 0;
    for (const QString& type : types) {
        SCOPED_TRACE(type.toStdString());
        const QString description =
            DemoValue(QStringLiteral("SELECT NASTAVENI FROM TEL_TYPY_USTREDEN WHERE NAZEV = '%1'").arg(type))
                .AsString();
        // The description decides which set of fields is expected, not the type's name, so a type
        // added to the database later is tested without a change here.
        const bool database = description.contains(QLatin1String("class=\"TTelDBReader\""));
        // The running number makes the names differ, so the count after the save finds one
        // exchange and each picture gets a file name of its own.
        const QString name = QStringLiteral("Ústředna %1").arg(++number);
        TrpsEditForm* pbx = NewPbx(name);
        ASSERT_NE(pbx, nullptr);
        Choose(pbx, "lcTypUstredny", type);
        ASSERT_EQ(Item<kis::ui::LookupCombo>(pbx, "lcTypUstredny")->DisplayText(), type);
        // The serial settings and the connection exclude each other: for any type one group is
        // enabled and the other is not.
        EXPECT_EQ(pbx->findChild<QGroupBox*>(QStringLiteral("rgTypKomunikace"))->isEnabled(), !database);
        EXPECT_EQ(Item<QComboBox>(pbx, "cbSerialPort")->isEnabled(), !database);
        for (const char* edit : {"edDbName", "edDbUserName", "edDbPassword"})
            EXPECT_EQ(Item<QLineEdit>(pbx, edit)->isEnabled(), database) << edit;
        EXPECT_EQ(Item<QLineEdit>(pbx, "edHostName")->isEnabled(), database);
        if (database) {
            TypeInto(pbx, "edHostName", QStringLiteral("pbx.firma.cz"));
            TypeInto(pbx, "edDbName", QStringLiteral("hovory"));
            TypeInto(pbx, "edDbUserName", QStringLiteral("cteni"));
            TypeInto(pbx, "edDbPassword", QStringLiteral("Tajne-42"));
        }
        EXPECT_TRUE(kis::test::SaveArtifact(*pbx, QStringLiteral("TTelEditUstredny-typ%1.png").arg(number)));
        pbx->actSaveRecord()->trigger();
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        // The communication is stored as 2 for a type read from a database and as 0 for the
        // others. The test does not choose it, so it must come from the type or from the default.
        const QString stored =
            QStringLiteral("NAZEV = '%1' AND TYP_KOMUNIKACE = %2").arg(name).arg(database ? 2 : 0);
        if (database) {
            EXPECT_EQ(PbxCount(stored + QStringLiteral(" AND DB_NAME = 'hovory' AND DB_USER_NAME = 'cteni'")),
                      1);
        } else {
            // The arg() calls belong to the second literal alone, so the name and number already
            // filled in are left untouched. The query needs all five settings from the
            // description: a missing DataBits would leave "DATA_BITS =" with no value. A serial
            // type shipped with fewer settings therefore needs another check.
            EXPECT_EQ(
                PbxCount(stored + QStringLiteral(" AND SERIAL_PORT = 'ttyS1' AND BAUD_RATE = %1 AND "
                                                 "STOP_BITS = '%2' AND DATA_BITS = %3 AND PARITY_BITS = "
                                                 "'%4' AND FLOW_CONTROL = '%5'")
                                      .arg(ElementText(description, "BaudRate"),
                                           ElementText(description, "StopBits"),
                                           ElementText(description, "DataBits"),
                                           ElementText(description, "ParityBits"),
                                           ElementText(description, "FlowControl"))),
                1)
                << description.toStdString();
        }
        pbx->CloseForm();
    }
}

// A serial exchange takes the ports the service found and its type's default settings; the settings
// its type leaves out get the usual ones.
TEST_F(TelPbxEditorsTest, ASerialExchangeTakesItsTypesDefaultSettings)
{
    // The type is added before the editor opens, so that it is there when the combo lists the
    // types.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI) VALUES ('Tiskový výstup', '%1')")
                .arg(QString::fromUtf8(SerialPbxType)));
    TrpsEditForm* pbx = NewPbx(QStringLiteral("Ústředna Brno"));
    ASSERT_NE(pbx, nullptr);
    auto* communication = pbx->findChild<QGroupBox*>(QStringLiteral("rgTypKomunikace"));
    ASSERT_NE(communication, nullptr);
    // The first button is checked in a new exchange before any type is chosen; the stored value
    // for it is 0, as the last check shows.
    EXPECT_TRUE(communication->findChildren<QRadioButton*>().at(0)->isChecked());
    Choose(pbx, "lcTypUstredny", QStringLiteral("Tiskový výstup"));
    // The port does not come from the type, which names none: it is the first of the two stored by
    // SetUp.
    EXPECT_EQ(Item<QComboBox>(pbx, "cbSerialPort")->currentText(), QStringLiteral("ttyS1"));
    EXPECT_EQ(Item<QComboBox>(pbx, "cbBaudRate")->currentText(), QStringLiteral("19200"));
    // The editor shows the parity in Czech, while the database gets its code: "Liché" is stored as
    // 'Odd'. The type does not give it, so this is the value filled in by default.
    EXPECT_EQ(Item<QComboBox>(pbx, "cbParityBits")->currentText(), QStringLiteral("Liché"));
    EXPECT_FALSE(Item<QLineEdit>(pbx, "edHostName")->isEnabled());
    EXPECT_FALSE(Item<QLineEdit>(pbx, "edDbPassword")->isEnabled());
    // The user picks the other port and another speed by keyboard.
    Item<QComboBox>(pbx, "cbSerialPort")->setFocus();
    QTest::keyClick(Item<QComboBox>(pbx, "cbSerialPort"), Qt::Key_Down);
    // The speed can be typed as well as picked, so the text goes to the line edit of the combo and
    // replaces the 19200 taken from the type.
    kis::test::Retype(Item<QComboBox>(pbx, "cbBaudRate")->lineEdit(), QStringLiteral("38400"));
    EXPECT_TRUE(kis::test::SaveArtifact(*pbx, QStringLiteral("TTelEditUstredny.png")));
    pbx->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // Two values are the user's, ttyS0 and 38400. The other four are defaults: the description has
    // an empty StopBits, which counts as left out, and no data bits, parity or flow control.
    EXPECT_EQ(
        PbxCount(QStringLiteral("NAZEV = 'Ústředna Brno' AND TYP_KOMUNIKACE = 0 AND SERIAL_PORT = 'ttyS0' "
                                "AND BAUD_RATE = 38400 AND STOP_BITS = 'One' AND DATA_BITS = 8 AND "
                                "PARITY_BITS = 'Odd' AND FLOW_CONTROL = 'None'")),
        1);
}

// A type read from the PBX's own database sets the communication itself and asks for the connection;
// the password is typed masked, stored, never shown again and kept when the exchange is saved anew.
TEST_F(TelPbxEditorsTest, ADatabaseExchangeKeepsItsPasswordHidden)
{
    TrpsEditForm* pbx = NewPbx(QStringLiteral("Ústředna Ostrava"));
    ASSERT_NE(pbx, nullptr);
    // The full name is typed, so no other type with a similar beginning can be chosen.
    Choose(pbx, "lcTypUstredny", DatabaseType);
    EXPECT_FALSE(pbx->findChild<QGroupBox*>(QStringLiteral("rgTypKomunikace"))->isEnabled());
    EXPECT_FALSE(Item<QComboBox>(pbx, "cbSerialPort")->isEnabled());
    auto* password = Item<QLineEdit>(pbx, "edDbPassword");
    EXPECT_TRUE(password->isEnabled());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Without the connection the exchange is not saved.
    {
        // The editor is saved on purpose with the connection fields empty. One box has to come,
        // naming the server among what is missing, and the count below shows that nothing was
        // stored.
        DialogAnswers answers;
        pbx->actSaveRecord()->trigger();
        EXPECT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts.value(0).contains(QStringLiteral("Server")))
            << answers.texts.join(u'\n').toStdString();
    }
    EXPECT_EQ(PbxCount(QStringLiteral("NAZEV = 'Ústředna Ostrava'")), 0);
    // The same editor goes on after the refusal, so the name and the type chosen earlier must
    // still be in it.
    TypeInto(pbx, "edHostName", QStringLiteral("pbx.firma.cz"));
    TypeInto(pbx, "edDbName", QStringLiteral("hovory"));
    TypeInto(pbx, "edDbUserName", QStringLiteral("cteni"));
    TypeInto(pbx, "edDbPassword", QStringLiteral("Tajne-42"));
    EXPECT_TRUE(kis::test::SaveArtifact(*pbx, QStringLiteral("TTelEditUstredny-databaze.png")));
    pbx->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // The password is checked in the database, because the editor does not show it when the
    // exchange is opened again.
    EXPECT_EQ(PbxCount(QStringLiteral("NAZEV = 'Ústředna Ostrava' AND TYP_KOMUNIKACE = 2 AND HOSTNAME = "
                                      "'pbx.firma.cz' AND DB_NAME = 'hovory' AND DB_USER_NAME = 'cteni' AND "
                                      "DB_PASSWORD = 'Tajne-42'")),
              1);
    const int id = DemoInt(QStringLiteral("SELECT ID FROM TEL_USTREDNY WHERE NAZEV = 'Ústředna Ostrava'"));
    pbx->CloseForm();

    auto* reopened =
        OpenEditor(QStringLiteral("TTelEditUstredny"), emOpen, id, QStringLiteral("TTelGridUstredny"));
    ASSERT_TRUE(reopened && !reopened->CloseForm()) << Errors().toStdString();
    forms << reopened;
    Activate(reopened);
    // The field is empty although the password is stored, as the query above has shown; the user
    // name beside it is shown as usual.
    EXPECT_TRUE(Item<QLineEdit>(reopened, "edDbPassword")->text().isEmpty());
    EXPECT_EQ(Item<QLineEdit>(reopened, "edDbUserName")->text(), QStringLiteral("cteni"));
    // Another database keeps no password it was not given for.
    TypeInto(reopened, "edDbName", QStringLiteral("2"));
    reopened->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(PbxCount(QStringLiteral("ID = %1 AND DB_NAME = 'hovory2' AND DB_PASSWORD IS NULL").arg(id)), 1);
}

// The exchange shows its lines and branches; a line and a branch are changed in their own editors, and
// a new line starts with the undetermined impulses.
TEST_F(TelPbxEditorsTest, ALineAndABranchAreChangedInTheirEditors)
{
    const int praha = DemoInt(QStringLiteral("SELECT ID FROM TEL_USTREDNY WHERE NAZEV = 'Ústředna Praha'"));
    auto* pbx = qobject_cast<TrpsMDEditForm*>(
        OpenEditor(QStringLiteral("TTelEditUstredny"), emOpen, praha, QStringLiteral("TTelGridUstredny")));
    ASSERT_TRUE(pbx && !pbx->CloseForm()) << Errors().toStdString();
    forms << pbx;
    QCoreApplication::processEvents();
    EXPECT_EQ(Item<QLineEdit>(pbx, "edNazev")->text(), QStringLiteral("Ústředna Praha"));
    EXPECT_EQ(Item<QComboBox>(pbx, "cbSerialPort")->currentText(), QStringLiteral("COM1"));
    // The exchange has one line in the demonstration data, and the detail data set has to show
    // just that one.
    EXPECT_EQ(pbx->qDetail()->RecordCount(), 1);
    EXPECT_TRUE(kis::test::SaveArtifact(*pbx, QStringLiteral("TTelEditUstredny-linky.png")));

    const int line = DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_USTREDNY_LINKY"));
    auto* lineEditor =
        OpenEditor(QStringLiteral("TTelEditLinky"), emOpen, line, QStringLiteral("TTelEditUstredny"));
    ASSERT_TRUE(lineEditor && !lineEditor->CloseForm()) << Errors().toStdString();
    forms << lineEditor;
    Activate(lineEditor);
    EXPECT_EQ(Item<kis::ui::LookupCombo>(lineEditor, "lcTelefon")->DisplayText(),
              QStringLiteral("+420222100100"));
    // Retype replaces the old number of the line; text typed after it would give a longer number
    // than the "02" checked below.
    kis::test::Retype(Item<QLineEdit>(lineEditor, "edLinka"), QStringLiteral("02"));
    EXPECT_TRUE(kis::test::SaveArtifact(*lineEditor, QStringLiteral("TTelEditLinky.png")));
    lineEditor->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_USTREDNY_LINKY WHERE ID = %1 AND LINKA = '02'")
                          .arg(line)),
              1);

    auto* newLine =
        OpenEditor(QStringLiteral("TTelEditLinky"), emNew, {}, QStringLiteral("TTelEditUstredny"));
    ASSERT_TRUE(newLine && !newLine->CloseForm()) << Errors().toStdString();
    forms << newLine;
    // Nothing has been chosen yet, so the type of impulses shown here is the default of a new
    // line.
    EXPECT_EQ(Item<kis::ui::LookupCombo>(newLine, "lcTypImpulsu")->DisplayText(), QStringLiteral("neurčený"));
    {
        // The new line was opened just for its defaults. The answers are ready in case cancelling
        // asks whether to drop it.
        DialogAnswers discard;
        newLine->actCancelRecord()->trigger();
    }

    // The branch is found by its number 102, and the changed description is then looked for under
    // the same ID.
    const int branch = DemoInt(QStringLiteral("SELECT ID FROM TEL_USTREDNY_POBOCKY WHERE POBOCKA = '102'"));
    auto* branchEditor =
        OpenEditor(QStringLiteral("TTelEditPobocka"), emOpen, branch, QStringLiteral("TTelEditUstredny"));
    ASSERT_TRUE(branchEditor && !branchEditor->CloseForm()) << Errors().toStdString();
    forms << branchEditor;
    Activate(branchEditor);
    kis::test::Retype(Item<QLineEdit>(branchEditor, "edPopis"), QStringLiteral("Obchod a sklad"));
    EXPECT_TRUE(kis::test::SaveArtifact(*branchEditor, QStringLiteral("TTelEditPobocka.png")));
    branchEditor->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_USTREDNY_POBOCKY WHERE ID = %1 AND POPIS = "
                                     "'Obchod a sklad'")
                          .arg(branch)),
              1);
}

// A payer is chosen among the subjects by keyboard and saved; reopened, he shows his name, and a
// subject whose calls he pays from day to day is added in its own editor and listed with him.
TEST_F(TelRegisterEditorsTest, APayerIsSavedAndPaysForASubjectFromDayToDay)
{
    // The first subject by name is taken, so the test does not depend on a particular one in the
    // demonstration data. The editor has to offer the same text.
    const QString payerName =
        DemoValue(QStringLiteral(
                      "SELECT FIRST 1 SUBJEKT FROM P_GLO_SUBJEKTY_FIREMNI_READ(NULL, NULL) ORDER BY SUBJEKT"))
            .AsString();
    // The caller comes from the subjects that have billing parameters, again the first by name.
    // His name is compared at the end with the row listed under the payer.
    const QString callerName =
        DemoValue(QStringLiteral(
                      "SELECT FIRST 1 SUBJEKT FROM P_TEL_PARAM_VYUCT_HOVORU_READ(NULL) ORDER BY SUBJEKT"))
            .AsString();
    auto* payer =
        OpenEditor(QStringLiteral("TTelEditPlatciOsoby"), emNew, {}, QStringLiteral("TTelGridPlatci"));
    ASSERT_TRUE(payer && !payer->CloseForm()) << Errors().toStdString();
    forms << payer;
    Activate(payer);
    Choose(payer, "cbxSubjekty", payerName);
    payer->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // The payer was saved just now, so he has the highest ID.
    const int id = DemoInt(QStringLiteral("SELECT MAX(ID) FROM TEL_PLATCI"));
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT SUBJEKT FROM P_TEL_PLATCI_READ(%1)").arg(id)).AsString(),
              payerName);
    payer->CloseForm();

    auto* reopened = qobject_cast<TrpsMDEditForm*>(
        OpenEditor(QStringLiteral("TTelEditPlatciOsoby"), emOpen, id, QStringLiteral("TTelGridPlatci")));
    ASSERT_TRUE(reopened && !reopened->CloseForm()) << Errors().toStdString();
    forms << reopened;
    Activate(reopened);
    EXPECT_EQ(Item<kis::ui::LookupCombo>(reopened, "cbxSubjekty")->DisplayText(), payerName);
    // A payer just created pays for nobody yet, so the single row found at the end can only be the
    // one added below.
    EXPECT_EQ(reopened->qDetail()->RecordCount(), 0);

    // The paid subject's editor opens over the payer; the user fills it in and saves.
    auto* grid = reopened->findChild<kis::ui::Grid*>();
    ASSERT_NE(grid, nullptr);
    // As with the templates, the detail action is expected to be enabled once the detail grid has
    // the focus.
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(reopened->actNewDetailRecord()->isEnabled());
    reopened->actNewDetailRecord()->trigger();
    QCoreApplication::processEvents();
    TrpsEditForm* paid = nullptr;
    // The action does not return the editor it opens, so the window is looked up by the name of
    // its class. The ASSERT below stops the test when none has appeared.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->inherits("TTelEditVolajiciKPlatcum"))
            paid = qobject_cast<TrpsEditForm*>(widget);
    ASSERT_NE(paid, nullptr) << Errors().toStdString();
    forms << paid;
    Activate(paid);
    Choose(paid, "glpVolajici", callerName);
    auto* from = Item<kis::ui::DateEdit>(paid, "deDatumOd");
    from->setFocus();
    Type(from, QStringLiteral("01.02.2019"));
    // Commit takes the typed date over as the value before the focus moves on to the other date.
    from->Commit();
    // Another payer pays for the subject from 2020 on: this one pays the year before.
    auto* until = Item<kis::ui::DateEdit>(paid, "deDatumDo");
    until->setFocus();
    Type(until, QStringLiteral("31.12.2019"));
    until->Commit();
    EXPECT_TRUE(kis::test::SaveArtifact(*paid, QStringLiteral("TTelEditVolajiciKPlatcum.png")));
    paid->actSaveRecord()->trigger();
    paid->CloseForm();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // The day is typed before the month, so 01.02.2019 has to be stored as the 1st of February; a
    // swapped reading would give the 2nd of January and a count of 0.
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_PLATCI_OSOBY WHERE ID_PLATCE = %1 AND "
                                     "DATUM_OD = DATE '2019-02-01' AND DATUM_DO = DATE '2019-12-31'")
                          .arg(id)),
              1);
    QCoreApplication::processEvents();
    // The payer's editor is still the one opened before the subject was added, so this also shows
    // that its detail was refreshed after the save. The ASSERT makes sure there is a row whose
    // name can be read.
    ASSERT_EQ(reopened->qDetail()->RecordCount(), 1);
    EXPECT_EQ(reopened->qDetail()->FieldByName(QStringLiteral("SUBJEKT")).AsString(), callerName);
    EXPECT_TRUE(kis::test::SaveArtifact(*reopened, QStringLiteral("TTelEditPlatciOsoby.png")));
}

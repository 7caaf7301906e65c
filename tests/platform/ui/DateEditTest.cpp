#include "ui/DateEdit.h"
#include "ui/DataBinder.h"

#include "data/DataSet.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kis::ui::DateEdit;

namespace {

// A date as Czech users type it, read with 15 March 2026 as today.
TEST(DateEditParse, ReadsDatesAsCzechUsersTypeThem)
{
    const QDate today(2026, 3, 15);
    const struct
    {
        const char* Typed;
        QDate Read;
    } cases[] = {
        {"1.1.2026", QDate(2026, 1, 1)},   {"01.01.2026", QDate(2026, 1, 1)},
        {"1. 1. 2026", QDate(2026, 1, 1)}, {" 31.12.1999 ", QDate(1999, 12, 31)},
        {"1.1.26", QDate(2026, 1, 1)},     {"5.3.65", QDate(1965, 3, 5)},
        {"1.1.", QDate(2026, 1, 1)},       {"24.12", QDate(2026, 12, 24)},
        {"7", QDate(2026, 3, 7)},          {"0101", QDate(2026, 1, 1)},
        {"010126", QDate(2026, 1, 1)},     {"29022024", QDate(2024, 2, 29)},
        {"1/2/2026", QDate(2026, 2, 1)},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> read = DateEdit::ParseTyped(QString::fromUtf8(c.Typed), today);
        ASSERT_TRUE(read.has_value()) << c.Typed;
        EXPECT_EQ(*read, c.Read) << c.Typed;
    }
    // Nothing typed is no date; a text that is no date is refused.
    EXPECT_EQ(DateEdit::ParseTyped(QStringLiteral("  "), today), QDate());
    for (const char* wrong : {"32.1.2026", "1.13.2026", "29.2.2025", "1.1.202", "abc", "1..2026", "123"})
        EXPECT_FALSE(DateEdit::ParseTyped(QString::fromUtf8(wrong), today).has_value()) << wrong;
}

// A window with the date field between two edits, active so that the keys move the focus.
class DateEditTest : public ::testing::Test
{
protected:
    DateEditTest()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control :
             {static_cast<QWidget*>(before), static_cast<QWidget*>(date), static_cast<QWidget*>(after)})
            layout->addWidget(control);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QObject::connect(date, &DateEdit::dateChanged, [this](QDate value) { changes << value; });
    }

    void TypeInto(const QString& text)
    {
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, text);
    }

    QWidget window;
    QLineEdit* before = new QLineEdit;
    DateEdit* date = new DateEdit;
    QLineEdit* after = new QLineEdit;
    QList<QDate> changes;
};

TEST_F(DateEditTest, ATypedDateIsTakenAndTabLeavesTheField)
{
    // Empty is empty: no minimum date, no year 1752.
    EXPECT_TRUE(date->text().isEmpty());
    EXPECT_FALSE(date->date().isValid());

    // A whole date counts while it is typed; leaving writes it in the display format.
    TypeInto(QStringLiteral("1.1.2026"));
    EXPECT_EQ(date->date(), QDate(2026, 1, 1));
    EXPECT_EQ(date->text(), QStringLiteral("1.1.2026"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(date->text(), QStringLiteral("01.01.2026"));

    // A short form is completed on leaving, Shift+Tab goes back.
    TypeInto(QStringLiteral("24.12."));
    QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(date->date(), QDate(QDate::currentDate().year(), 12, 24));

    // Deleting the text empties the date.
    TypeInto(QString());
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_FALSE(date->date().isValid());
    EXPECT_EQ(changes,
              (QList<QDate>{QDate(2026, 1, 1), QDate(QDate::currentDate().year(), 12, 24), QDate()}));
}

TEST_F(DateEditTest, ATextThatIsNoDateReturnsToTheLastDateAndTheFocusLeaves)
{
    date->setDate(QDate(2026, 2, 1));
    TypeInto(QStringLiteral("31.2.2026"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(date->date(), QDate(2026, 2, 1));
    EXPECT_EQ(date->text(), QStringLiteral("01.02.2026"));
}

TEST_F(DateEditTest, TheCalendarOpensAtTodayInCzech)
{
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(date->IsCalendarShown());
    QCalendarWidget* calendar = date->Calendar();
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->locale().language(), QLocale::Czech);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);

    // A day picked is the date; "Prázdné" empties it again.
    calendar->setCurrentPage(2026, 5);
    emit calendar->clicked(QDate(2026, 5, 8));
    EXPECT_FALSE(date->IsCalendarShown());
    EXPECT_EQ(date->date(), QDate(2026, 5, 8));
    EXPECT_EQ(date->text(), QStringLiteral("08.05.2026"));

    QTest::keyClick(date, Qt::Key_F4);
    ASSERT_TRUE(date->IsCalendarShown());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 5, 8));
    auto* empty = calendar->parentWidget()->findChild<QPushButton*>(QStringLiteral("btnEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("Prázdné"));
    empty->click();
    EXPECT_FALSE(date->date().isValid());
    EXPECT_TRUE(date->text().isEmpty());
}

// One date field in memory.
class DateRecord : public kis::data::DataSet
{
protected:
    void InternalOpen() override
    {
        DefineField("DATUM", kis::data::FieldType::Date, 0);
        CheckFieldsDefined();
    }
    bool InternalFetch(int) override
    {
        if (!m_fetched)
            AppendRecord({kis::Variant::Null()});
        m_fetched = true;
        return false;
    }
    void InternalPost(bool) override {}

private:
    bool m_fetched = false;
};

TEST_F(DateEditTest, TheBinderWritesTheTypedDateAndAnEmptyFieldStaysEmpty)
{
    DateRecord record;
    record.Open();
    kis::ui::DataBinder binder;
    binder.AddDataSource({}, &record);
    date->setProperty("dataField", QStringLiteral("DATUM"));
    binder.Bind(&window);
    EXPECT_TRUE(date->text().isEmpty());

    TypeInto(QStringLiteral("5.3.2026"));
    EXPECT_EQ(record.FieldByName("DATUM").Value(), kis::Variant(QDate(2026, 3, 5)));
    // What the user typed stays as typed until he leaves the field.
    EXPECT_EQ(date->text(), QStringLiteral("5.3.2026"));

    // A short form is the field's value once the window asks for pending values (a save).
    TypeInto(QStringLiteral("0601"));
    binder.CommitPending();
    EXPECT_EQ(record.FieldByName("DATUM").Value(), kis::Variant(QDate(QDate::currentDate().year(), 1, 6)));

    TypeInto(QString());
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_TRUE(record.FieldByName("DATUM").IsNull());
    record.Cancel();
    EXPECT_TRUE(date->text().isEmpty());
}

} // namespace

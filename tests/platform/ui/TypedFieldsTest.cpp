// Times, hours and numbers typed into the controls of a window as people write them, on a machine
// whose locale is C: what each text stores, and what is refused without a change of the field.
#include "ui/DataBinder.h"
#include "ui/HoursEdit.h"
#include "ui/NumberSpinBoxes.h"
#include "ui/Texts.h"
#include "ui/TimeEdit.h"

#include "data/DataSet.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using kis::Variant;
using kis::data::FieldType;

namespace {

// One record of a trip and a day's work, in memory.
class WorkDay : public kis::data::DataSet
{
protected:
    void InternalOpen() override
    {
        DefineField("CAS_OD", FieldType::Time, 0);
        DefineField("POCET_HODIN", FieldType::Float, 0); // a fraction of a day
        DefineField("PRACE", FieldType::Float, 0);       // decimal hours
        DefineField("KM", FieldType::Integer, 0);
        DefineField("CASTKA", FieldType::Float, 0);
        DefineField("CAS_DO", FieldType::Time, 0);
        DefineField("DATUM", FieldType::Date, 0);
        CheckFieldsDefined();
    }
    bool InternalFetch(int) override
    {
        if (!m_fetched)
            AppendRecord({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                          Variant::Null(), Variant::Null()});
        m_fetched = true;
        return false;
    }
    void InternalPost(bool) override {}

private:
    bool m_fetched = false;
};

class TypedFieldsTest : public ::testing::Test
{
protected:
    TypedFieldsTest()
    {
        // The program's numbers are Czech whatever the machine's locale.
        kis::ui::Texts::Install();
        hours->setDayFraction(true);
        work->setClock(false);
        work->setMaximum(9999);
        distance->setRange(0, 99999);
        amount->setDecimals(2);
        amount->setRange(0, 999999);
        amount->setGroupSeparatorShown(true); // as every window shows its amounts
        const std::pair<QWidget*, const char*> controls[] = {
            {time, "CAS_OD"}, {hours, "POCET_HODIN"}, {work, "PRACE"}, {distance, "KM"}, {amount, "CASTKA"}};
        auto* layout = new QVBoxLayout(&window);
        for (const auto& [control, field] : controls) {
            control->setProperty("dataField", QLatin1String(field));
            layout->addWidget(control);
        }
        layout->addWidget(after);
        record.Open();
        binder.AddDataSource(QString(), &record);
        binder.Bind(&window);
        QObject::connect(&binder, &kis::ui::DataBinder::ValueRefused,
                         [this](QWidget*, const QString& reason) { refusals << reason; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Types the text over the control's text as a user does and leaves it with Tab.
    void Type(QWidget* control, const QString& text)
    {
        control->setFocus();
        QWidget* keys = QApplication::focusWidget();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Delete);
        QTest::keyClicks(keys, text);
        QTest::keyClick(keys, Qt::Key_Tab);
        // A refusal is told once the focus has arrived.
        QCoreApplication::processEvents();
    }

    Variant Stored(const char* field) const { return record.FieldByName(QLatin1String(field)).Value(); }

    // A click into the middle of the field, where the user sees it: on the control there.
    static void ClickMiddle(QWidget* field)
    {
        const QPoint middle = field->rect().center();
        QWidget* hit = field->childAt(middle);
        QWidget* target = hit ? hit : field;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(field, middle));
    }

    QWidget window;
    kis::ui::TimeEdit* time = new kis::ui::TimeEdit;
    kis::ui::HoursEdit* hours = new kis::ui::HoursEdit;
    kis::ui::HoursEdit* work = new kis::ui::HoursEdit;
    kis::ui::IntegerSpinBox* distance = new kis::ui::IntegerSpinBox;
    kis::ui::DecimalSpinBox* amount = new kis::ui::DecimalSpinBox;
    QLineEdit* after = new QLineEdit;
    WorkDay record;
    kis::ui::DataBinder binder;
    QStringList refusals;
};

// What a text typed into a field stores ("" for no value), or refused: the field keeps what the
// text before it stored, and the reason names the text.
struct TypedCase
{
    const char* Typed;
    const char* Shown; // nullptr: refused
};

} // namespace

TEST_F(TypedFieldsTest, HoursAreReadAsPeopleWriteThemAndWhatDoesNotReadIsRefused)
{
    const TypedCase cases[] = {
        {"6,5", "06:30"},  {"6.5", "06:30"}, {"6:30", "06:30"}, {"630", "06:30"},  {"0630", "06:30"},
        {"7", "07:00"},    {"12", "12:00"},  {"0,25", "00:15"}, {"1230", "12:30"}, {" 8 ", "08:00"},
        {"6:75", nullptr}, {"675", nullptr}, {"abc", nullptr},  {"-2", nullptr},   {"12345", nullptr},
        {"6,5h", nullptr}, {"", ""},
    };
    Type(hours, QStringLiteral("3"));
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        const Variant before = Stored("POCET_HODIN");
        refusals.clear();
        Type(hours, QString::fromUtf8(c.Typed));
        if (!c.Shown) {
            EXPECT_EQ(Stored("POCET_HODIN"), before);
            ASSERT_EQ(refusals.size(), 1);
            EXPECT_TRUE(refusals.first().startsWith(
                QStringLiteral("„%1“ není počet hodin").arg(QString::fromUtf8(c.Typed).trimmed())))
                << refusals.first().toStdString();
            continue;
        }
        EXPECT_EQ(refusals, QStringList());
        EXPECT_EQ(hours->text(), QString::fromUtf8(c.Shown));
        const Variant stored = Stored("POCET_HODIN");
        if (*c.Shown == 0) {
            EXPECT_TRUE(stored.IsEmptyOrNull());
            continue;
        }
        const QTime shown = QTime::fromString(QString::fromUtf8(c.Shown), QStringLiteral("hh:mm"));
        EXPECT_EQ(std::llround(stored.AsDouble() * 1440), shown.hour() * 60 + shown.minute());
    }
    // Decimal hours of a machine's work: a time typed is its decimal hours; more than the most is refused.
    Type(work, QStringLiteral("6:20"));
    EXPECT_EQ(work->text(), QStringLiteral("6,33"));
    EXPECT_NEAR(Stored("PRACE").AsDouble(), 6 + 20 / 60.0, 1e-9);
    Type(work, QStringLiteral("9999,5"));
    EXPECT_NEAR(Stored("PRACE").AsDouble(), 6 + 20 / 60.0, 1e-9);
    EXPECT_EQ(refusals.last(), QStringLiteral("„9999,5“ neleží v rozsahu od 0 do 9999."));
}

TEST_F(TypedFieldsTest, TimesAreReadAsPeopleWriteThemAndTabLeavesTheField)
{
    const TypedCase cases[] = {
        {"07:00", "07:00"}, {"7:00", "07:00"},  {"0700", "07:00"}, {"700", "07:00"},      {"7", "07:00"},
        {"7.30", "07:30"},  {"23:59", "23:59"}, {"0", "00:00"},    {"24:00", nullptr},    {"7:60", nullptr},
        {"0760", nullptr},  {"7,5", nullptr},   {"7:5", nullptr},  {"07000815", nullptr}, {"", ""},
    };
    Type(time, QStringLiteral("6:00"));
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        const Variant before = Stored("CAS_OD");
        refusals.clear();
        Type(time, QString::fromUtf8(c.Typed));
        // Tab left the field whatever was typed.
        EXPECT_EQ(QApplication::focusWidget(), hours);
        if (!c.Shown) {
            EXPECT_EQ(Stored("CAS_OD"), before);
            ASSERT_EQ(refusals.size(), 1);
            EXPECT_EQ(refusals.first(),
                      QStringLiteral("„%1“ není čas. Čas se píše například 7:30, 07:30 nebo 0730.")
                          .arg(QString::fromUtf8(c.Typed)));
            continue;
        }
        EXPECT_EQ(refusals, QStringList());
        EXPECT_EQ(time->text(), QString::fromUtf8(c.Shown));
        const Variant stored = Stored("CAS_OD");
        if (*c.Shown == 0)
            EXPECT_TRUE(stored.IsEmptyOrNull());
        else
            EXPECT_EQ(stored.AsTime(),
                      QTime::fromString(QString::fromUtf8(c.Shown), QStringLiteral("hh:mm")));
    }
}

// Kilometres are whole numbers: a decimal is refused, never read as another number; amounts take a
// decimal comma or point whatever the machine's locale.
TEST_F(TypedFieldsTest, NumbersAreRefusedRatherThanReadAsOthers)
{
    Type(distance, QStringLiteral("1000"));
    ASSERT_EQ(Stored("KM").AsInt(), 1000);
    const struct
    {
        const char* Typed;
        int Stored;
        const char* Refusal;
    } kilometres[] = {
        {"1077,5", 1000, "„1077,5“ není celé číslo."},
        {"1077.5", 1000, "„1077.5“ není celé číslo."},
        {"123456", 1000, "„123456“ neleží v rozsahu od 0 do 99999."},
        {"12a", 1000, "„12a“ není číslo."},
        {"1 077", 1077, nullptr},
    };
    for (const auto& k : kilometres) {
        SCOPED_TRACE(k.Typed);
        refusals.clear();
        Type(distance, QString::fromUtf8(k.Typed));
        EXPECT_EQ(Stored("KM").AsInt(), k.Stored);
        EXPECT_EQ(refusals, k.Refusal ? QStringList{QString::fromUtf8(k.Refusal)} : QStringList());
    }
    EXPECT_EQ(distance->text(), QStringLiteral("1077"));

    for (const char* typed : {"6,5", "6.5"}) {
        Type(amount, QString::fromLatin1(typed));
        EXPECT_EQ(Stored("CASTKA").AsDouble(), 6.5) << typed;
        EXPECT_EQ(amount->text(), QStringLiteral("6,50"));
    }
    for (const char* typed : {"1 077,25", "1 077.25", "1077.25"}) {
        Type(amount, QString::fromLatin1(typed));
        EXPECT_EQ(Stored("CASTKA").AsDouble(), 1077.25) << typed;
    }
    refusals.clear();
    Type(amount, QStringLiteral("6,5,1"));
    EXPECT_EQ(Stored("CASTKA").AsDouble(), 1077.25);
    EXPECT_EQ(refusals, QStringList{QStringLiteral("„6,5,1“ není číslo.")});
}

// A window saving while the user is still in a field takes what he typed, or refuses to save.
TEST_F(TypedFieldsTest, SavingTakesTheTextStillBeingTyped)
{
    time->setFocus();
    QTest::keyClicks(time, QStringLiteral("0815"));
    EXPECT_TRUE(binder.CommitPending());
    EXPECT_EQ(Stored("CAS_OD").AsTime(), QTime(8, 15));
    QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(time, QStringLiteral("25:00"));
    EXPECT_FALSE(binder.CommitPending());
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(Stored("CAS_OD").AsTime(), QTime(8, 15));
    EXPECT_EQ(time->text(), QStringLiteral("08:15"));
}

// A field that shows no value (a blank) takes what is typed after a click into its middle, wherever
// the click put the cursor, as it does after Tab: numbers right-aligned as the windows show them,
// a time and a date of the date-time edits, their parts' separators typed or not.
TEST_F(TypedFieldsTest, AFieldShowingNoValueTakesWhatIsTypedAfterAClickIntoIt)
{
    distance->setMinimum(-1);
    amount->setMinimum(-1);
    for (QAbstractSpinBox* number : std::initializer_list<QAbstractSpinBox*>{distance, amount}) {
        number->setAlignment(Qt::AlignRight);
        number->setSpecialValueText(QStringLiteral(" "));
    }
    auto* end = new QTimeEdit;
    end->setDisplayFormat(QStringLiteral("HH:mm"));
    end->setProperty("dataField", QStringLiteral("CAS_DO"));
    auto* day = new QDateEdit;
    day->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    day->setProperty("dataField", QStringLiteral("DATUM"));
    window.layout()->addWidget(end);
    window.layout()->addWidget(day);
    binder.Bind(&window);
    binder.Refresh();
    QCoreApplication::processEvents();

    const struct
    {
        QAbstractSpinBox* Field;
        const char* Typed;
        const char* Name;
        QVariant Stored;
    } cases[] = {
        {distance, "123", "KM", 123},
        {amount, "12,5", "CASTKA", 12.5},
        {end, "6:45", "CAS_DO", QTime(6, 45)},
        {day, "01.02.2024", "DATUM", QDate(2024, 2, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_TRUE(c.Field->text().trimmed().isEmpty()) << c.Field->text().toStdString();
        ClickMiddle(c.Field);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.Typed));
        ClickMiddle(after);
        EXPECT_EQ(Stored(c.Name).ToQVariant().toString(), c.Stored.toString());
    }
    EXPECT_EQ(refusals, QStringList());
    // Once left, a time of no value shows its blank again.
    ClickMiddle(end);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ClickMiddle(after);
    EXPECT_TRUE(Stored("CAS_DO").IsNull());
    EXPECT_EQ(end->text(), QStringLiteral(" "));

    // A time that always shows one (a report's "from") is typed over whole after a click too.
    auto* from = new QTimeEdit(QTime(0, 0));
    from->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    window.layout()->addWidget(from);
    QCoreApplication::processEvents();
    ClickMiddle(from);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("06:45:30"));
    ClickMiddle(after);
    EXPECT_EQ(from->time().toString(), QStringLiteral("06:45:30"));
}

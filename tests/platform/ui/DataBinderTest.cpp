#include "ui/DataBinder.h"

#include "data/DataError.h"
#include "data/DataSet.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kis::Variant;
using kis::data::DataSetState;
using kis::ui::DataBinder;

namespace {

// One record in memory that can be edited; a refusal to edit can be switched on.
class RecordDataSet : public kis::data::DataSet
{
public:
    bool refuseEdit = false;

protected:
    void InternalOpen() override
    {
        DefineField("ID", kis::data::FieldType::Integer, 0);
        DefineField("NAZEV", kis::data::FieldType::String, 40);
        DefineField("DATUM", kis::data::FieldType::Date, 0);
        CheckFieldsDefined();
    }
    bool InternalFetch(int) override
    {
        if (!m_fetched)
            AppendRecord({7, QStringLiteral("Alfa"), Variant::Null()});
        m_fetched = true;
        return false;
    }
    void InternalPost(bool) override {}
    void DoBeforeEdit() override
    {
        if (refuseEdit)
            throw kis::data::DataError(QStringLiteral("Záznam je zamčen."));
        DataSet::DoBeforeEdit();
    }

private:
    bool m_fetched = false;
};

} // namespace

// A control of some library the binder does not know: its USER property carries the value.
class TValueBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit valueChanged();
    }

signals:
    void valueChanged();

private:
    QVariant m_value;
};

class DataBinderTest : public ::testing::Test
{
protected:
    DataBinderTest()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control : std::initializer_list<QWidget*>{name, date, box, other}) {
            layout->addWidget(control);
        }
        name->setProperty("dataField", QStringLiteral("NAZEV"));
        date->setProperty("dataField", QStringLiteral("DATUM"));
        box->setProperty("dataField", QStringLiteral("ID"));
        other->setProperty("dataField", QStringLiteral("NAZEV"));
        other->setProperty("dataSource", QStringLiteral("dsOther"));
        binder.AddDataSource(QString(), &record);
        binder.AddDataSource(QStringLiteral("dsOther"), &otherRecord);
        binder.Bind(&window);
        binder.OnError = [this](const std::exception& error) { errors << QString::fromUtf8(error.what()); };
        record.Open();
        otherRecord.Open();
        window.show();
    }

    QWidget window;
    QLineEdit* name = new QLineEdit;
    QDateEdit* date = new QDateEdit;
    TValueBox* box = new TValueBox;
    QLineEdit* other = new QLineEdit;
    RecordDataSet record;
    RecordDataSet otherRecord;
    DataBinder binder;
    QStringList errors;
};

TEST_F(DataBinderTest, ControlsShowAndWriteTheirFields)
{
    EXPECT_EQ(name->text(), QStringLiteral("Alfa"));
    EXPECT_EQ(box->value(), QVariant(7LL));
    // A null date shows blank.
    EXPECT_EQ(date->dateTime(), date->minimumDateTime());
    EXPECT_EQ(binder.DataSetOf(other), &otherRecord);

    // Typing puts the record into edit state and writes at once; an empty text is null.
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral(" s.r.o."));
    EXPECT_EQ(record.State(), DataSetState::Edit);
    EXPECT_EQ(record.FieldByName("NAZEV").AsString(), QStringLiteral("Alfa s.r.o."));
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_TRUE(record.FieldByName("NAZEV").Value().IsNull());

    // A control known only by its USER property, converted to the field's type.
    box->setValue(QStringLiteral("42"));
    EXPECT_EQ(record.FieldByName("ID").Value(), Variant(42));

    date->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(record.FieldByName("DATUM").Value(), Variant(QDate(2024, 2, 29)));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_TRUE(record.FieldByName("DATUM").Value().IsNull());

    // The record moved on by the program shows again.
    record.Cancel();
    EXPECT_EQ(name->text(), QStringLiteral("Alfa"));
    EXPECT_EQ(otherRecord.State(), DataSetState::Browse);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DataBinderTest, ARefusedEditLeavesTheFieldAndShowsItAgain)
{
    record.refuseEdit = true;
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("x"));
    EXPECT_EQ(record.State(), DataSetState::Browse);
    EXPECT_EQ(name->text(), QStringLiteral("Alfa"));
    EXPECT_EQ(errors, QStringList{QStringLiteral("Záznam je zamčen.")});

    // Read-only: nothing is written.
    record.refuseEdit = false;
    binder.SetReadOnly(true);
    EXPECT_TRUE(name->isReadOnly());
    box->setValue(99);
    EXPECT_EQ(record.State(), DataSetState::Browse);
    EXPECT_EQ(box->value(), QVariant(7LL));
}

// The first key starts the edit, which shows the record again: the control being typed into keeps
// its text and cursor, so a word typed in the middle stays whole.
TEST_F(DataBinderTest, TypingInTheMiddleOfATextKeepsTheCursorWhereItWas)
{
    name->setFocus();
    name->setCursorPosition(2);
    QTest::keyClicks(name, QStringLiteral("xy"));
    EXPECT_EQ(name->text(), QStringLiteral("Alxyfa"));
    EXPECT_EQ(record.FieldByName("NAZEV").AsString(), QStringLiteral("Alxyfa"));
    EXPECT_EQ(name->cursorPosition(), 4);
}

#include "DataBinderTest.moc"

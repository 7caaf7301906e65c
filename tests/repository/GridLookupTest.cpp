/*
 * Tests a lookup control that shows the text belonging to a key and can open a window to pick or
 * edit a record, then an image control, and finally a grid column edited in place by the lookup.
 * Opening a window passes variables through the OnSetParameters hook, where the fixture records
 * them; when the window closes, its answer is looked up in the key field of the list. The persons
 * come from a data set in memory that reads its rows anew each time it is opened, so a test can
 * add a person behind the control's back.
 */
#include "../appframe/FakeCentre.h"
#include "ModalDriver.h"
#include "RepositoryTestSupport.h"

#include "repository/controls/rps_DBImage.h"
#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_GridLookup.h"
#include "repository/forms/rps_MenuForm.h"

#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_ModalResult.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QMetaProperty>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using kis::Variant;
using kis::test::WhenModal;

// Persons as a list window's procedure would give them: what `rows` holds when it is opened.
class PersonsDataSet : public kis::data::DataSet
{
public:
    // The rows used below have different numbers in ID and IDSubjektu, such as 41 and 7, so a
    // search in the wrong field cannot succeed by chance.
    struct Row
    {
        int ID;
        int IDSubjektu;
        QString Jmeno;
        int IDObdobi;
    };

    // A change made here is not seen by the lookup until the data set is opened and fetched again.
    std::vector<Row> rows;
    // Counts the openings, by which the tests recognise that the list was read again.
    int opened = 0;

protected:
    void InternalOpen() override
    {
        ++opened;
        // Reopening has to start again at the first row, otherwise a reload would bring nothing.
        m_fetched = 0;
        // The fields are defined in the same order as the values given to AppendRecord; the two
        // lists must be changed together.
        DefineField(QStringLiteral("ID"), kis::data::FieldType::Integer, 0);
        DefineField(QStringLiteral("ID_SUBJEKTU"), kis::data::FieldType::Integer, 0);
        DefineField(QStringLiteral("JMENO"), kis::data::FieldType::String, 40);
        DefineField(QStringLiteral("ID_OBDOBI"), kis::data::FieldType::Integer, 0);
    }
    bool InternalFetch(int count) override
    {
        // Appends at most `count` rows and tells whether more are left. With two rows and a count
        // of 1, the first call adds ID 41 and returns true, the second adds ID 43 and returns
        // false.
        for (; count > 0 && m_fetched < rows.size(); --count, ++m_fetched) {
            const Row& row = rows[m_fetched];
            AppendRecord({row.ID, row.IDSubjektu, row.Jmeno, row.IDObdobi});
        }
        return m_fetched < rows.size();
    }

private:
    std::size_t m_fetched = 0;
};

// A window of the framework holding the lookup over the persons.
class TLookupForm : public TrpsMenuForm
{
public:
    using TrpsMenuForm::TrpsMenuForm;
};

class GridLookupTest : public ::testing::Test
{
protected:
    GridLookupTest()
    {
        kis::test::LoadZkouska();
        persons.rows = {{41, 7, QStringLiteral("Novák"), 5}, {43, 9, QStringLiteral("Svoboda"), 6}};
        persons.Open();
        lookup = new TrpsDBGridLookup(form.get());
        lookup->setProperty("dataField", QStringLiteral("ID_OSOBY"));
        lookup->SetListSource(&model);
        lookup->SetListColumns({{QStringLiteral("JMENO"), QStringLiteral("Jméno"), 40, 150}});
        // The hook is called when a window is about to be opened, so what it records is exactly
        // what that window would be given.
        lookup->Properties()->OnSetParameters = [this](TVarList& internal, TVarList&,
                                                       TrpsGridLookupFormType type) {
            // Cleared each time, so that nothing from an earlier opening is taken for a part of
            // this one.
            sent.clear();
            // Names that were not passed are left out of the map instead of being stored as null,
            // so a test can tell "not sent" from "sent empty".
            for (const char* name : {"RETURNVALUES", "CALLCLASSNAME", "EDITMODE", "SEARCHEDFIELDNAME",
                                     "SEARCHEDFIELDVALUE", "PERIODID", "MULTIPLERETURNVALUES"})
                if (internal.Exists(QLatin1String(name)))
                    sent.insert(QLatin1String(name), internal.GetValue(QLatin1String(name)));
            sentType = type;
        };
    }

    kis::test::FakeCentre centre;
    kis::test::MainWindow main;
    std::unique_ptr<TLookupForm> form{CreateComponent<TLookupForm>(nullptr)};
    PersonsDataSet persons;
    kis::data::DataSetModel model{&persons};
    TrpsDBGridLookup* lookup = nullptr;
    QMap<QString, Variant> sent;
    // Empty until a window is asked for, which lets a test prove that none was.
    std::optional<TrpsGridLookupFormType> sentType;
};

TEST_F(GridLookupTest, ThePickListIsAskedForTheFieldsAndItsAnswerIsFoundInTheKeyField)
{
    // The window is asked for ID_SUBJEKTU; its value is looked for in the lookup's key field.
    lookup->SetKeyFieldNames(QStringLiteral("ID_SUBJEKTU"));
    // Left of the colon is the name the window is asked for, right of it the field of the list in
    // which the answer is sought.
    lookup->Properties()->SetReturnValues(QStringLiteral("ID:ID_SUBJEKTU"));
    lookup->Properties()->SetGridClassName(QStringLiteral("TZkoDlgVyber"));
    lookup->SetEditValue(7);
    EXPECT_EQ(lookup->DisplayText(), QStringLiteral("Novák"));

    // The dialog returns ID 42: a person the window has just added, read with the list anew.
    persons.rows.push_back({44, 42, QStringLiteral("Dvořák"), 5});
    WhenModal([](QWidget* shown) { shown->findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    // The click returns after the dialog has closed, so its answer has to be arranged beforehand.
    lookup->Button(lookup->Properties()->GridButtonIndex())->click();
    ASSERT_TRUE(sentType.has_value());
    EXPECT_EQ(*sentType, ftGrid);
    EXPECT_EQ(sent.value(QStringLiteral("RETURNVALUES")),
              Variant(std::vector<Variant>{QStringLiteral("ID")}));
    EXPECT_EQ(sent.value(QStringLiteral("SEARCHEDFIELDNAME")), Variant(QStringLiteral("ID")));
    // The name sent is the window's ID, but the value is the lookup's present key, 7, which comes
    // from ID_SUBJEKTU.
    EXPECT_EQ(sent.value(QStringLiteral("SEARCHEDFIELDVALUE")), Variant(7));
    EXPECT_EQ(sent.value(QStringLiteral("MULTIPLERETURNVALUES")), Variant(false));
    EXPECT_FALSE(sent.contains(QStringLiteral("EDITMODE")));
    // The fixture opened the data set once; the second opening is the reload that brings the row
    // with 42.
    EXPECT_EQ(persons.opened, 2);
    EXPECT_EQ(lookup->EditValue().toInt(), 42);
    EXPECT_EQ(lookup->DisplayText(), QStringLiteral("Dvořák"));
    EXPECT_TRUE(lookup->isEnabled());

    // The editor opens for a new record in the list mode, named by the lookup's class.
    lookup->Properties()->SetEditClassName(QStringLiteral("TZkoDlgVyber"));
    // Naming an editor class adds a third button. Clearing the name further down takes it away
    // again, and its index becomes -1.
    EXPECT_EQ(lookup->ButtonCount(), 3);
    lookup->resize(260, lookup->sizeHint().height());
    EXPECT_TRUE(kis::test::SaveArtifact(*lookup, QStringLiteral("rps-grid-lookup.png")));
    WhenModal([](QWidget* shown) { shown->findChild<QPushButton*>(QStringLiteral("Button2"))->click(); });
    // Ctrl+Insert in the combo box opens the editor without a click on its button.
    QTest::keyClick(lookup->Combo(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(*sentType, ftEdit);
    EXPECT_EQ(sent.value(QStringLiteral("EDITMODE")), Variant(3));
    EXPECT_EQ(sent.value(QStringLiteral("CALLCLASSNAME")), Variant(QStringLiteral("TrpsDBGridLookup")));
    EXPECT_EQ(lookup->EditValue().toInt(), 42); // cancelled: nothing changes
    lookup->Properties()->SetEditClassName({});
    EXPECT_EQ(lookup->ButtonCount(), 2);
    EXPECT_EQ(lookup->Properties()->EditButtonIndex(), -1);
    EXPECT_TRUE(centre.AppExceptions.isEmpty()) << centre.AppExceptions.join(u'\n').toStdString();
}

// A list read only after the lookup was set up (as an editor reads its lists when its window is
// built) shows the text of the chosen key, not the key.
TEST_F(GridLookupTest, AListReadLaterShowsTheTextOfTheKey)
{
    PersonsDataSet later;
    kis::data::DataSetModel laterModel(&later);
    // Declared after its data set and model, so it is destroyed before them.
    TrpsDBGridLookup late(form.get());
    late.SetListSource(&laterModel);
    late.SetKeyFieldNames(QStringLiteral("ID"));
    late.SetListFieldName(QStringLiteral("JMENO"));
    late.SetListColumns({{QStringLiteral("JMENO"), QStringLiteral("Jméno"), 40, 150}});
    // The list is still closed here, so the key has no text to show yet. Opening it below must be
    // enough to turn 43 into "Svoboda", without the value being set again.
    late.SetEditValue(43);
    later.rows = persons.rows;
    later.Open();
    EXPECT_EQ(late.DisplayText(), QStringLiteral("Svoboda"));
}

TEST_F(GridLookupTest, ReturnedValuesAreMatchedToTheKeyField)
{
    struct Case
    {
        QString returnValues;
        QString returnedName;
        Variant returned;
        int expected;
    };
    // In the first three cases 43 is accepted: through a mapped name, through the first of two
    // requested names with blanks around it, and as the first of several returned values. In the
    // others the key stays 41: 999 is not in the list, JINE is not mapped to the key, and with no
    // requested fields there is nothing to take.
    for (const Case& c : {Case{QStringLiteral("ID_SUBJEKTU:ID"), QStringLiteral("ID_SUBJEKTU"), 43, 43},
                          Case{QStringLiteral(" ID; PRACOVNIK"), QStringLiteral("ID"), 43, 43},
                          Case{QStringLiteral("ID"), QStringLiteral("ID"), std::vector<Variant>{43, 41}, 43},
                          Case{QStringLiteral("ID"), QStringLiteral("ID"), 999, 41},
                          Case{QStringLiteral("JINE"), QStringLiteral("JINE"), 43, 41},
                          Case{QString(), QStringLiteral("ID"), 43, 41}}) {
        // Each case starts from 41, so an answer that was ignored can be told from an accepted 43.
        lookup->SetEditValue(41);
        lookup->Properties()->SetReturnValues(c.returnValues);
        TVarList parameters;
        TVarList internal;
        parameters.PutValue(c.returnedName, c.returned);
        lookup->OnCloseModal(mrOk, parameters, internal);
        EXPECT_EQ(lookup->EditValue().toInt(), c.expected) << c.returnValues.toStdString();
        lookup->OnCloseModal(mrCancel, parameters, internal);
        EXPECT_EQ(lookup->EditValue().toInt(), c.expected);
    }
    // Just the part left of the colon is requested; blanks are trimmed and the empty entries after
    // the last semicolons are dropped.
    EXPECT_EQ(GridLookupRequestedFields(QStringLiteral("ID_SUBJEKTU:ID; PRACOVNIK;;")),
              (QStringList{"ID_SUBJEKTU", "PRACOVNIK"}));
}

TEST_F(GridLookupTest, AListOfAPeriodOpensNothingUntilItHasOne)
{
    lookup->Properties()->SetGridClassName(QStringLiteral("TZkoDlgVyber"));
    lookup->Properties()->SetAllowPeriods(true);
    // With periods allowed but none set, neither the drop-down list nor the window may open.
    lookup->ShowPopup();
    EXPECT_FALSE(lookup->ListView()->isVisible());
    lookup->Button(lookup->Properties()->GridButtonIndex())->click();
    EXPECT_FALSE(sentType.has_value());

    lookup->Properties()->SetPeriod(5);
    // Of the two persons only Novák has 5 in ID_OBDOBI, so the list shrinks to one row.
    EXPECT_EQ(persons.RecordCount(), 1);
    EXPECT_EQ(lookup->ListRowCount(), 1);
    WhenModal([](QWidget* shown) { shown->findChild<QPushButton*>(QStringLiteral("Button2"))->click(); });
    lookup->Button(lookup->Properties()->GridButtonIndex())->click();
    EXPECT_EQ(sent.value(QStringLiteral("PERIODID")), Variant(5));

    // Whatever is written, the reload key stays F5.
    lookup->Properties()->SetRefreshKey(QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(lookup->Properties()->RefreshKey(), QKeySequence(Qt::Key_F5));
    // The count is compared with its value just before the key press, since the earlier steps may
    // have opened the list too.
    const int opened = persons.opened;
    QTest::keyClick(lookup->Combo(), Qt::Key_F5);
    EXPECT_EQ(persons.opened, opened + 1);
}

TEST(GridLookupButtons, AWindowOfAModuleTheUserLacksCannotBeOpened)
{
    kis::test::Centre env;
    TrpsGridLookup lookup;
    lookup.Properties()->SetGridClassName(QStringLiteral("TNeznamaTrida"));
    ASSERT_NE(lookup.Button(lookup.Properties()->GridButtonIndex()), nullptr);
    EXPECT_FALSE(lookup.Button(lookup.Properties()->GridButtonIndex())->isEnabled());
    env.centre->SetTestModul(true); // a module run on its own has every window
    // The switch belongs to the centre and not to the lookup, so the lookup is told to judge its
    // buttons again.
    lookup.Properties()->Changed();
    EXPECT_TRUE(lookup.Button(lookup.Properties()->GridButtonIndex())->isEnabled());
    // Read-only disables the button even though a module on its own may open every window.
    lookup.SetReadOnly(true);
    EXPECT_FALSE(lookup.Button(lookup.Properties()->GridButtonIndex())->isEnabled());
}

TEST(DBImage, APictureIsShownWhateverFormatTheFormNamed)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The rest of the test needs real JPEG data, so it stops here if Qt cannot write the format.
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));

    TrpsDBImage image;
    // The named format contradicts the JPEG data on purpose.
    image.SetGraphicFormat("BMP");
    // The user property is the one Qt's data binding reads and writes by default, so it must be
    // the picture.
    EXPECT_STREQ(image.metaObject()->userProperty().name(), "Picture");
    image.resize(80, 60);
    image.setProperty("Picture", jpeg);
    // The image keeps its own size of 40 by 30, although the control was resized to 80 by 60.
    EXPECT_EQ(image.Image().size(), QSize(40, 30));

    // The plain control keeps to the format it was given and so shows nothing for the same bytes.
    kis::ui::DbImage plain;
    plain.SetGraphicFormat("BMP");
    plain.SetPicture(jpeg);
    EXPECT_TRUE(plain.Image().isNull());
    // Bytes that are no picture also remove the one shown before.
    image.SetPicture(QByteArray("no picture"));
    EXPECT_TRUE(image.Image().isNull());
}

// Trips booked to persons (ID_OSOBY), edited in a grid.
class TripsDataSet : public kis::data::DataSet
{
protected:
    void InternalOpen() override
    {
        DefineField(QStringLiteral("ID"), kis::data::FieldType::Integer, 0);
        DefineField(QStringLiteral("ID_OSOBY"), kis::data::FieldType::Integer, 0);
    }
    // The requested count is ignored: both trips are added at once and false says that there are
    // no more. The second has no person, which gives the grid an empty cell to edit.
    bool InternalFetch(int) override
    {
        AppendRecord({1, 41});
        AppendRecord({2, Variant::Null()});
        return false;
    }
    void InternalPost(bool) override {}
};

TEST_F(GridLookupTest, AGridColumnIsEditedInPlaceByALookupWithTheColumnsSettings)
{
    auto editor = std::make_shared<TrpsGridLookupColumnEditor>();
    // This lookup carries the column's settings. The one that appears in a cell is fetched
    // separately below, and the test checks that the settings reached it.
    TrpsGridLookup& settings = editor->Lookup();
    settings.SetListSource(&model);
    settings.SetKeyFieldNames(QStringLiteral("ID"));
    settings.SetListColumns({{QStringLiteral("JMENO"), QStringLiteral("Jméno"), 40, 150}});
    settings.Properties()->SetGridClassName(QStringLiteral("TZkoDlgVyber"));
    TripsDataSet trips;
    trips.Open();
    kis::data::DataSetModel tripsModel(&trips);
    kis::ui::Grid grid;
    kis::ui::GridColumn person(QStringLiteral("ID_OSOBY"), QStringLiteral("Osoba"), 150);
    person.Editor = editor;
    grid.SetColumns({{QStringLiteral("ID"), QStringLiteral("ID"), 40}, person});
    grid.SetSourceModel(&tripsModel);
    grid.show();
    // The cell holds the key 41 but shows the text that the column's editor finds for it. A null
    // key shows nothing.
    EXPECT_EQ(grid.View()->model()->index(0, 1).data().toString(), QStringLiteral("Novák"));
    EXPECT_TRUE(grid.View()->model()->index(1, 1).data().toString().isEmpty());
    EXPECT_FALSE(grid.EditCell(0, 0)); // a column without an editor stays read-only

    ASSERT_TRUE(grid.EditCell(1, 1));
    // The editor in the cell is the view's index widget for the current cell.
    auto* inPlace = qobject_cast<TrpsGridLookup*>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(inPlace->Properties()->GridClassName(), QStringLiteral("TZkoDlgVyber"));
    EXPECT_GE(inPlace->Properties()->GridButtonIndex(), 1);
    EXPECT_EQ(inPlace->ListRowCount(), 2);
    inPlace->SetEditValue(43);
    // The new key reaches the cell as soon as it is set, without leaving the editor.
    EXPECT_EQ(grid.CellValue(1, 1).toInt(), 43);
    EXPECT_EQ(grid.View()->model()->index(1, 1).data().toString(), QStringLiteral("Svoboda"));
    // The trip is being edited but not yet posted.
    EXPECT_EQ(trips.State(), kis::data::DataSetState::Edit);
}

} // namespace

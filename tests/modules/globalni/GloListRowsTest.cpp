// After a save in the real editor, the register list that opened it reads the saved record alone,
// through its own read: the row shows what a whole read would show, a record the list's filter no
// longer takes leaves it, a new one joins it, and no other row is read again. As NOVAK of the role
// USERS (the fixture's user), who types and saves with the keys.
#include "GloWindowsFixture.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kis::Variant;
using kis::test::Item;
using kis::test::Retype;
using kis::test::WaitFor;

// What a list reads while it is watched: whole reads (opened or read anew) and rows that came in.
class ReadsOfList
{
public:
    explicit ReadsOfList(kis::data::DataSet& dataSet)
    {
        QObject::connect(&dataSet, &kis::data::DataSet::ModelReset, &m_context, [this] { ++whole; });
        QObject::connect(&dataSet, &kis::data::DataSet::RowsAboutToBeInserted, &m_context,
                         [this](int first, int last) { rows += last - first + 1; });
    }

    int whole = 0;
    int rows = 0;

private:
    QObject m_context;
};

class GloListRowsTest : public kis::test::GloWindowsFixture
{
protected:
    int DemoInt(const char* sql) { return DemoValue(QString::fromUtf8(sql)).AsInt(); }

    static int RowOf(const TrpsGridForm& list, int id)
    {
        const kis::data::DataSet& rows = *list.GetCurrentDataSet();
        const int key = rows.FieldByName(QStringLiteral("ID")).FieldNo();
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (rows.ValueAt(row, key).AsInt() == id)
                return row;
        return -1;
    }

    static Variant ValueOf(const TrpsGridForm& list, int id, const QString& field)
    {
        const int row = RowOf(list, id);
        const kis::data::DataSet& rows = *list.GetCurrentDataSet();
        return row < 0 ? Variant() : rows.ValueAt(row, rows.FieldByName(field).FieldNo());
    }

    static std::vector<Variant> RecordOf(const TrpsGridForm& list, int id)
    {
        const int row = RowOf(list, id);
        const kis::data::DataSet& rows = *list.GetCurrentDataSet();
        std::vector<Variant> values;
        for (int field = 0; row >= 0 && field < rows.FieldCount(); ++field)
            values.push_back(rows.ValueAt(row, field));
        return values;
    }

    // The list as its menu item opens it, every row fetched.
    TrpsGridForm* ListOf(const char* className)
    {
        TrpsGridForm* list = OpenList(QLatin1String(className));
        EXPECT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        if (list && !list->CloseForm())
            list->FetchAllRows();
        return list && !list->CloseForm() ? list : nullptr;
    }

    // The editor as the list opens it, in front.
    TrpsEditForm* EditorOf(const char* className, int mode, const Variant& record = {})
    {
        TrpsEditForm* editor = OpenEditor(QLatin1String(className), mode, record);
        EXPECT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
        if (!editor || editor->CloseForm())
            return nullptr;
        Activate(editor);
        return editor;
    }

    // The road of a save: the list with every row fetched, its reads watched from then on, and the
    // editor opened from it in front, of the record of the ID or of a new one without it.
    struct Road
    {
        std::unique_ptr<TrpsGridForm> list;
        std::unique_ptr<ReadsOfList> reads;
        std::unique_ptr<TrpsEditForm> editor;
        int count = 0;
    };
    Road Open(const char* list, const char* editor, int id = 0)
    {
        Road road;
        road.list.reset(ListOf(list));
        if (!road.list)
            return road;
        EXPECT_TRUE(id <= 0 || RowOf(*road.list, id) >= 0) << id;
        road.count = road.list->GetCurrentDataSet()->RecordCount();
        road.reads = std::make_unique<ReadsOfList>(*road.list->GetCurrentDataSet());
        road.editor.reset(id > 0 ? EditorOf(editor, emOpen, Variant(id)) : EditorOf(editor, emNew));
        return road;
    }

    // The list read no whole list again and took in `rows` rows, holding `count` rows now.
    void ExpectReadAlone(const Road& road, int rows, int count)
    {
        EXPECT_EQ(road.reads->whole, 0);
        EXPECT_EQ(road.reads->rows, rows);
        EXPECT_EQ(road.list->GetCurrentDataSet()->RecordCount(), count);
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    }

    static void Save(TrpsEditForm& editor, QWidget* from)
    {
        from->setFocus();
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(editor.GetDataChanged());
    }
};

// A text retyped in the editor of each kind of register list: lists over their procedures and
// lists over the in-memory copy of a code list.
TEST_F(GloListRowsTest, ASavedRecordIsReadAloneAndShownAsTheWholeListWouldShowIt)
{
    struct Case
    {
        const char* list;
        const char* editor;
        const char* record;
        const char* control;
        const char* field;
        const char* typed;
    };
    const Case cases[] = {
        {"TGloGridFirmy", "TGloEditFirmy", "SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Zelená louka'", "edNazev",
         "NAZEV", "Zelená stráň"},
        {"TGloGridOsoby", "TGloEditOsoby", "SELECT ID FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Kučerová'",
         "edPrijmeni", "PRIJMENI", "Kučerová Nová"},
        {"TGloGridUtvary", "TGloEditUtvary", "SELECT ID FROM GLO_UTVARY WHERE KOD = 'DOP'", "edNazev",
         "NAZEV", "Doprava a logistika"},
        {"TGloGridSkupinyUtvaru", "TGloEditSkupinyUtvaru",
         "SELECT ID FROM GLO_SKUPINY_UTVARU WHERE KOD = 'REZ'", "edNazev", "NAZEV", "Režie"},
        {"TGloGridMerneJednotky", "TGloEditMerneJednotky",
         "SELECT ID FROM GLO_MERNE_JEDNOTKY WHERE KOD = 'm2'", "edNazev", "NAZEV", "čtverečný metr"},
        {"TGloGridTituly", "TGloEditTituly", "SELECT ID FROM GLO_TITULY WHERE TITUL = 'MVDr.'", "edTitul",
         "TITUL", "MVDr. vet."},
        {"TGloGridObce", "TGloEditObce", "SELECT ID FROM GLO_OBCE WHERE OBEC = 'Kolín'", "edObec", "OBEC",
         "Kolín II"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const int id = DemoInt(c.record);
        const Road road = Open(c.list, c.editor, id);
        ASSERT_NE(road.editor, nullptr);
        const TrpsGridForm* list = road.list.get();
        const QString field = QLatin1String(c.field);
        const QString typed = QString::fromUtf8(c.typed);
        auto* edit = Item<QLineEdit>(road.editor.get(), c.control);
        ASSERT_NE(edit, nullptr);
        Retype(edit, typed);
        Save(*road.editor, edit);
        EXPECT_TRUE(WaitFor([&] { return ValueOf(*list, id, field).AsString() == typed; }))
            << ValueOf(*list, id, field).AsString().toStdString() << Errors().toStdString();
        ExpectReadAlone(road, 0, road.count);

        // The row as the whole list shows it when read again.
        const std::vector<Variant> shown = RecordOf(*list, id);
        road.list->RefreshData();
        road.list->FetchAllRows();
        const std::vector<Variant> read = RecordOf(*list, id);
        ASSERT_EQ(shown.size(), read.size());
        for (std::size_t f = 0; f < shown.size(); ++f)
            EXPECT_TRUE(shown[f] == read[f])
                << list->GetCurrentDataSet()->Fields(static_cast<int>(f)).FieldName().toStdString() << ": "
                << shown[f].AsString().toStdString() << " / " << read[f].AsString().toStdString();
    }
}

// The lists show only active firms and persons: the one made inactive in its editor leaves the
// list, the rest of it unread.
TEST_F(GloListRowsTest, ARecordOutOfTheListsFilterLeavesIt)
{
    struct Case
    {
        const char* list;
        const char* editor;
        const char* record;
        const char* checkBox;
    };
    const Case cases[] = {
        {"TGloGridFirmy", "TGloEditFirmy", "SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Stavby Morava'",
         "chAktivni"},
        {"TGloGridOsoby", "TGloEditOsoby", "SELECT ID FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Veselý'",
         "chNezobrazovat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const int id = DemoInt(c.record);
        const Road road = Open(c.list, c.editor, id);
        ASSERT_NE(road.editor, nullptr);
        auto* box = Item<QWidget>(road.editor.get(), c.checkBox);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        Press(Qt::Key_Space);
        Save(*road.editor, box);
        EXPECT_TRUE(WaitFor([&] { return RowOf(*road.list, id) < 0; })) << Errors().toStdString();
        ExpectReadAlone(road, 0, road.count - 1);
    }
}

// A new record joins the list without the list being read again.
TEST_F(GloListRowsTest, ANewRecordJoinsTheList)
{
    struct Case
    {
        const char* list;
        const char* editor;
        std::vector<std::pair<const char*, const char*>> typed; // control, text
        const char* record;
        const char* field;
    };
    const Case cases[] = {
        {"TGloGridSkupinyUtvaru",
         "TGloEditSkupinyUtvaru",
         {{"edKod", "SKL"}, {"edNazev", "Skladové útvary"}},
         "SELECT ID FROM GLO_SKUPINY_UTVARU WHERE KOD = 'SKL'",
         "NAZEV"},
        {"TGloGridTelefony",
         "TGloEditTelefony",
         {{"edTelefon", "545212009"}},
         "SELECT F.ID FROM GLO_TELEFONY_FIREMNI F JOIN GLO_TELEFONY T ON T.ID = F.ID_TELEFONU "
         "WHERE T.TELEFON = '545212009'",
         "TELEFON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const Road road = Open(c.list, c.editor);
        ASSERT_NE(road.editor, nullptr);
        QLineEdit* edit = nullptr;
        for (const auto& [control, text] : c.typed) {
            edit = Item<QLineEdit>(road.editor.get(), control);
            ASSERT_NE(edit, nullptr);
            Retype(edit, QString::fromUtf8(text));
        }
        Save(*road.editor, edit);
        const int id = DemoInt(c.record);
        ASSERT_GT(id, 0) << Errors().toStdString();
        EXPECT_TRUE(WaitFor([&] { return RowOf(*road.list, id) >= 0; })) << Errors().toStdString();
        EXPECT_EQ(ValueOf(*road.list, id, QLatin1String(c.field)).AsString(),
                  QString::fromUtf8(c.typed.back().second));
        ExpectReadAlone(road, 1, road.count + 1);
    }
}

} // namespace

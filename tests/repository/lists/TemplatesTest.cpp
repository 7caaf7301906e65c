/*
 * Exercises the dialogs that keep named templates, views and filters in USER_SETTINGS, from saving
 * through sharing between two users to applying the stored content to a grid again. The fixture
 * links a small model, a grid and a filter control, and Open() hands the latter two to the dialog
 * by parameters. EditWith() triggers an action and answers the edit dialog that opens inside it,
 * after which Rows() shows what was really stored for each user. ConnectAs() changes the user by
 * replacing the centre's settings database, so a test deletes its dialog before switching.
 */
#include "../RepositoryTestSupport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_SettingsStore.h"
#include "repository/lists/rps_FilterControl.h"
#include "repository/lists/rps_ObjectReference.h"
#include "repository/lists/rps_Templates.h"
#include "repository/lists/rps_TemplatesEdit.h"

#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_ModalResult.h"

#include "ui/Grid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;
using kis::test::WhenModal;
using kis::ui::FilterCondition;
using kis::ui::FilterCriteria;
using kis::ui::FilterOperator;

namespace {

// Domain is "Forms." followed by the form class, and both must change together. The full name of
// an item adds the kind and the item's own name, as in "Forms.TZkoGridMesta.Views.Jen Brno".
const QString FormClass = QStringLiteral("TZkoGridMesta");
const QString Domain = QStringLiteral("Forms.TZkoGridMesta");

// Builds a filter with a single equality on NAZEV. The tests use it both as input and as the
// expected value, comparing either the criteria themselves or the bytes from Write().
FilterCriteria CityFilter(const QString& city)
{
    FilterCriteria criteria;
    criteria.SetFieldConditions(QStringLiteral("NAZEV"),
                                {FilterCondition{QStringLiteral("NAZEV"), FilterOperator::Equal, {city}}});
    return criteria;
}

// A list window's grid over a few towns, its filter control, and the settings database of the
// centre, whose user the test switches between NOVAK and SVOBODA.
class TemplatesTest : public ::testing::Test
{
protected:
    TemplatesTest()
    {
        // SVOBODA needs the role before ConnectAs() logs him in with it.
        kis::test::GrantRoles(env.db, QStringLiteral("SVOBODA"), {QStringLiteral("USERS")});
        // The header labels repeat the field names used by the grid columns and the filter. The
        // three towns are distinct, so filtering by one of them leaves exactly one record.
        model.setHorizontalHeaderLabels({QStringLiteral("NAZEV"), QStringLiteral("OBYVATEL")});
        for (const auto& [town, people] : {std::pair{"Brno", 380000}, {"Jihlava", 51000}, {"Zlín", 74000}})
            model.appendRow(
                {new QStandardItem(QString::fromUtf8(town)), new QStandardItem(QString::number(people))});
        grid.SetColumns({kis::ui::GridColumn(QStringLiteral("NAZEV"), QStringLiteral("Název")),
                         kis::ui::GridColumn(QStringLiteral("OBYVATEL"), QStringLiteral("Obyvatel"))});
        grid.SetSourceModel(&model);
        filterControl.SetLinkedView(&grid);
        // The writer is registered through a free function and not on the grid or the dialog, so
        // it would outlast this fixture. It saves whichever grid it is handed, with the filter if
        // asked.
        SetTemplateLayoutWriter(
            [](kis::ui::Grid& view, bool withFilter) { return view.SaveView(withFilter); });
    }
    // An empty function removes the writer again, so that nothing set by this test is left for the
    // next one.
    ~TemplatesTest() override { SetTemplateLayoutWriter({}); }

    void ConnectAs(const QString& user)
    {
        // A complete new connection is built and opened before it replaces the current one, as the
        // user name is a connection parameter.
        auto settings = std::make_unique<TacDatabase>();
        settings->setObjectName(QStringLiteral("dbSettings"));
        settings->SetDatabaseName(env.db.Path());
        settings->SetParams({QStringLiteral("user_name=") + user, QStringLiteral("lc_ctype=WIN1250"),
                             QStringLiteral("sql_role_name=USERS")});
        settings->Open();
        // The centre takes ownership of the new database here. Dialogs opened from now on work as
        // the new user.
        env.centre->SetSettingsDatabase(std::move(settings));
    }

    // The dialog of a kind as the list window opens it, shown and settled.
    TrpsTemplates* Open(TTypeFormTemplate kind, const QString& formClass = FormClass)
    {
        // The creator is shared by the calls within a test, so class name and parameters are
        // written again for each dialog.
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TrpsTemplates"), false));
        TVarList& parameters = creator.InternalParameters();
        parameters.PutValue(QLatin1String(csTemplateKind), static_cast<int>(kind));
        parameters.PutValue(QLatin1String(csTemplateLastItem), QString());
        parameters.PutValue(QLatin1String(csTemplateFormClass), formClass);
        parameters.PutValue(QLatin1String(csTemplateCaption), QStringLiteral("Města"));
        // Grid and filter control are passed as references to the fixture's own objects, not as
        // copies. What the tests set on them later is what the dialog reads when it saves.
        parameters.PutValue(QLatin1String(csTemplateActiveView), ObjectReference(&grid));
        parameters.PutValue(QLatin1String(csTemplateFilterControl), ObjectReference(&filterControl));
        auto* dialog = qobject_cast<TrpsTemplates*>(creator.CreateClass());
        // EXPECT instead of ASSERT because the function returns a value; the null check after it
        // ends the helper early, and the tests stop on the null pointer themselves.
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        // Shown without a modal loop, so the test keeps control. Pending events are processed
        // before returning so that the list is filled when the caller looks at it. The caller
        // deletes the dialog.
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }

    // Names in the order shown, so that a comparison also checks the sorting.
    static QStringList Listed(const TrpsTemplates& dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.ListBox()->count(); ++i)
            names << dialog.ListBox()->item(i)->text();
        return names;
    }

    static void Select(TrpsTemplates& dialog, const QString& name)
    {
        // The exact match keeps "Zeta" from also finding "Zeta 2". Anything but one hit is a fatal
        // failure, since there would be no definite item to make current.
        const QList<QListWidgetItem*> found = dialog.ListBox()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        dialog.ListBox()->setCurrentItem(found.front());
    }

    // Runs the action; the edit dialog that opens gets `fill` and is confirmed with OK.
    static void EditWith(QAction* action, std::function<void(TrpsTemplatesEdit&)> fill)
    {
        // Set inside the callback and checked after the trigger; without it an action that opens
        // no dialog at all would pass unnoticed.
        bool edited = false;
        // Registered before the trigger, which blocks while the edit dialog is open. Capturing by
        // reference is fine because the callback is meant to run during that trigger, while these
        // locals still exist.
        WhenModal([&](QWidget* modal) {
            auto* edit = qobject_cast<TrpsTemplatesEdit*>(modal);
            ASSERT_NE(edit, nullptr);
            fill(*edit);
            edited = true;
            // Confirming from inside the callback closes the edit dialog and lets the blocked
            // trigger return.
            edit->actOk()->trigger();
        });
        action->trigger();
        EXPECT_TRUE(edited);
        // Lets queued updates of the list run before the caller reads it.
        QCoreApplication::processEvents();
    }

    // One stored row. The blob is optional so that an item without content can be told from one
    // with bytes in it.
    struct Row
    {
        QString owner;
        std::optional<QByteArray> blob;
        QString description;
        int isPublic = 0;
    };
    // Every user's rows of an item of the domain.
    std::vector<Row> Rows(const QString& item)
    {
        // Read as SYSDBA, so that private rows of both users are seen whoever is connected in the
        // centre. The comparison goes through NAME_KEY in upper case, and ordering by user puts
        // NOVAK before SVOBODA, which the indexes in the tests rely on.
        DbSession sysdba(env.db, QStringLiteral("SYSDBA"), {});
        std::vector<Row> rows;
        for (const auto& row :
             sysdba.Select(QStringLiteral("SELECT USER_NAME, BLOBVALUE, DESCRIPTION, \"PUBLIC\" "
                                          "FROM USER_SETTINGS WHERE NAME_KEY = UPPER(:N) "
                                          "ORDER BY USER_NAME"),
                           {{"N", Domain + u'.' + item}})) {
            Row r;
            r.owner = row["USER_NAME"].AsString();
            // NULL and an empty blob are treated alike: both leave the optional unset.
            if (!row["BLOBVALUE"].IsEmptyOrNull())
                r.blob = row["BLOBVALUE"].AsBytes();
            // Decoded from the raw bytes, which keeps the stored line ends, so the tests can check
            // for "\r\n" exactly.
            r.description = QString::fromUtf8(row["DESCRIPTION"].AsBytes());
            r.isPublic = row["PUBLIC"].AsInt();
            rows.push_back(r);
        }
        return rows;
    }

    // The order of the members matters on destruction, which runs backwards: the filter control
    // goes before the grid it is linked to, the grid before its model, and the centre last.
    kis::test::CentreWithSettings env;
    TrpsClassCreator creator;
    QStandardItemModel model;
    kis::ui::Grid grid;
    TrpsFilterControl filterControl;
};

// Follows one public view through two users: Novák publishes it, Svoboda applies it, fails to
// delete it and gets a copy of his own, and Novák finally withdraws and deletes his.
TEST_F(TemplatesTest, PublicViewOfOneUserIsAppliedByAnotherWhoKeepsHisOwnChangesApart)
{
    grid.SetFilter(CityFilter(QStringLiteral("Brno")));
    grid.SetColumnWidth(1, 140);
    // Taken before the dialog opens, so these bytes are an independent reference for the blob that
    // the dialog stores.
    const QByteArray view = grid.SaveView(true);

    // Novák saves the grid's layout with its filter as a public view, from the public tab.
    TrpsTemplates* novak = Open(tfViews);
    ASSERT_NE(novak, nullptr);
    EXPECT_EQ(novak->windowTitle(), QStringLiteral(" Pohledy seznamu \"Města\""));
    // Index 1 is the public tab and 0 the user's own. A new item takes its scope from the current
    // tab, so the edit dialog opens with public already checked.
    novak->TC()->setCurrentIndex(1);
    EditWith(novak->actNew(), [](TrpsTemplatesEdit& edit) {
        EXPECT_TRUE(edit.rbPublic()->isChecked());
        edit.edName()->setText(QStringLiteral("Jen Brno"));
        edit.Memo()->setPlainText(QStringLiteral("Krajské město\nvelké sloupce"));
    });
    EXPECT_EQ(Listed(*novak), QStringList{QStringLiteral("Jen Brno")});
    std::vector<Row> rows = Rows(QStringLiteral("Views.Jen Brno"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].owner, QStringLiteral("NOVAK"));
    EXPECT_EQ(rows[0].blob, std::optional<QByteArray>(view));
    // The memo's line breaks are stored as "\r\n" and the text is closed by one more, so two lines
    // become two terminated lines.
    EXPECT_EQ(rows[0].description, QStringLiteral("Krajské město\r\nvelké sloupce\r\n"));
    EXPECT_EQ(rows[0].isPublic, 1);
    // Deleted before ConnectAs() replaces the settings database the dialog was opened on.
    delete novak;

    // Svoboda finds it among the public views with its description and applies it to his grid.
    ConnectAs(QStringLiteral("SVOBODA"));
    TrpsTemplates* svoboda = Open(tfViews);
    ASSERT_NE(svoboda, nullptr);
    // The view belongs to someone else, so the own tab must not list it even though it is public.
    EXPECT_TRUE(Listed(*svoboda).isEmpty());
    svoboda->TC()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Listed(*svoboda), QStringList{QStringLiteral("Jen Brno")});
    // Reading reverses the storage form: "\r\n" becomes a plain line break and the closing one
    // disappears.
    EXPECT_EQ(svoboda->Memo()->toPlainText(), QStringLiteral("Krajské město\nvelké sloupce"));
    EXPECT_TRUE(kis::test::SaveArtifact(*svoboda, QStringLiteral("rps-templates.png")));
    // Filter and width are changed away from the saved values first; otherwise the checks after
    // RestoreView() would pass even if it did nothing.
    grid.SetFilter({});
    grid.SetColumnWidth(1, 60);
    // The blob is read through the dialog's own settings, that is as SVOBODA, which proves that
    // another user can reach the public content.
    const std::optional<QByteArray> stored =
        svoboda->Settings()->ReadBlobValue(QStringLiteral("Views.Jen Brno"));
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(grid.RestoreView(*stored, true));
    EXPECT_EQ(grid.Filter(), CityFilter(QStringLiteral("Brno")));
    EXPECT_EQ(grid.RecordCount(), 1);
    EXPECT_EQ(grid.ColumnWidth(1), 140);

    // Deleting it is refused by the database: it is Novák's.
    WhenModal([](QWidget* box) { kis::test::Press(box, "Yes"); });
    Select(*svoboda, QStringLiteral("Jen Brno"));
    svoboda->actDelete()->trigger();
    // Exactly one message has been shown so far. The later checks that the count is still 1 prove
    // that the following steps ran without another refusal.
    ASSERT_EQ(env.shown.texts.size(), 1);
    EXPECT_TRUE(env.shown.texts[0].contains(QStringLiteral("patří uživateli NOVAK")))
        << env.shown.texts[0].toStdString();
    QCoreApplication::processEvents();
    // The refused item must still be listed after the events have been processed.
    EXPECT_EQ(Listed(*svoboda), QStringList{QStringLiteral("Jen Brno")});

    // Changing its description or scope saves a view of his own under the name, which he sees from
    // then on; Novák's stays as it was.
    EditWith(svoboda->actOpen(), [](TrpsTemplatesEdit& edit) {
        // The name identifies an existing item, so it is locked when the item is opened for
        // editing.
        EXPECT_FALSE(edit.edName()->isEnabled());
        edit.Memo()->setPlainText(QStringLiteral("přepsáno"));
        edit.rbPrivate()->click();
    });
    EXPECT_EQ(env.shown.texts.size(), 1);
    rows = Rows(QStringLiteral("Views.Jen Brno"));
    // Two rows now share the name, one for each user. Novák's is still public with its old
    // description, and Svoboda's is private.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].owner, QStringLiteral("NOVAK"));
    EXPECT_EQ(rows[0].description, QStringLiteral("Krajské město\r\nvelké sloupce\r\n"));
    EXPECT_EQ(rows[0].isPublic, 1);
    EXPECT_EQ(rows[1].owner, QStringLiteral("SVOBODA"));
    EXPECT_EQ(rows[1].isPublic, 0);
    delete svoboda;

    // Its owner still edits and deletes it.
    ConnectAs(QStringLiteral("NOVAK"));
    // The dialog is opened anew because the previous one belonged to the other user.
    novak = Open(tfViews);
    novak->TC()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Making the view private takes it off the public tab. That tab is then empty because
    // Svoboda's copy is private as well, and the item turns up on Novák's own tab.
    EditWith(novak->actOpen(), [](TrpsTemplatesEdit& edit) { edit.rbPrivate()->click(); });
    EXPECT_TRUE(Listed(*novak).isEmpty());
    novak->TC()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Listed(*novak), QStringList{QStringLiteral("Jen Brno")});
    // The answer to the confirmation has to be waiting before the action is triggered, since the
    // question blocks.
    WhenModal([](QWidget* box) { kis::test::Press(box, "Yes"); });
    novak->actDelete()->trigger();
    rows = Rows(QStringLiteral("Views.Jen Brno"));
    // Deleting removed Novák's row alone; the row of the same name owned by Svoboda is untouched.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].owner, QStringLiteral("SVOBODA"));
    EXPECT_EQ(env.shown.texts.size(), 1);
    delete novak;
}

// Checks that each action takes its content from the right place: duplicating from the selected
// item, creating from the filter control, and editing from the stored item itself.
TEST_F(TemplatesTest, NewAndDuplicatedFiltersTakeTheRightContent)
{
    // Stored in the order Zeta, Alfa; the sorted list shows Alfa first.
    {
        // The store lives in its own block, so it is gone before the dialog opens and reads the
        // same settings.
        TrpsSettingsStore store;
        store.Open(QStringLiteral("usPrep"), Domain, nullptr);
        ASSERT_TRUE(store.Active());
        // Zeta is written before Alfa so that position in the list and order of storage differ. An
        // action that mixed up the two would then pick the wrong item.
        store.Settings()->WriteBlobValue(QStringLiteral("Filters.Zeta"),
                                         CityFilter(QStringLiteral("Zlín")).Write());
        store.Settings()->WriteDescription(QStringLiteral("Filters.Zeta"), QByteArray("Jen Zlín\r\n"));
        store.Settings()->WriteBlobValue(QStringLiteral("Filters.Alfa"),
                                         CityFilter(QStringLiteral("Brno")).Write());
        // Saves the values explicitly, before the store leaves its scope.
        store.Settings()->SaveOrRaise();
    }
    TrpsTemplates* dialog = Open(tfFilters);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Listed(*dialog), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Zeta")}));
    // The dialog opens with Alfa current, so the explicit selection of Zeta below is what makes
    // the duplicate a real test.
    EXPECT_EQ(dialog->ListBox()->currentRow(), 0);

    // Duplicating the second listed item copies its content and description, not the first's.
    Select(*dialog, QStringLiteral("Zeta"));
    EditWith(dialog->actDuplikate(), [](TrpsTemplatesEdit& edit) {
        EXPECT_EQ(edit.edName()->text(), QStringLiteral("Zeta"));
        EXPECT_EQ(edit.Memo()->toPlainText(), QStringLiteral("Jen Zlín"));
        // A new name is needed for a copy; as the last step below the duplicate shows, an existing
        // name would replace that item.
        edit.edName()->setText(QStringLiteral("Zeta 2"));
    });
    std::vector<Row> rows = Rows(QStringLiteral("Filters.Zeta 2"));
    ASSERT_EQ(rows.size(), 1u);
    // Zlín and not Brno: the content came from Zeta, the selected item, not from the first one in
    // the list.
    EXPECT_EQ(rows[0].blob, std::optional<QByteArray>(CityFilter(QStringLiteral("Zlín")).Write()));
    EXPECT_EQ(rows[0].description, QStringLiteral("Jen Zlín\r\n"));
    EXPECT_EQ(rows[0].isPublic, 0);

    // A new filter takes the filter control's criteria; given an existing name it replaces that
    // item, and the control reads it back.
    filterControl.SetCriteria(CityFilter(QStringLiteral("Jihlava")));
    // The control now holds Jihlava while the stored Alfa holds Brno, so the blob read back tells
    // which one was used.
    EditWith(dialog->actNew(),
             [](TrpsTemplatesEdit& edit) { edit.edName()->setText(QStringLiteral("Alfa")); });
    // Still three names: saving under an existing name replaced Alfa and added no second entry.
    EXPECT_EQ(Listed(*dialog),
              (QStringList{QStringLiteral("Alfa"), QStringLiteral("Zeta"), QStringLiteral("Zeta 2")}));
    rows = Rows(QStringLiteral("Filters.Alfa"));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0].blob.has_value());
    // Cleared first, so that the Jihlava criteria found afterwards can only have come from the
    // stored blob.
    filterControl.Clear();
    ASSERT_TRUE(filterControl.Read(*rows[0].blob));
    // Read() fills the control; the criteria are then passed on to the linked grid by this call.
    filterControl.ApplyFilter();
    EXPECT_EQ(grid.Filter(), CityFilter(QStringLiteral("Jihlava")));
    EXPECT_EQ(grid.RecordCount(), 1);
    // Bytes that are no saved filter leave the control as it was.
    EXPECT_FALSE(filterControl.Read(QByteArray("###3garbage")));
    EXPECT_EQ(filterControl.Criteria(), CityFilter(QStringLiteral("Jihlava")));

    // Editing keeps the content and changes only the description.
    Select(*dialog, QStringLiteral("Zeta"));
    EditWith(dialog->actOpen(),
             [](TrpsTemplatesEdit& edit) { edit.Memo()->setPlainText(QStringLiteral("Zlínsko")); });
    // The blob must still be the Zlín filter although the control holds Jihlava at this point, so
    // editing did not take the current criteria as a new item does.
    rows = Rows(QStringLiteral("Filters.Zeta"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].blob, std::optional<QByteArray>(CityFilter(QStringLiteral("Zlín")).Write()));
    EXPECT_EQ(rows[0].description, QStringLiteral("Zlínsko\r\n"));
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'|').toStdString();
    delete dialog;
}

TEST_F(TemplatesTest, NamesAreAsLongAsTheDomainAndKindLeaveRoomFor)
{
    // Domain, kind and name share one limit. "Forms.TGloGridFirmy" has 19 characters and
    // ".Templates." 11, so 171 remain of 201; ".Filters." takes 9 and leaves 173, ".Views." takes
    // 7 and leaves 175.
    EXPECT_EQ(TemplateNameMaxLength(QStringLiteral("Forms.TGloGridFirmy"), tfTemplates), 171);
    EXPECT_EQ(TemplateNameMaxLength(QStringLiteral("Forms.TGloGridFirmy"), tfFilters), 173);
    EXPECT_EQ(TemplateNameMaxLength(QStringLiteral("Forms.TGloGridFirmy"), tfViews), 175);

    // The edit dialog takes no longer name, and the longest one is stored whole.
    TrpsTemplates* dialog = Open(tfTemplates, QStringLiteral("TGloGridFirmy"));
    ASSERT_NE(dialog, nullptr);
    // A non-ASCII letter is used on purpose: it takes two bytes in UTF-8, so a limit counted in
    // bytes would cut the name short.
    const QString longest(171, u'ž');
    EditWith(dialog->actNew(), [&](TrpsTemplatesEdit& edit) {
        EXPECT_EQ(edit.edName()->maxLength(), 171);
        // QLineEdit cuts text set by code to maxLength too, so of these 176 characters the first
        // 171 stay and the added "navíc" is dropped.
        edit.edName()->setText(longest + QStringLiteral("navíc"));
        EXPECT_EQ(edit.edName()->text(), longest);
    });
    EXPECT_EQ(Listed(*dialog), QStringList{longest});
    DbSession sysdba(env.db, QStringLiteral("SYSDBA"), {});
    // The stored name is compared as a whole with its prefix, which proves that nothing was
    // shortened on the way into the column.
    EXPECT_EQ(sysdba
                  .Select(QStringLiteral(
                      "SELECT NAME FROM USER_SETTINGS WHERE NAME STARTING WITH 'Forms.TGloGridFirmy.'"))
                  .front()["NAME"]
                  .AsString(),
              QStringLiteral("Forms.TGloGridFirmy.Templates.") + longest);
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'|').toStdString();
    delete dialog;
}

// OK becomes available only when something has changed and the name is filled in. The rest checks
// the returned values and the message for a missing parameter.
TEST_F(TemplatesTest, EditDialogConfirmsOnlyAChangeWithAName)
{
    TrpsClassCreator edits;
    ASSERT_TRUE(edits.SetClassName(QStringLiteral("TrpsTemplatesEdit"), false));
    TVarList& parameters = edits.InternalParameters();
    parameters.PutValue(QLatin1String(csTemplateKind), static_cast<int>(tfTemplates));
    parameters.PutValue(QLatin1String(csTemplateState), static_cast<int>(tsNew));
    parameters.PutValue(QLatin1String(csTemplateName), QString());
    parameters.PutValue(QLatin1String(csTemplateDescription), QString());
    parameters.PutValue(QLatin1String(csTemplateAvailability), false);
    parameters.PutValue(QLatin1String(csTemplatePathLength), 40);
    // The result starts as false, so finding true after the dialog has closed shows that
    // confirming it wrote the value.
    parameters.PutValue(QLatin1String(csResultParam), false);
    auto* edit = qobject_cast<TrpsTemplatesEdit*>(edits.CreateClass());
    ASSERT_NE(edit, nullptr);
    edit->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->windowTitle(), QStringLiteral(" Nová šablona   "));
    // Neither a change nor a name yet. Switching the scope below is a change, but it does not
    // enable OK on its own.
    EXPECT_FALSE(edit->actOk()->isEnabled());
    edit->rbPublic()->click();
    EXPECT_FALSE(edit->actOk()->isEnabled()); // no name yet
    edit->edName()->setText(QStringLiteral("Široké sloupce"));
    EXPECT_TRUE(edit->actOk()->isEnabled());
    // The caption follows the name while it is being typed, before anything is saved.
    EXPECT_EQ(edit->windowTitle(), QStringLiteral(" Nová šablona  Široké sloupce "));
    edit->Memo()->setPlainText(QStringLiteral("Pro tisk"));
    EXPECT_TRUE(kis::test::SaveArtifact(*edit, QStringLiteral("rps-templates-edit.png")));
    // The description is on the second page; it is brought forward for the picture and the first
    // page is restored afterwards.
    edit->pcMain()->setCurrentIndex(1);
    EXPECT_TRUE(kis::test::SaveArtifact(*edit, QStringLiteral("rps-templates-edit-description.png")));
    edit->pcMain()->setCurrentIndex(0);

    TVarList publicResult;
    TVarList internalResult;
    // ShowModal() blocks, so the click is queued beforehand and fires once the modal event loop
    // runs. Passing the dialog as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, edit, [edit] { edit->Button1()->click(); });
    EXPECT_EQ(edit->ShowModal(&publicResult, &internalResult), mrOk);
    // The entered values come back in the internal list, under the same names by which they were
    // passed in.
    EXPECT_EQ(ParamValue(internalResult, QLatin1String(csResultParam)), Variant(true));
    EXPECT_EQ(ParamValue(internalResult, QLatin1String(csTemplateName)), Variant("Široké sloupce"));
    EXPECT_EQ(ParamValue(internalResult, QLatin1String(csTemplateDescription)), Variant("Pro tisk"));
    EXPECT_EQ(ParamValue(internalResult, QLatin1String(csTemplateAvailability)), Variant(true));

    // Without a parameter it reports which one and closes.
    ASSERT_TRUE(edits.SetClassName(QStringLiteral("TrpsTemplatesEdit"), false));
    // Just the state is supplied this time. The expected message names "TYP", so the values given
    // to the first dialog must not carry over to this one.
    edits.InternalParameters().PutValue(QLatin1String(csTemplateState), static_cast<int>(tsOpen));
    auto* broken = qobject_cast<TrpsTemplatesEdit*>(edits.CreateClass());
    // Both outcomes count as closing: no dialog was handed out at all, or one that is already
    // marked to close.
    EXPECT_TRUE(broken == nullptr || broken->CloseForm());
    ASSERT_FALSE(env.shown.texts.isEmpty());
    EXPECT_EQ(env.shown.texts.back(), QStringLiteral("Chybí očekávaný parametr \"TYP\"!"));
}

} // namespace

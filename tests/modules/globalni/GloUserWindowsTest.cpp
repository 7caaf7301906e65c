// The shared registers' windows as an ordinary user works in them: keys and clicks into the real
// windows, as NOVAK of the role USERS, whom the demo company knows as a person.
#include "GloWindowsFixture.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "globalni/forms/glo_edit_Firmy.h"
#include "globalni/forms/glo_edit_Telefony.h"
#include "globalni/forms/glo_grid_Telefony.h"
#include "globalni/forms/glo_u_phonelists.h"

#include "repository/controls/rps_DBImage.h"
#include "repository/controls/rps_GridLookup.h"
#include "repository/editors/rps_MDEditForm.h"
#include "repository/lists/rps_ExtGridForm.h"
#include "repository/lists/rps_FilterControl.h"
#include "repository/lists/rps_GridForm.h"
#include "repository/lists/rps_InfoPanel.h"
#include "repository/lists/rps_Templates.h"
#include "repository/lists/rps_TemplatesEdit.h"

#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_RecordsModel.h"
#include "appframe/models/ac_DocumentFile.h"
#include "appframe/models/ac_Notations.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridHeader.h"
#include "ui/GridView.h"
#include "ui/SidePages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using kis::Variant;
using kis::test::DialogAnswers;
using kis::test::Item;
using kis::test::WaitFor;
using kis::test::WhenModal;

class GloUserWindowsTest : public kis::test::GloWindowsFixture
{
protected:
    // The windows open in a main window's MDI area, as in the program.
    void SetUp() override
    {
        main = std::make_unique<QMainWindow>();
        main->setObjectName(QStringLiteral("TfrmMain"));
        main->setCentralWidget(new QMdiArea);
        main->resize(1366, 768);
        main->show();
        GloWindowsFixture::SetUp();
    }
    void TearDown() override
    {
        GloWindowsFixture::TearDown();
        main.reset();
    }

    int DemoInt(const QString& sql) { return DemoValue(sql).AsInt(); }
    QString Message(const char* key) const { return centre->GetMessage(QLatin1String(key)); }

    // The keys held with a click are let go again: a window opened while Ctrl seems held skips the
    // user's settings.
    static void LetGo(QWidget* widget, Qt::KeyboardModifiers modifiers)
    {
        const std::pair<Qt::KeyboardModifier, Qt::Key> keys[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                                 {Qt::ControlModifier, Qt::Key_Control}};
        for (const auto& [modifier, key] : keys)
            if (modifiers & modifier)
                QTest::keyClick(widget, key);
    }

    static void Click(QWidget* widget, const QPoint& point = {}, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint at = point.isNull() ? widget->rect().center() : point;
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, at);
        LetGo(widget, modifiers);
        QCoreApplication::processEvents();
    }

    // The middle of a column's caption.
    static QPoint CaptionOf(kis::ui::Grid& grid, const QString& field)
    {
        kis::ui::GridHeader* header = grid.Header();
        const int column = grid.ColumnOfField(field);
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 4};
    }

    // Open editors of a class, the windows the test did not open itself included.
    template <class T> static QList<T*> OpenWindows()
    {
        QList<T*> found;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
                found << window;
        return found;
    }

    // The file dialog that the next step opens chooses the file; a message box coming after it is
    // told in `told` and answered with the button of that name.
    static void WhenFileDialogChooses(const QString& path, QString* told = nullptr,
                                      const QString& answer = {})
    {
        WhenModal([path, told, answer](QWidget* dialog) {
            // Qt's own file dialog: the file chosen in it.
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            if (told)
                WhenModal(
                    [told, answer](QWidget* box) {
                        if (auto* text = box->findChild<QLabel*>(QStringLiteral("Message")))
                            *told = text->text();
                        if (auto* button = box->findChild<QAbstractButton*>(answer))
                            button->click();
                        else
                            box->close();
                    },
                    dialog);
            // The path typed into the file name, then "Otevřít" (the dialog still reading the folder
            // it was in before keeps its button off a while; its acceptance does not wait for it).
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            QMetaObject::invokeMethod(files, "accept");
        });
    }

    // The firm "Zelená louka" in its editor, opened for writing.
    std::unique_ptr<QMainWindow> main;

    // A new row on the firm's phone page, started with Insert in its grid; the row's number lookup.
    static TrpsDBGridLookup* NewPhoneRow(TGloEditFirmy& editor)
    {
        const TGloDetailParts& phones = editor.Phones().Parts();
        editor.pcDetail()->setCurrentWidget(phones.Page);
        phones.Grid->View()->setFocus();
        QCoreApplication::processEvents();
        Press(Qt::Key_Insert);
        EXPECT_EQ(phones.Query->State(), kis::data::DataSetState::Insert);
        return Item<TrpsDBGridLookup>(&editor, "lcTelefon");
    }

    TGloEditFirmy* OpenFirm()
    {
        const int firm = DemoInt(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Zelená louka'"));
        auto* editor =
            qobject_cast<TGloEditFirmy*>(OpenEditor(QStringLiteral("TGloEditFirmy"), emOpen, Variant(firm)));
        EXPECT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
        if (editor)
            Activate(editor);
        return editor;
    }
};

} // namespace

// Esc in an open drop-down closes the drop-down and nothing else: the change typed before stays
// and no question comes. Esc in a field then asks whether to drop the change. Enter moves on from
// a check box as from an edit.
TEST_F(GloUserWindowsTest, EscClosesADropDownAloneAndEnterMovesOnFromACheckBox)
{
    TGloEditFirmy* editor = OpenFirm();
    ASSERT_NE(editor, nullptr);
    auto* fullName = Item<QLineEdit>(editor, "edUplnyNazev");
    fullName->setFocus();
    fullName->end(false);
    QTest::keyClicks(fullName, QStringLiteral(" s.r.o."));
    ASSERT_TRUE(editor->GetDataChanged());
    const QString typed = fullName->text();

    auto* type = Item<TrpsDBGridLookup>(editor, "lcTypFirmy");
    type->Combo()->setFocus();
    Press(Qt::Key_F4);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    DialogAnswers answers([](const QString&) { return QStringLiteral("No"); });
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    QTest::qWait(0);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(fullName->text(), typed);
    EXPECT_TRUE(editor->GetDataChanged());

    fullName->setFocus();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !answers.texts.isEmpty(); }));
    EXPECT_EQ(answers.texts, QStringList{Message("messages.confirmations.cancel_record")});
    EXPECT_EQ(fullName->text(), typed);

    Activate(editor);
    auto* active = Item<QCheckBox>(editor, "chAktivni");
    active->setFocus();
    const bool checked = active->isChecked();
    Press(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), active);
    EXPECT_EQ(active->isChecked(), checked);
}

// In the list: Shift+click on a caption adds a sort column; Enter in the filter row applies the
// typed filter and opens no editor; a menu closed with Esc leaves the record actions working.
TEST_F(GloUserWindowsTest, TheListTakesShiftClicksTheFilterRowAndMenusAsAUserExpects)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridFirmy"));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    Activate(list);
    kis::ui::Grid& grid = *list->Grid();
    kis::ui::GridHeader* header = grid.Header();

    Click(header->viewport(), CaptionOf(grid, QStringLiteral("TYP_FIRMY")));
    Click(header->viewport(), CaptionOf(grid, QStringLiteral("NAZEV")), Qt::ShiftModifier);
    EXPECT_EQ(grid.Sorting().size(), 2u);
    EXPECT_EQ(list->SortingText(), QStringLiteral("Typ firmy, Název"));

    const int all = grid.FilterModel()->rowCount();
    list->acFilterRow->trigger();
    const QPoint cell(CaptionOf(grid, QStringLiteral("NAZEV")).x(), header->height() - 4);
    Click(header->viewport(), cell);
    QLineEdit* filter = header->FilterRowEditor();
    ASSERT_NE(filter, nullptr);
    QTest::keyClicks(filter, QStringLiteral("Zelen"));
    Press(Qt::Key_Return);
    EXPECT_TRUE(OpenWindows<TGloEditFirmy>().isEmpty());
    EXPECT_LT(grid.FilterModel()->rowCount(), all);
    EXPECT_TRUE(ShownTexts(*list, QStringLiteral("NAZEV")).contains(QStringLiteral("Zelená louka")));

    grid.View()->setFocus();
    list->UpdateActions();
    ASSERT_TRUE(list->actEditRecord->isEnabled());
    Press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    list->UpdateActions();
    EXPECT_TRUE(list->actEditRecord->isEnabled());
    EXPECT_TRUE(list->actNewRecord->isEnabled());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A phone row saved with "Uložit položku" is stored at once: closing the window asks nothing and
// loses nothing. The list that opened the editor shows the firm's current number without a
// manual refresh.
TEST_F(GloUserWindowsTest, ASavedDetailRowStaysAndTheListShowsIt)
{
    const int firm = DemoInt(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Zelená louka'"));
    const QString assigned =
        QStringLiteral("SELECT COUNT(*) FROM GLO_SUBJEKTY_TELEFONY T JOIN GLO_FIRMY F ON F.ID_SUBJEKTU = "
                       "T.ID_SUBJEKTU WHERE F.ID = %1")
            .arg(firm);
    const int before = DemoInt(assigned);
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridFirmy"));
    ASSERT_TRUE(list && !list->CloseForm());
    TGloEditFirmy* editor = OpenFirm();
    ASSERT_NE(editor, nullptr);
    const TGloDetailParts& phones = editor->Phones().Parts();
    TrpsDBGridLookup* number = NewPhoneRow(*editor);
    ASSERT_NE(number, nullptr);

    // The number is chosen from the drop-down by the keyboard.
    number->Combo()->setFocus();
    Press(Qt::Key_F4);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    ASSERT_FALSE(number->EditValue().isNull());
    const QString chosen = number->DisplayText();
    phones.Grid->View()->setFocus();
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(phones.Query->State(), kis::data::DataSetState::Browse) << Errors().toStdString();
    EXPECT_EQ(DemoInt(assigned), before + 1);

    DialogAnswers answers([](const QString&) { return QStringLiteral("No"); });
    editor->Close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(DemoInt(assigned), before + 1);
    EXPECT_TRUE(WaitFor([&] {
        return Focus(*list, QStringLiteral("NAZEV"), QStringLiteral("Zelená louka")) &&
               list->GetCurrentDataSet()
                   ->ValueAt(
                       list->FocusedRow(),
                       list->GetCurrentDataSet()->FieldByName(QStringLiteral("AKTUALNI_TELEFONY")).FieldNo())
                   .AsString()
                   .contains(chosen);
    })) << chosen.toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A number made with the lookup's new-record button is offered by the lookup at once, also when
// its editor was closed after saving rather than by choosing; a number picked from the list fills
// the lookup.
TEST_F(GloUserWindowsTest, ThePhoneLookupOffersANewNumberAndTakesAPickedOne)
{
    TGloEditFirmy* editor = OpenFirm();
    ASSERT_NE(editor, nullptr);
    const TGloDetailParts& phones = editor->Phones().Parts();
    TrpsDBGridLookup* number = NewPhoneRow(*editor);
    ASSERT_NE(number, nullptr);

    // "+": the phone editor; the number typed, saved with Ctrl+S, the window closed by its button.
    Click(number->Button(number->Properties()->EditButtonIndex()));
    QList<TGloEditTelefony*> phoneEditors = OpenWindows<TGloEditTelefony>();
    ASSERT_EQ(phoneEditors.size(), 1) << Errors().toStdString();
    TGloEditTelefony* phone = phoneEditors.front();
    Activate(phone);
    auto* edit = Item<QLineEdit>(phone, "edTelefon");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("585444333"));
    Press(Qt::Key_S, Qt::ControlModifier);
    phone->MDISubWindow()->close();
    ASSERT_TRUE(WaitFor([] { return OpenWindows<TGloEditTelefony>().isEmpty(); })) << Errors().toStdString();
    EXPECT_GE(number->FindRow(QStringLiteral("PREDVOLBA_TELEFON"), QStringLiteral("+420585444333")), 0)
        << Errors().toStdString();

    // "…": the list of numbers; the new one focused and chosen with Ctrl+Enter.
    const int picked = DemoInt(
        QStringLiteral("SELECT F.ID_TELEFONU FROM GLO_TELEFONY_FIREMNI F JOIN GLO_TELEFONY T ON T.ID = "
                       "F.ID_TELEFONU WHERE T.TELEFON = '585444333'"));
    Activate(editor);
    Click(number->Button(number->Properties()->GridButtonIndex()));
    QList<TGloGridTelefony*> lists = OpenWindows<TGloGridTelefony>();
    ASSERT_EQ(lists.size(), 1) << Errors().toStdString();
    TGloGridTelefony* numbers = lists.front();
    Activate(numbers);
    ASSERT_TRUE(Focus(*numbers, QStringLiteral("TELEFON"), QStringLiteral("585444333")));
    numbers->GridTV()->setFocus();
    Press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([] { return OpenWindows<TGloGridTelefony>().isEmpty(); })) << Errors().toStdString();
    EXPECT_EQ(number->EditValue().toInt(), picked);
    EXPECT_EQ(phones.Query->FieldByName(QStringLiteral("ID_TELEFONU")).AsInteger(), picked);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A double click on a person's photo loads a picture file, which the person keeps when saved; a
// file over the bound is refused with a message and the photo stays; the photo's menu clears it.
// The persons list reads no photo with its rows and shows the saved one once its column is shown.
TEST_F(GloUserWindowsTest, APhotoLoadedByDoubleClickIsStoredAndShown)
{
    const int person = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Kučerová'"));
    auto* editor = OpenEditor(QStringLiteral("TGloEditOsoby"), emOpen, Variant(person));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    Activate(editor);
    auto* photo = Item<TrpsDBImage>(editor, "imFoto");
    ASSERT_NE(photo, nullptr);
    const auto stored = [&] {
        return DemoValue(QStringLiteral("SELECT FOTO FROM GLO_OSOBY WHERE ID = %1").arg(person));
    };

    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("portret.png"));
    QImage portrait(40, 50, QImage::Format_RGB32);
    portrait.fill(Qt::darkCyan);
    ASSERT_TRUE(portrait.save(picture));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    WhenFileDialogChooses(picture);
    QTest::mouseDClick(photo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(photo->Image().size(), QSize(40, 50));
    // The dialog closed, the user saves with Ctrl+S in the form.
    Activate(editor);
    Item<QLineEdit>(editor, "edPrijmeni")->setFocus();
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored().AsBytes(), bytes) << Errors().toStdString();

    // Over 4 MB: refused before it is read, the photo stays.
    const QString large = folder.filePath(QStringLiteral("velky.png"));
    {
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(4 * 1024 * 1024 + 1));
    }
    QString refused;
    WhenFileDialogChooses(large, &refused, QStringLiteral("OK"));
    QTest::mouseDClick(photo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(refused,
              QStringLiteral("Obrázek \"velky.png\" nelze načíst. Soubor má 4,1 MB, může mít nejvýše 4 MB."));
    EXPECT_EQ(photo->Picture(), bytes);

    // The list: no photo read with the rows; the column shown, the saved photo in the person's row.
    auto* persons = OpenList(QStringLiteral("TGloGridOsoby"));
    ASSERT_TRUE(persons && !persons->CloseForm()) << Errors().toStdString();
    persons->FetchAllRows();
    const kis::data::DataSet* rows = persons->GetCurrentDataSet();
    const int photos = rows->FieldByName(QStringLiteral("FOTO")).FieldNo();
    int row = -1;
    for (int r = 0; r < rows->RecordCount(); ++r) {
        EXPECT_TRUE(rows->ValueAt(r, photos).IsEmptyOrNull());
        if (rows->ValueAt(r, rows->FieldByName(QStringLiteral("ID")).FieldNo()).AsInt() == person)
            row = r;
    }
    ASSERT_GE(row, 0);
    kis::ui::Grid& grid = *persons->Grid();
    const int column = grid.ColumnOfField(QStringLiteral("FOTO"));
    EXPECT_FALSE(grid.ColumnVisible(column));
    grid.SetColumnVisible(column, true);
    grid.SetFocusedSourceRow(row);
    const QModelIndex cell = grid.View()->currentIndex().siblingAtColumn(column);
    EXPECT_FALSE(cell.data(Qt::DecorationRole).value<QIcon>().isNull());
    persons->close();

    // The photo's menu clears it; saved, the person has none.
    Activate(editor);
    QTimer::singleShot(50, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Vymazat"))
                    action->trigger();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, photo->rect().center(),
                           photo->mapToGlobal(photo->rect().center()));
    QCoreApplication::sendEvent(photo, &menu);
    EXPECT_TRUE(photo->Image().isNull());
    Activate(editor);
    Item<QLineEdit>(editor, "edPrijmeni")->setFocus();
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(stored().IsEmptyOrNull()) << Errors().toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

namespace {

// The firms list with its information panel on the firm "Zelená louka".
class GloInfoPanelTest : public GloUserWindowsTest
{
protected:
    void SetUp() override
    {
        GloUserWindowsTest::SetUp();
        firm = DemoInt(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Zelená louka'"));
        list = OpenList(QStringLiteral("TGloGridFirmy"));
        ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        Activate(list);
        list->MDISubWindow()->showMaximized();
        panel = list->findChild<TrpsInfoPanel*>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(Focus(*list, QStringLiteral("NAZEV"), QStringLiteral("Zelená louka")));
        list->GridTV()->setFocus();
    }

    QStringList ListedDocuments() const
    {
        QStringList names;
        for (int i = 0; i < panel->DocumentsList()->topLevelItemCount(); ++i)
            names << panel->DocumentsList()->topLevelItem(i)->text(0);
        return names;
    }

    int StoredNotations()
    {
        return DemoInt(QStringLiteral("SELECT COUNT(*) FROM SYS$NOTATIONS N JOIN GLO_FIRMY F ON "
                                      "F.ID_REFERENCE = N.ID_RECORD_REF WHERE F.ID = %1")
                           .arg(firm));
    }

    // A file attached by the user: Alt+S, the file chosen in the file dialog; a message box coming
    // after it is told in `told` and answered with the button of that name.
    void AttachFile(const QString& path, QString* told = nullptr, const QString& answer = {})
    {
        WhenFileDialogChooses(path, told, answer);
        list->GridTV()->setFocus();
        Press(Qt::Key_S, Qt::AltModifier);
        // The dialog closed: the list is the window in front again.
        Activate(list);
    }

    int firm = 0;
    TrpsGridForm* list = nullptr;
    TrpsInfoPanel* panel = nullptr;
};

} // namespace

// The panel keeps showing the focused firm's documents when the list is read again, when the
// firm's approval changes and when the list is filtered; a document without a program to show it
// is said to lie in its file.
TEST_F(GloInfoPanelTest, ThePanelKeepsTheFocusedRecordAndSaysWhereADocumentLies)
{
    panel->tbPages()->setCurrentWidget(panel->DocumentsPage());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("smlouva.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Smlouva o dílo");
    file.close();
    AttachFile(path);
    ASSERT_TRUE(WaitFor([&] { return ListedDocuments() == QStringList{QStringLiteral("smlouva.txt")}; }))
        << Errors().toStdString();

    const auto stillShown = [&](const char* step) {
        // Longer than the panel waits before it reads the documents.
        QTest::qWait(2 * TrpsInfoPanel::RefreshDelay);
        Activate(list);
        EXPECT_EQ(ListedDocuments(), QStringList{QStringLiteral("smlouva.txt")}) << step;
        EXPECT_EQ(list->GetCurrentRecordID(), firm) << step;
    };
    list->GridTV()->setFocus();
    Press(Qt::Key_R, Qt::ControlModifier);
    stillShown("refresh");
    Press(Qt::Key_X, Qt::ControlModifier); // "Schválit"
    stillShown("approval");
    list->acFilterRow->trigger();
    kis::ui::GridHeader* header = list->Grid()->Header();
    Click(header->viewport(),
          QPoint(CaptionOf(*list->Grid(), QStringLiteral("NAZEV")).x(), header->height() - 4));
    ASSERT_NE(header->FilterRowEditor(), nullptr);
    QTest::keyClicks(header->FilterRowEditor(), QStringLiteral("Zelen"));
    Press(Qt::Key_Return);
    stillShown("filter");

    // Opened without a program that shows it: the user learns where the document is.
    QString told;
    WhenModal([&told](QWidget* box) {
        if (auto* text = box->findChild<QLabel*>(QStringLiteral("Message")))
            told = text->text();
        box->close();
    });
    Activate(list);
    QTreeWidget* documents = panel->DocumentsList();
    documents->setFocus();
    documents->setCurrentItem(documents->topLevelItem(0));
    const QRect item = documents->visualItemRect(documents->topLevelItem(0));
    QTest::mouseClick(documents->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(documents->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_TRUE(WaitFor([&] { return !told.isEmpty(); }));
    EXPECT_TRUE(told.contains(QStringLiteral("smlouva.txt"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(acDocumentsTempFolder()))) << told.toStdString();
    EXPECT_TRUE(kis::test::SaveArtifact(*list, QStringLiteral("TGloGridFirmy-infopanel.png")));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A file linked under the name of a document the firm has already asks, as a deletion asks, whether
// to replace it: "Ne" keeps the stored document and links nothing, "Ano" replaces it. A file over
// the bound is refused unread, with a message saying so.
TEST_F(GloInfoPanelTest, AFileLinkedUnderANameTheRecordHoldsAsksWhetherToReplaceIt)
{
    panel->tbPages()->setCurrentWidget(panel->DocumentsPage());
    QTemporaryDir folder;
    const auto write = [&](const QString& subfolder, const QByteArray& content) {
        QDir(folder.path()).mkpath(subfolder);
        const QString path = folder.filePath(subfolder + QStringLiteral("/smlouva.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };
    const QString first = write(QStringLiteral("puvodni"), "Smlouva o dílo, první znění");
    const QString second = write(QStringLiteral("nova"), "Smlouva o dílo, druhé znění");
    const auto stored = [&] {
        return DemoValue(QStringLiteral("SELECT D.\"VALUE\" FROM SYS$DOCUMENTS D JOIN GLO_FIRMY F ON "
                                        "F.ID_REFERENCE = D.MASTER_ID_REFERENCE WHERE F.ID = %1")
                             .arg(firm))
            .AsBytes();
    };
    const auto documents = [&] {
        return DemoInt(QStringLiteral("SELECT COUNT(*) FROM SYS$DOCUMENTS D JOIN GLO_FIRMY F ON "
                                      "F.ID_REFERENCE = D.MASTER_ID_REFERENCE WHERE F.ID = %1")
                           .arg(firm));
    };
    AttachFile(first);
    ASSERT_TRUE(WaitFor([&] { return ListedDocuments() == QStringList{QStringLiteral("smlouva.txt")}; }))
        << Errors().toStdString();

    QString asked;
    AttachFile(second, &asked, QStringLiteral("No"));
    EXPECT_EQ(asked, QStringLiteral("Nahradit dokument \"smlouva.txt\"?"));
    EXPECT_EQ(stored(), QByteArray("Smlouva o dílo, první znění"));
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(ListedDocuments(), QStringList{QStringLiteral("smlouva.txt")});

    asked.clear();
    AttachFile(second, &asked, QStringLiteral("Yes"));
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(stored(), QByteArray("Smlouva o dílo, druhé znění"));
    EXPECT_EQ(documents(), 1);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();

    // A sparse file of 64 MB and a byte: refused before a byte of it is read.
    const QString large = folder.filePath(QStringLiteral("velky.bin"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(64 * 1024 * 1024 + 1));
    }
    QString refused;
    AttachFile(large, &refused, QStringLiteral("OK"));
    EXPECT_EQ(refused, QStringLiteral("Soubor \"velky.bin\" nelze připojit. Soubor má 64,1 MB, může mít "
                                      "nejvýše 64 MB."));
    EXPECT_EQ(documents(), 1);
}

// "Nová" starts a notation that is written only when the user saves it: Esc drops it, Ctrl+S
// writes it, and leaving the grid asks. The list opens with every page of its panel closed; the
// notations page opens by its caption and shows the text, the day and the time of each notation.
TEST_F(GloInfoPanelTest, ANewNotationIsWrittenOnlyWhenSaved)
{
    kis::ui::SidePages* pages = panel->tbPages();
    EXPECT_EQ(pages->currentIndex(), -1);
    for (QWidget* page : {panel->DocumentsPage(), panel->RecordInfoPage(), panel->NotationsPage()})
        EXPECT_FALSE(page->isVisible()) << page->objectName().toStdString();
    QTest::mouseClick(pages->Caption(pages->indexOf(panel->NotationsPage())), Qt::LeftButton);
    ASSERT_EQ(pages->currentWidget(), panel->NotationsPage());
    ASSERT_TRUE(WaitFor([&] {
        return panel->Notations()->Active() && panel->Notations()->IDReference() >= 0;
    })) << Errors().toStdString();
    QTableView* grid = panel->NotationsGrid();
    grid->setFocus();
    const int before = StoredNotations();

    Press(Qt::Key_Insert);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(StoredNotations(), before);
    Press(Qt::Key_Escape);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(StoredNotations(), before);

    grid->setFocus();
    Press(Qt::Key_Insert);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    kis::test::Retype(qobject_cast<QLineEdit*>(QApplication::focusWidget()), QStringLiteral("Zavolat zpět"));
    EXPECT_EQ(StoredNotations(), before);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(StoredNotations(), before + 1);
    const QAbstractItemModel* shown = grid->model();
    QStringList captions;
    for (int column = 0; column < shown->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            captions << shown->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Poznámka", "Datum", "Čas"}));
    EXPECT_EQ(shown->index(0, 0).data().toString(), QStringLiteral("Zavolat zpět"));
    const QDateTime created =
        DemoValue(QStringLiteral("SELECT MAX(N.CREATE_DATE_TIME) FROM SYS$NOTATIONS N JOIN GLO_FIRMY F ON "
                                 "F.ID_REFERENCE = N.ID_RECORD_REF WHERE F.ID = %1")
                      .arg(firm))
            .AsDateTime();
    EXPECT_EQ(shown->index(0, 1).data().toString(), created.toString(QStringLiteral("d.M.yyyy")));
    EXPECT_EQ(shown->index(0, 2).data().toString(), created.toString(QStringLiteral("H:mm")));

    // Leaving the grid with a notation being written asks; "Ne" drops it.
    grid->setFocus();
    Press(Qt::Key_Insert);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    kis::test::Retype(qobject_cast<QLineEdit*>(QApplication::focusWidget()), QStringLiteral("Neuloženo"));
    DialogAnswers answers([](const QString&) { return QStringLiteral("No"); });
    list->GridTV()->setFocus();
    EXPECT_TRUE(WaitFor([&] { return !answers.texts.isEmpty(); }));
    EXPECT_EQ(answers.texts, QStringList{Message("messages.confirmations.post_note_record")});
    EXPECT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 1; }));
    EXPECT_EQ(StoredNotations(), before + 1);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A template whose name holds a dot is listed whole, applies and can be removed.
TEST_F(GloInfoPanelTest, ATemplateNamedWithADotIsUsedAndRemoved)
{
    auto* ext = qobject_cast<TrpsExtGridForm*>(list);
    ASSERT_NE(ext, nullptr);
    const QString name = QStringLiteral("Léto.2026");
    // F5: the templates; "Nový..." gives the name, OK stores it; Esc closes the templates.
    WhenModal([name](QWidget* modal) {
        auto* templates = qobject_cast<TrpsTemplates*>(modal);
        ASSERT_NE(templates, nullptr);
        WhenModal(
            [name](QWidget* editModal) {
                auto* edit = qobject_cast<TrpsTemplatesEdit*>(editModal);
                ASSERT_NE(edit, nullptr);
                kis::test::Retype(edit->edName(), name);
                edit->actOk()->trigger();
            },
            templates);
        templates->actNew()->trigger();
        EXPECT_TRUE(templates->ListBox()->findItems(name, Qt::MatchExactly).size() == 1);
        templates->close();
    });
    list->GridTV()->setFocus();
    Press(Qt::Key_F5);
    Activate(list);
    QComboBox* combo = ext->cboTemplates();
    ASSERT_GE(combo->findText(name), 0) << Errors().toStdString();
    combo->setCurrentIndex(combo->findText(name));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();

    WhenModal([name](QWidget* modal) {
        auto* templates = qobject_cast<TrpsTemplates*>(modal);
        ASSERT_NE(templates, nullptr);
        const QList<QListWidgetItem*> found = templates->ListBox()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        templates->ListBox()->setCurrentItem(found.front());
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); },
                  templates);
        templates->actDelete()->trigger();
        EXPECT_TRUE(templates->ListBox()->findItems(name, Qt::MatchExactly).isEmpty());
        templates->close();
    });
    Activate(list);
    list->GridTV()->setFocus();
    Press(Qt::Key_F5);
    EXPECT_LT(combo->findText(name), 0);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The state combo of an editor offers "Pořízeno" and the states its table passes through, as the
// company database sets them for the table, and shows the record's state.
TEST_F(GloUserWindowsTest, TheStateComboOffersTheStatesOfTheTable)
{
    Execute(
        QStringLiteral("Demo.fdb"),
        QStringLiteral("UPDATE SYS$STATES_OPTIONS SET SUP_ACTIVATED = 1 WHERE TABLE_NAME = 'GLO_UTVARY'"));
    centre->States()->SetActive(false);
    centre->States()->SetActive(true);
    const int unit = DemoInt(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"));
    TrpsEditForm* editor = OpenEditor(QStringLiteral("TGloEditUtvary"), emOpen, Variant(unit));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    auto* states = Item<QComboBox>(editor, "cbStavZaznamu");
    ASSERT_NE(states, nullptr);
    QStringList offered;
    QList<int> numbers;
    for (int i = 0; i < states->count(); ++i) {
        offered << states->itemText(i);
        numbers << states->itemData(i).toInt();
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Pořízeno"), QStringLiteral("Zařazeno"),
                                    QStringLiteral("Kontrolováno"), QStringLiteral("Aktivováno"),
                                    QStringLiteral("Uzavřeno")}));
    EXPECT_EQ(numbers, (QList<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(states->currentText(), QStringLiteral("Zařazeno"));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The groups of the selected units are ticked and cleared by the keys alone: a row entered with the
// arrows takes the space bar on its box, and OK writes what the boxes say for both units.
TEST_F(GloUserWindowsTest, TheGroupsOfTheSelectedUnitsAreTickedByTheKeys)
{
    const QString members =
        QStringLiteral("SELECT LIST(U.KOD, ',') FROM (SELECT U.KOD FROM GLO_UTVARY_SKUPINY US "
                       "JOIN GLO_UTVARY U ON U.ID = US.ID_GLO_UTVARY JOIN GLO_SKUPINY_UTVARU S ON S.ID = "
                       "US.ID_GLO_SKUPINY_UTVARU "
                       "WHERE S.KOD = '%1' AND U.KOD IN ('VYR', 'SERV') ORDER BY U.KOD) U");
    ASSERT_EQ(DemoValue(members.arg(QStringLiteral("REZ"))).AsString(), QString());
    ASSERT_EQ(DemoValue(members.arg(QStringLiteral("VYN"))).AsString(), QStringLiteral("SERV,VYR"));
    TrpsGridForm* units = OpenList(QStringLiteral("TGloGridUtvary"));
    ASSERT_TRUE(units && !units->CloseForm()) << Errors().toStdString();
    Activate(units);
    units->Grid()->View()->setFocus();
    Select(*units, QStringLiteral("KOD"), {QStringLiteral("VYR"), QStringLiteral("SERV")});
    units->UpdateActions();
    QAction* assign = units->findChild<QAction*>(QStringLiteral("actUtvarySkupiny"));
    ASSERT_TRUE(assign && assign->isEnabled());

    QStringList seen;
    WhenModal([&seen](QWidget* dialog) {
        Activate(dialog);
        auto* groups = dialog->findChild<QTreeWidget*>(QStringLiteral("GridTV"));
        ASSERT_NE(groups, nullptr);
        groups->setFocus();
        // "Režijní útvary" first (by name), then "Výnosové útvary".
        Press(Qt::Key_Home);
        Press(Qt::Key_Space);
        Press(Qt::Key_Down);
        Press(Qt::Key_Space);
        for (int row = 0; row < groups->topLevelItemCount(); ++row)
            seen << groups->topLevelItem(row)->text(0) + u'=' +
                        QString::number(groups->topLevelItem(row)->checkState(2));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    assign->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("REZ=2"), QStringLiteral("VYN=0")}));
    EXPECT_EQ(DemoValue(members.arg(QStringLiteral("REZ"))).AsString(), QStringLiteral("SERV,VYR"));
    EXPECT_EQ(DemoValue(members.arg(QStringLiteral("VYN"))).AsString(), QString());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

#include "ui/Mnemonics.h"
#include "ui/SidePages.h"
#include "ui/WindowMnemonics.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions << action->text();
    return captions;
}

// Every item of a menu gets a letter of its own: a caption's own letter stays unless an earlier
// item or a reserved letter has it, a word's first letter comes before the others, and a caption
// whose first choice another needs more gives way to it.
TEST(Mnemonics, EveryItemOfAMenuGetsALetterOfItsOwn)
{
    const struct
    {
        QStringList Items;
        QString Reserved;
        QStringList Marked;
    } cases[] = {
        {{"Kontakty", "Osoby", "Kraje"}, "", {"&Kontakty", "&Osoby", "K&raje"}},
        {{"&Nový", "&Náhled tisku", "&Tisk"}, "", {"&Nový", "Ná&hled tisku", "&Tisk"}},
        {{"Evidence vozidel", "Obchod"}, "eo", {"Evidence &vozidel", "O&bchod"}},
        {{"ab", "a"}, "", {"a&b", "&a"}},
        {{"ba", "b"}, "", {"b&a", "&b"}},
        {{"Tisk && export", "Účty"}, "t", {"Tisk && &export", "Účt&y"}},
        {{"Da&lší záznam", "Další strana"}, "", {"Da&lší záznam", "&Další strana"}},
        {{"ŘŠ", "Nový"}, "", {"ŘŠ", "&Nový"}},
    };
    for (const auto& c : cases) {
        QMenu menu;
        for (const QString& item : c.Items)
            menu.addAction(item);
        QSet<QChar> reserved;
        for (const QChar letter : c.Reserved)
            reserved << letter;
        kis::ui::AssignMnemonics(menu, reserved);
        EXPECT_EQ(Captions(menu), c.Marked) << c.Items.join(u'|').toStdString();
    }
}

// An item that gave its own letter up in one menu takes it back where it is free again, and a
// menu assigns anew as it opens, after its items changed.
TEST(Mnemonics, ASharedItemTakesItsOwnLetterBackAndAMenuAssignsAsItOpens)
{
    QAction next(QStringLiteral("Da&lší záznam"));
    QMenu crowded;
    crowded.addAction(QStringLiteral("&Limity"));
    crowded.addAction(&next);
    kis::ui::AssignMnemonics(crowded);
    EXPECT_EQ(next.text(), QStringLiteral("&Další záznam"));
    QMenu free;
    free.addAction(&next);
    kis::ui::AssignMnemonics(free);
    EXPECT_EQ(next.text(), QStringLiteral("Da&lší záznam"));

    QMenu growing;
    kis::ui::KeepMnemonics(growing);
    growing.addAction(QStringLiteral("Ab"));
    kis::ui::AssignMnemonics(growing);
    growing.addAction(QStringLiteral("A"));
    emit growing.aboutToShow();
    EXPECT_EQ(Captions(growing), (QStringList{QStringLiteral("A&b"), QStringLiteral("&A")}));
}

// A window's controls take letters of their own: its menus' letters stay, its buttons keep theirs
// before its labels, a button or a page without a letter gets one, the controls of two pages of
// one page control share letters and those of two page controls side by side do not.
TEST(WindowMnemonics, AWindowsControlsTakeLettersOfTheirOwn)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* menus = new QMenuBar(&window);
    menus->addMenu(QStringLiteral("&Editace"));
    layout->setMenuBar(menus);
    const auto labelled = [](QWidget* parent, const QString& caption) {
        auto* label = new QLabel(caption, parent);
        label->setBuddy(new QLineEdit(parent));
        parent->layout()->addWidget(label);
        parent->layout()->addWidget(label->buddy());
        return label;
    };
    QLabel* password = labelled(&window, QStringLiteral("&Zadání hesla:"));
    QLabel* editor = labelled(&window, QStringLiteral("&Editor:"));
    auto* cancel = new QPushButton(QStringLiteral("&Zrušit"), &window);
    auto* add = new QPushButton(QStringLiteral("Přidat"), &window);
    layout->addWidget(cancel);
    layout->addWidget(add);
    QList<QLabel*> names;
    QList<QTabWidget*> pageControls;
    for (int control = 0; control < 2; ++control) {
        auto* pages = pageControls.emplace_back(new QTabWidget(&window));
        layout->addWidget(pages);
        for (const QString& caption : {QStringLiteral("&Obecné"), QStringLiteral("Obecné")}) {
            auto* page = new QWidget;
            page->setLayout(new QVBoxLayout);
            names << labelled(page, QStringLiteral("&Jméno:"));
            pages->addTab(page, caption);
        }
    }

    kis::ui::AssignWindowMnemonics(window);
    EXPECT_EQ(menus->actions().constFirst()->text(), QStringLiteral("&Editace"));
    EXPECT_EQ(cancel->text(), QStringLiteral("&Zrušit"));
    EXPECT_EQ(add->text(), QStringLiteral("&Přidat"));
    EXPECT_EQ(password->text(), QStringLiteral("Zadání &hesla:"));
    EXPECT_EQ(editor->text(), QStringLiteral("E&ditor:"));
    EXPECT_EQ(pageControls[0]->tabText(0), QStringLiteral("&Obecné"));
    EXPECT_EQ(pageControls[0]->tabText(1), QStringLiteral("O&becné"));
    EXPECT_EQ(pageControls[1]->tabText(0), QStringLiteral("Obe&cné"));
    QStringList shown;
    for (const QLabel* name : std::as_const(names))
        shown << name->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Jméno:"), QStringLiteral("&Jméno:"),
                                  QStringLiteral("J&méno:"), QStringLiteral("J&méno:")}));
    // Assigned again, every letter stays where it is.
    kis::ui::AssignWindowMnemonics(window);
    EXPECT_EQ(editor->text(), QStringLiteral("E&ditor:"));
    EXPECT_EQ(names.last()->text(), QStringLiteral("J&méno:"));
}

// The captions of a side panel's pages give way to the window's own labels and take the letters
// left; the controls on its pages take theirs after them, whether a page is open or not.
TEST(WindowMnemonics, SidePagesGiveWayToTheWindowsLabels)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new QLabel(QStringLiteral("&Datum:"), &window);
    date->setBuddy(new QLineEdit(&window));
    layout->addWidget(date);
    layout->addWidget(date->buddy());
    auto* side = new kis::ui::SidePages(&window);
    layout->addWidget(side);
    auto* documents = new QWidget;
    documents->setLayout(new QVBoxLayout);
    auto* name = new QLabel(QStringLiteral("&Název:"), documents);
    name->setBuddy(new QLineEdit(documents));
    documents->layout()->addWidget(name);
    documents->layout()->addWidget(name->buddy());
    side->addItem(documents, QStringLiteral("&Dokumenty"));
    side->addItem(new QWidget, QStringLiteral("Poznámky"));
    EXPECT_EQ(side->currentIndex(), -1);

    kis::ui::AssignWindowMnemonics(window);
    EXPECT_EQ(date->text(), QStringLiteral("&Datum:"));
    EXPECT_EQ(side->itemText(0), QStringLiteral("D&okumenty"));
    EXPECT_EQ(side->itemText(1), QStringLiteral("&Poznámky"));
    EXPECT_EQ(name->text(), QStringLiteral("&Název:"));
}

} // namespace

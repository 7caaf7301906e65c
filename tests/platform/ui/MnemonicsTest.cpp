#include "ui/Mnemonics.h"

#include <QAction>
#include <QMenu>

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

} // namespace

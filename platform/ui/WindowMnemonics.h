#pragma once

#include <QList>
#include <QString>

class QKeyEvent;
class QObject;
class QWidget;

namespace kis::ui {

// What an Alt letter of a window reaches: the buddy of a label, a button, a group box, a page of a
// tab bar, a menu of a menu bar, an action or a shortcut keyed Alt and the letter.
struct MnemonicHolder
{
    QChar Letter;
    QObject* Holder = nullptr;
    QString Caption;
};

// The holders the window shows and enables now, as the keys find them: those of the window's
// hidden pages and of the windows it holds (a dialog, a drop-down) are not the window's.
QList<MnemonicHolder> MnemonicHolders(const QWidget& window);
// The letter (lower case) of a key pressed with Alt alone; null for any other key.
QChar AltLetterOf(const QKeyEvent& key);

// Gives the window's controls Alt letters of their own, as its menus have: no two controls the
// window shows at one time share a letter, and every button and page has one where its caption
// has a letter to give. The letters of the window's menu bar and of its actions' Alt keys stay;
// then the buttons keep theirs, then the tabs of page controls, then the labels and the rest in
// the window's order, then the controls of the pages; the pages of a side panel's tool box give
// way to all of them. A control whose letter is taken gets a free one of its caption. The controls
// of two pages of one page control never show together and may share letters.
void AssignWindowMnemonics(QWidget& window);

} // namespace kis::ui

#pragma once

#include <QList>
#include <QSet>
#include <QString>

class QMenu;
class QWidget;

namespace kis::ui {

// The letter a caption marks with "&" (lower case), null when it marks none; "&&" is a plain "&".
QChar MnemonicOf(const QString& caption);
// The caption with its mark moved before the character at the position of the plain text (the
// caption without marks); the plain text alone for a negative position.
QString WithMnemonicAt(const QString& caption, qsizetype position);
// The caption without its marks ("&&" a plain "&").
QString PlainCaption(const QString& caption);
// For each text (without marks) the position of a letter of its own that no other text and none
// of the taken letters holds, -1 for a text left without: as many texts as can be get one, each
// the first free letter that begins a word of it, else the first free letter in it.
QList<qsizetype> ChooseLetters(const QList<QString>& texts, const QSet<QChar>& taken);

// Gives every shown item of a menu or menu bar an Alt letter of its own. An item keeps the letter
// its caption marks unless an earlier item or the reserved letters hold it; any other item takes
// the first free letter that begins a word of its caption, else the first free letter in it.
// Letters are those of the English alphabet and digits, which every keyboard has.
void AssignMnemonics(QWidget& menuOrBar, const QSet<QChar>& reserved = {});
// Letters the menu bar leaves to others from now on (the menus of the windows it holds); its
// items take their letters anew.
void ReserveMnemonics(QWidget& menuBar, const QSet<QChar>& letters);
// Assigns the menu's letters again whenever it is about to open, as its items come and go.
void KeepMnemonics(QMenu& menu);

} // namespace kis::ui

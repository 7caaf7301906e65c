#pragma once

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

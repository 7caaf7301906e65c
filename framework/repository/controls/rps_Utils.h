#pragma once

#include <QList>
#include <QString>

#include <memory>

class QComboBox;
class QDockWidget;
class QTabWidget;
class QWidget;

// Layout constants of the framework's windows.
inline constexpr int ciComboMinWidth = 54;
inline constexpr double ciFormSizeRatioMin = 1.25;
inline constexpr double ciFormSizeRatioMax = 1.4;
inline constexpr int ciFormWidthMax = 870;
inline constexpr int ciFormHeightMax = 650;
// Margin of the first control of a generated page.
inline constexpr int ciCompStartOffset = 8;
// Vertical step between generated controls.
inline constexpr int ciCompOffset = 24;

enum TTestMaxFormSizeTypes
{
    mfsOk,
    mfsWidthOver,
    mfsHeightOver
};

// Rounds half away from zero to `digits` decimal places (negative: to tens, hundreds, ...).
// |digits| above 12 raises std::range_error.
double ClassicRoundTo(double value, int digits);
// Words are runs of characters not in `delimiters`. The 1-based position of the first character
// of the n-th word, 0 when there are fewer words.
int WordPosition(int n, const QString& text, const QString& delimiters);
// The n-th word; empty when there is none.
QString ExtractWord(int n, const QString& text, const QString& delimiters);

// Adds the item unless the list holds it; creates the list when there is none. True when added.
template <class T> bool ListAddSingle(std::unique_ptr<QList<T>>& list, const T& item)
{
    if (!list)
        list = std::make_unique<QList<T>>();
    if (list->contains(item))
        return false;
    list->append(item);
    return true;
}

// Removes the item; a list that becomes empty is freed.
template <class T> void ListRemove(std::unique_ptr<QList<T>>& list, const T& item)
{
    if (!list)
        return;
    list->removeAll(item);
    if (list->isEmpty())
        list.reset();
}

// Focuses the first control that is shown and can take the focus; a radio button only when it
// is the checked one of its group. Never raises.
void FocusSome(const QList<QWidget*>& controls);
// Focuses the control when it is shown and can take the focus. Never raises.
void Focus(QWidget* control);

bool TestFormSidesRatio(int width, int height);
TTestMaxFormSizeTypes TestMaxFormSize(int width, int height);

// Narrows the combo box to its widest item text and a margin when that stays below maxWidth;
// nothing for none or an empty list.
void AdjustComboBoxWidth(QComboBox* combo, int maxWidth);

// Keeps the focused control of a dock panel, and an edit's selection, across docking,
// floating and re-docking the panel.
void DockHookupEvents(QDockWidget* dock);

// The name of the record state of that index (0 "Pořízeno" to 6 "Uzavřeno") from the centre's
// state catalogue, the system's own name when the catalogue has none.
QString RecordStateName(int index);

// Moves the pages of a designed page control to the end of another, in order, with their captions.
void MoveTabPages(QTabWidget& from, QTabWidget& to);

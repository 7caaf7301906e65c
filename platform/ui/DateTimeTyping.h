#pragma once

class QDateTimeEdit;

namespace kis::ui {

// Every date and time edit of the program takes a whole value typed as people type it, however it
// was entered (Tab, a click) and wherever a click put the cursor: the first key typed after entering
// it or clicking into it fills it from its first part (the day, the hours), and a separator typed
// after a part that filled itself ("06" of "06:45", "01" of "01.02.2024") moves no further. Where
// the arrow keys put the cursor, typing goes on there.

// An edit whose minimum is no value, shown as a blank. Delete clears it; what is typed into the
// blank fills it, the date starting from today.
void MakeNullable(QDateTimeEdit& edit);
// Whether the edit holds no value: a nullable edit at its minimum (a time of 00:00 too).
bool ShowsNull(const QDateTimeEdit& edit);

} // namespace kis::ui

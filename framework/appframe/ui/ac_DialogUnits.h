#pragma once

#include <QFont>

// Measures of hand-built dialogs in dialog units of their font: a horizontal unit is a quarter
// of the font's average character width, a vertical unit an eighth of its text height.
class TacDialogUnits
{
public:
    explicit TacDialogUnits(const QFont& font);

    int X(int horizontalUnits) const { return horizontalUnits * m_charWidth / 4; }
    int Y(int verticalUnits) const { return verticalUnits * m_charHeight / 8; }

private:
    int m_charWidth;
    int m_charHeight;
};

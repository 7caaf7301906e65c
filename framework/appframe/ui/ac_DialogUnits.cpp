/*
 * Takes the average character width from the 52 upper-case and lower-case letters, rounded down.
 */
#include "ac_DialogUnits.h"

#include <QFontMetrics>

TacDialogUnits::TacDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    m_charWidth =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
        52;
    m_charHeight = metrics.height();
}

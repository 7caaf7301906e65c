/*
 * Carries a window's position between the live window, the numbers of the placement and the comma
 * texts the settings keep. Read takes the numbers off the window; for opening, they come from
 * ReadNormPos or CentreOnMainWindow, and only ApplyNormal moves the window, after fitting the
 * rectangle into the space there is. For an MDI child all of this works on its sub-window, not on
 * the form.
 */
#include "rps_FormPlacement.h"

#include "appframe/ui/ac_Form.h"
#include "repository/controls/rps_Utils.h"

#include "appframe/centre/ac_ModuleCentre.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

namespace {

const QString Delimiters = QStringLiteral(" ,");

int Word(const QString& text, int n, int fallback)
{
    bool ok = false;
    const int value = ExtractWord(n, text, Delimiters).toInt(&ok);
    return ok ? value : fallback;
}

// The MDI frame of a child, else the form itself.
QWidget* FormWindowOf(TacForm& form)
{
    if (QMdiSubWindow* sub = form.MDISubWindow())
        return sub;
    return &form;
}

// The space a window has: its MDI area's viewport, else its screen's available part.
QRect AvailableArea(TacForm& form)
{
    if (const QMdiSubWindow* sub = form.MDISubWindow()) {
        if (const QMdiArea* area = sub->mdiArea())
            return area->viewport()->rect();
        // Without an area the empty rectangle makes FitRectInto leave the placement as it is.
        return {};
    }
    const QScreen* screen = form.screen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QRect FitRectInto(QRect rect, const QRect& area)
{
    if (area.isEmpty())
        return rect;
    // Shrinking comes before moving, because std::clamp needs a lower bound that is not above the
    // upper one. In an area 1000 wide from 0, a rectangle 300 wide at 900 has the upper bound 700
    // and moves there.
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.left() + area.width() - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.top() + area.height() - rect.height()));
    return rect;
}

TrpsFormPlacement TrpsFormPlacement::Read(TacForm& form, const QRect& normalGeometry)
{
    TrpsFormPlacement placement;
    QWidget* window = FormWindowOf(form);
    QRect normal = window->geometry();
    if (form.IsMDIChild()) {
        if ((window->isMaximized() || window->isMinimized()) && normalGeometry.isValid())
            normal = normalGeometry;
    } else if ((window->isMaximized() || window->isMinimized()) && window->normalGeometry().isValid()) {
        normal = window->normalGeometry();
    }
    placement.Left = normal.left();
    // Right and Bottom lie one past the last pixel, unlike QRect::right(): left 100 and width 400
    // give 500, and ApplyNormal gets the 400 back by subtraction.
    placement.Top = normal.top();
    placement.Right = normal.left() + normal.width();
    placement.Bottom = normal.top() + normal.height();
    placement.ShowCmd = window->isMinimized() ? 2 : window->isMaximized() ? 3 : 1;
    return placement;
}

void TrpsFormPlacement::ReadMinMaxPos(const QString& text)
{
    MinPosition = {Word(text, 1, 0), Word(text, 2, 0)};
    MaxPosition = {Word(text, 3, 0), Word(text, 4, 0)};
}

QString TrpsFormPlacement::MinMaxPosText() const
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(MinPosition.x())
        .arg(MinPosition.y())
        .arg(MaxPosition.x())
        .arg(MaxPosition.y());
}

void TrpsFormPlacement::ReadNormPos(const QString& text, const QRect& current)
{
    Left = Word(text, 1, current.left());
    Top = Word(text, 2, current.top());
    // Builds on the Left just read: "50,60" with a current size of 400 by 300 gives 50,60,450,360.
    Right = Word(text, 3, Left + current.width());
    Bottom = Word(text, 4, Top + current.height());
}

QString TrpsFormPlacement::NormPosText() const
{
    return QStringLiteral("%1,%2,%3,%4").arg(Left).arg(Top).arg(Right).arg(Bottom);
}

void TrpsFormPlacement::CentreOnMainWindow(TacForm& form)
{
    const QSize size = FormWindowOf(form)->size();
    int left = 0;
    int top = 0;
    const QMainWindow* main = acMainWindow();
    if (main && main->property("ClientHeightDiff").isValid() && main->property("ClientWidthDiff").isValid()) {
        // Half of the free space: a main window 1200 wide, less 200, leaves a window 400 wide at
        // left 300. The max keeps a window larger than that space from getting a negative offset.
        top = std::max(0, (main->height() - main->property("ClientHeightDiff").toInt() - size.height()) / 2);
        left = std::max(0, (main->width() - size.width() - main->property("ClientWidthDiff").toInt()) / 2);
    }
    // A window of its own stands over the main window, not at the screen's corner.
    if (main && !form.IsMDIChild()) {
        left += main->geometry().left();
        top += main->geometry().top();
    }
    Left = left;
    Top = top;
    Right = left + size.width();
    Bottom = top + size.height();
}

QRect TrpsFormPlacement::ApplyNormal(TacForm& form) const
{
    const QRect rect = FitRectInto(QRect(Left, Top, Right - Left, Bottom - Top), AvailableArea(form));
    FormWindowOf(form)->setGeometry(rect);
    return rect;
}

Qt::WindowStates TrpsFormPlacement::WindowState() const
{
    // Read gives 1, 2 or 3; 6 and 7 also count as minimised, and any other value, 0 included, as
    // normal.
    switch (ShowCmd) {
    case 2:
    case 6:
    case 7:
        return Qt::WindowMinimized;
    case 3:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

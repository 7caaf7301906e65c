#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class TacForm;

// A window's placement as the form settings keep it: flags, show command (1 normal,
// 2 minimised, 3 maximised), minimised and maximised positions, and the normal rectangle as
// left, top, right, bottom. An MDI child's rectangle lies in its MDI area, any other window's on
// the screen.
struct TrpsFormPlacement
{
    static constexpr int SetMinPosition = 1;

    int Flags = 0;
    int ShowCmd = 0;
    QPoint MinPosition{-1, -1};
    QPoint MaxPosition{-1, -1};
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    // The form's placement now; `normalGeometry` is an MDI child's rectangle while it is not
    // maximised or minimised (its frame keeps that to itself).
    static TrpsFormPlacement Read(TacForm& form, const QRect& normalGeometry);

    // "x,y,x,y" of the minimised and the maximised position; a word that is no number counts 0.
    void ReadMinMaxPos(const QString& text);
    QString MinMaxPosText() const;
    // "left,top,right,bottom"; a missing word keeps the current left or top, or gives the
    // current width or height from the left or top just read.
    void ReadNormPos(const QString& text, const QRect& current);
    QString NormPosText() const;
    // A window opened for the first time: centred in the main window's client area, less the
    // main window's "ClientWidthDiff" and "ClientHeightDiff" (0 when it has none).
    void CentreOnMainWindow(TacForm& form);

    // Puts the form's window at the normal rectangle, moved and if need be shrunk into the space
    // it has now (the MDI area, or the screen); the rectangle taken.
    QRect ApplyNormal(TacForm& form) const;
    // The window state the show command stands for.
    Qt::WindowStates WindowState() const;
};

// The rectangle moved, and shrunk where it is larger, so that it lies inside the area.
QRect FitRectInto(QRect rect, const QRect& area);

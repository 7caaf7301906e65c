#pragma once

#include <QObject>
#include <QPointer>

class QMdiArea;
class QMenuBar;

// The Alt letters of the window in front of the MDI area are its own: its pages, labels, buttons,
// its menus and the Alt keys of its actions win over the main menu's items of the same letter,
// which step aside while the keys find the window's. A letter the window leaves free still opens
// the main menu.
class TFrontWindowLetters : public QObject
{
    Q_OBJECT
public:
    TFrontWindowLetters(QMdiArea& area, QMenuBar& mainMenu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window in front whose controls hold the keyboard; none while the keys are elsewhere.
    QWidget* FrontWindow() const;
    bool MainMenuHolds(QChar letter) const;
    void StepAside();
    void ComeBack();

    QMdiArea& m_area;
    QPointer<QMenuBar> m_mainMenu;
    bool m_aside = false;
};

#include "FrontWindowLetters.h"

#include "ui/Mnemonics.h"
#include "ui/WindowMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <algorithm>

TFrontWindowLetters::TFrontWindowLetters(QMdiArea& area, QMenuBar& mainMenu)
    : QObject(&area), m_area(area), m_mainMenu(&mainMenu)
{
    qApp->installEventFilter(this);
}

QWidget* TFrontWindowLetters::FrontWindow() const
{
    QMdiSubWindow* front = m_area.activeSubWindow();
    const QWidget* focus = QApplication::focusWidget();
    if (!front || !front->widget() || !focus || !front->isAncestorOf(focus) ||
        QApplication::activeWindow() != m_area.window())
        return nullptr;
    return front->widget();
}

bool TFrontWindowLetters::MainMenuHolds(QChar letter) const
{
    for (const QAction* menu : m_mainMenu->actions())
        if (menu->isVisible() && kis::ui::MnemonicOf(menu->text()) == letter)
            return true;
    return false;
}

bool TFrontWindowLetters::eventFilter(QObject* watched, QEvent* event)
{
    // Qt asks the focused control whether it takes the key itself before it looks for the key's
    // shortcuts; the main menu steps aside right then and comes back once the key has been sent.
    if (event->type() == QEvent::ShortcutOverride) {
        ComeBack();
        const QChar letter = kis::ui::AltLetterOf(*static_cast<QKeyEvent*>(event));
        if (m_mainMenu && !letter.isNull() && MainMenuHolds(letter))
            if (const QWidget* front = FrontWindow()) {
                const QList<kis::ui::MnemonicHolder> holders = kis::ui::MnemonicHolders(*front);
                if (std::any_of(
                        holders.cbegin(), holders.cend(),
                        [letter](const kis::ui::MnemonicHolder& holder) { return holder.Letter == letter; }))
                    StepAside();
            }
    } else if (event->type() == QEvent::KeyRelease) {
        ComeBack();
    }
    return QObject::eventFilter(watched, event);
}

void TFrontWindowLetters::StepAside()
{
    // A disabled menu bar holds no shortcut; the bar is enabled again before it is painted.
    m_aside = true;
    m_mainMenu->setEnabled(false);
    QMetaObject::invokeMethod(this, &TFrontWindowLetters::ComeBack, Qt::QueuedConnection);
}

void TFrontWindowLetters::ComeBack()
{
    if (!m_aside)
        return;
    m_aside = false;
    if (m_mainMenu)
        m_mainMenu->setEnabled(true);
}

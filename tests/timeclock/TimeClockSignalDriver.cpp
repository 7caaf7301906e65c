// Built with the time clock's own main: a worker logs in with the keys (the one company database is
// taken), goes with the arrow keys to the activity "Porada" and starts it with Enter. The program
// says "RUNNING" once the activity runs; the test then ends it with a signal.
#include "vpr_frm_Prihlaseni.h"
#include "vpr_frm_Stopky.h"

#include "workreports/forms/vpr_u_stopkydelegates.h"

#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const QString Activity = QStringLiteral("Porada");

class TWorkerAtTheKeys : public QObject
{
public:
    explicit TWorkerAtTheKeys(QObject* parent) : QObject(parent)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &TWorkerAtTheKeys::Act);
        timer->start(20);
    }

private:
    void Act()
    {
        if (auto* login = qobject_cast<TVprFrmPrihlaseni*>(QApplication::activeModalWidget())) {
            if (!m_loggedIn)
                LogIn(*login);
            return;
        }
        TVprFrmStopky* window = ClockWindow();
        if (!window || window->Starting() || m_running)
            return;
        if (window->Running().IsRunning) {
            m_running = true;
            std::printf("RUNNING\n");
            std::fflush(stdout);
            return;
        }
        window->activateWindow();
        QAbstractItemView* activities = window->ActivitiesGrid()->View();
        activities->setFocus();
        if (m_steps++ == 0)
            QTest::keyClick(activities, Qt::Key_Home);
        else if (VprFocusedValue(*window->ActivitiesGrid(), QStringLiteral("POPIS")).AsString() != Activity)
            QTest::keyClick(activities, Qt::Key_Down);
        else
            QTest::keyClick(activities, Qt::Key_Return);
    }

    void LogIn(TVprFrmPrihlaseni& login)
    {
        m_loggedIn = true;
        // The name when the dialog does not remember it, then the password; Enter presses OK.
        if (login.focusWidget() == login.findChild<QLineEdit*>(QStringLiteral("edJmeno"))) {
            QTest::keyClicks(login.focusWidget(), QStringLiteral("novak"));
            QTest::keyClick(login.focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClicks(login.focusWidget(), QStringLiteral("heslo"));
        QTest::keyClick(login.focusWidget(), Qt::Key_Return);
    }

    static TVprFrmStopky* ClockWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TVprFrmStopky*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }

    bool m_loggedIn = false;
    bool m_running = false;
    int m_steps = 0;
};

void StartTheWorker()
{
    new TWorkerAtTheKeys(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartTheWorker)

// Drives the started program as a user would, from inside its process (preloaded by the test):
// logs in with the suggested user, names the company and takes what else the first start's
// configuration wizard proposes, waits for the main window, opens the module windows named in
// KIS_DRIVER_OPEN (class names separated by ",") from the main menu and saves a picture of the
// main window before and after each one into KIS_DRIVER_OUT. Any other window that asks the user
// something ends the run: its text goes to "unexpected.txt" and the program ends with code 3.
// With KIS_DRIVER_USER (and KIS_DRIVER_PASSWORD) it logs in as that user instead; with
// KIS_DRIVER_PREVIEW ("folder caption/report caption") it previews that report from the report
// explorer and leaves the program to it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <utility>

namespace {

class Driver : public QObject
{
public:
    explicit Driver(QObject* owner)
        : QObject(owner), m_out(qEnvironmentVariable("KIS_DRIVER_OUT")),
          m_pending(qEnvironmentVariable("KIS_DRIVER_OPEN").split(u',', Qt::SkipEmptyParts)),
          m_preview(qEnvironmentVariable("KIS_DRIVER_PREVIEW").split(u'/'))
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start();
    }

private:
    void Step()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (window->objectName() == QLatin1String("frmLogin")) {
                if (const QString user = qEnvironmentVariable("KIS_DRIVER_USER"); !user.isEmpty()) {
                    window->findChild<QLineEdit*>(QStringLiteral("edUser"))->setText(user);
                    window->findChild<QLineEdit*>(QStringLiteral("edPassword"))
                        ->setText(qEnvironmentVariable("KIS_DRIVER_PASSWORD"));
                }
                if (auto* login = window->findChild<QAbstractButton*>(QStringLiteral("btnLogin")))
                    login->click();
                return;
            }
            // The first start's configuration wizard, taking what it proposes, and its last word.
            if (qstrcmp(window->metaObject()->className(), "TAdmDlgConfigurationWizard") == 0 &&
                window == QApplication::activeModalWidget()) {
                // The company's names are the user's to give; the rest is as the wizard proposes.
                for (const auto& [name, text] : {std::pair{"edCompanyShortName", "Moje firma"},
                                                 std::pair{"edCompanyName", "Moje firma s.r.o."}}) {
                    auto* edit = window->findChild<QLineEdit*>(QLatin1String(name));
                    if (edit && edit->isVisible() && edit->isEnabled() && edit->text().isEmpty())
                        edit->setText(QString::fromUtf8(text));
                }
                // Clicked from the event loop: the finish asks in a box of its own, and this timer
                // does not fire again while its own call waits in that box.
                if (auto* next = window->findChild<QAbstractButton*>(QStringLiteral("btnNext")))
                    QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
            if (const auto* text = window->findChild<QLabel*>(QStringLiteral("Message"));
                text && text->text().startsWith(u"Konfigurace je uložena")) {
                if (auto* ok = window->findChild<QAbstractButton*>(QStringLiteral("OK")))
                    ok->click();
                return;
            }
            if (qobject_cast<QDialog*>(window)) {
                Fail(window);
                return;
            }
        }
        auto* main = qobject_cast<QMainWindow*>(FindMainWindow());
        if (!main)
            return;
        QMdiArea* area = main->findChild<QMdiArea*>(QStringLiteral("MDIArea"));
        if (!area)
            return;
        if (!m_mainSaved) {
            m_mainSaved = Save(*main, QStringLiteral("kestrovan-main-window.png"));
            return;
        }
        if (m_preview.size() == 2) {
            Preview(*main, *area);
            return;
        }
        if (!m_opened.isEmpty()) {
            // The window opened last shows its rows: its picture beside the main window's.
            QMdiSubWindow* active = area->activeSubWindow();
            const auto* rows = active ? active->widget()->findChild<QAbstractItemView*>() : nullptr;
            if (!rows || !rows->model() || rows->model()->rowCount() == 0)
                return;
            Save(*main, QStringLiteral("kestrovan-%1.png").arg(m_opened));
            QFile shown(QDir(m_out).filePath(m_opened + QStringLiteral(".caption")));
            if (shown.open(QIODevice::WriteOnly))
                shown.write(active->widget()->windowTitle().toUtf8());
            m_opened.clear();
            return;
        }
        if (m_pending.isEmpty()) {
            m_timer.stop();
            main->close();
            return;
        }
        const QString className = m_pending.takeFirst();
        // The module list of the company database names the classes in its own letter case.
        QAction* action = nullptr;
        QStringList present;
        for (QAction* item : main->findChildren<QAction*>()) {
            if (item->objectName().compare(QStringLiteral("act") + className, Qt::CaseInsensitive) == 0)
                action = item;
            if (item->objectName().startsWith(QLatin1String("act")))
                present << item->objectName();
        }
        if (!action) {
            Write(QStringLiteral("unexpected.txt"), QStringLiteral("Žádná položka nabídky pro ") + className +
                                                        QStringLiteral(" (") + present.join(u' ') + u')');
            QApplication::exit(3);
            return;
        }
        m_opened = className;
        action->trigger();
    }

    // One step towards the report's preview: the explorer, its folder, the report, the preview.
    void Preview(QMainWindow& main, QMdiArea& area)
    {
        QMdiSubWindow* active = area.activeSubWindow();
        auto* folders =
            active ? active->widget()->findChild<QTreeWidget*>(QStringLiteral("tvFolders")) : nullptr;
        if (!folders) {
            if (auto* explorer = main.findChild<QAction*>(QStringLiteral("actReportExplorer")))
                explorer->trigger();
            return;
        }
        const QList<QTreeWidgetItem*> folder =
            folders->findItems(m_preview[0], Qt::MatchExactly | Qt::MatchRecursive);
        if (folder.isEmpty())
            return;
        if (folders->currentItem() != folder.front()) {
            folders->setCurrentItem(folder.front());
            return;
        }
        const auto* grid = active->widget()->findChild<QWidget*>(QStringLiteral("Grid"));
        auto* reports = grid ? grid->findChild<QTreeView*>() : nullptr;
        QModelIndexList found;
        for (int column = 0;
             reports && reports->model() && column < reports->model()->columnCount() && found.isEmpty();
             ++column)
            found = reports->model()->match(reports->model()->index(0, column), Qt::DisplayRole, m_preview[1],
                                            1, Qt::MatchExactly | Qt::MatchRecursive);
        auto* preview = active->widget()->findChild<QAction*>(QStringLiteral("actPrintPreview"));
        if (found.isEmpty() || !preview)
            return;
        if (reports->currentIndex().row() != found.front().row()) {
            reports->setCurrentIndex(found.front());
            return;
        }
        if (!preview->isEnabled())
            return;
        // The preview waits for its query from the event loop; this driver has done its part.
        m_timer.stop();
        QMetaObject::invokeMethod(preview, &QAction::trigger, Qt::QueuedConnection);
    }

    QWidget* FindMainWindow() const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName() == QLatin1String("TfrmMain"))
                return window;
        return nullptr;
    }

    bool Save(QWidget& window, const QString& name) const
    {
        QCoreApplication::processEvents();
        return window.grab().save(QDir(m_out).filePath(name));
    }

    void Write(const QString& name, const QString& text) const
    {
        QFile file(QDir(m_out).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(text.toUtf8() + '\n');
    }

    void Fail(QWidget* dialog)
    {
        QString text = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            text += u'\n' + box->text();
        for (const QWidget* child : dialog->findChildren<QWidget*>())
            if (const QVariant shown = child->property("text"); shown.isValid() && child->isVisible())
                text += u'\n' + shown.toString();
        Write(QStringLiteral("unexpected.txt"), text);
        m_timer.stop();
        QApplication::exit(3);
    }

    QString m_out;
    QStringList m_pending;
    QStringList m_preview;
    QString m_opened;
    bool m_mainSaved = false;
    QTimer m_timer;
};

void StartDriver()
{
    if (qEnvironmentVariableIsEmpty("KIS_DRIVER_OUT"))
        return;
    // Created once the event loop runs, owned by the application.
    QTimer::singleShot(0, qApp, [] { new Driver(qApp); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)

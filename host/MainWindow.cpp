#include "MainWindow.h"

#include "appframe/ac_AppCentre.h"
#include "appframe/ac_Component.h"
#include "appframe/ac_Form.h"
#include "appframe/ac_ModuleCentre.h"

#include "kis/BuildInfo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>

TfrmMain::TfrmMain(TacAppCentre& centre, QWidget* parent) : QMainWindow(parent), m_centre(centre)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("Kestrovan IS"));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdiArea);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Soubor"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* change =
        file->addAction(QStringLiteral("&Změnit databázi..."), this, &TfrmMain::ChangeDatabaseRequested);
    change->setObjectName(QStringLiteral("actChangeDatabase"));
    QAction* logout = file->addAction(QStringLiteral("&Odhlásit"), this, &TfrmMain::LogoutRequested);
    logout->setObjectName(QStringLiteral("actLogout"));
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Konec"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("actExit"));
    quit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Okna"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindows"));
    m_windowMenu->addAction(QStringLiteral("&Kaskádovitě"), m_mdiArea, &QMdiArea::cascadeSubWindows);
    m_windowMenu->addAction(QStringLiteral("&Dlaždice"), m_mdiArea, &QMdiArea::tileSubWindows);
    m_windowMenu->addAction(QStringLiteral("&Zavřít všechna okna"), m_mdiArea, &QMdiArea::closeAllSubWindows);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Nápověda"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* contents = help->addAction(QStringLiteral("&Obsah nápovědy"), this,
                                        [this] { m_centre.HTMLHelp_Topic(QString()); });
    contents->setObjectName(QStringLiteral("actHelpContents"));
    contents->setShortcut(QKeySequence::HelpContents);
    contents->setEnabled(m_centre.HelpFileExists());
    help->addAction(QStringLiteral("&O programu"), this, [this] {
        QMessageBox::about(
            this, QStringLiteral("O programu"),
            QStringLiteral("Kestrovan IS\nVerze programu %1").arg(QStringLiteral(KIS_VERSION)));
    });
    // Every action the user starts is written to the log.
    connect(menuBar(), &QMenuBar::triggered, this,
            [this](QAction* action) { m_centre.AppOnActionExecute(action); });
    resize(1024, 700);
}

QString TfrmMain::FormCaption(const QString& className) const
{
    return m_captions.value(className.toLower(), className);
}

void TfrmMain::BuildModuleMenus()
{
    qDeleteAll(m_moduleMenus);
    m_moduleMenus.clear();
    m_captions.clear();
    if (TacResources* resources = m_centre.Resources()) {
        resources->SetReadSubnodes(true);
        resources->SetFindDepth(4);
        resources->SetReadValues(false);
        if (const auto nodes = resources->ReadDomain(QStringLiteral("modules")))
            for (int i = 0; i < nodes->Count(); ++i)
                if (nodes->Resources(i).NodeType == ntClass && !nodes->Resources(i).Description.isEmpty())
                    m_captions.insert(nodes->Names(i).section(u'.', -1).toLower(),
                                      nodes->Resources(i).Description);
    }
    std::vector<TacModuleCentre*> modules;
    for (int i = 0; i < m_centre.GetCount(); ++i)
        if (TacModuleCentre* module = m_centre.GetModule(i); module && !module->Internal())
            modules.push_back(module);
    std::stable_sort(modules.begin(), modules.end(), [](const TacModuleCentre* a, const TacModuleCentre* b) {
        return a->Position() < b->Position();
    });
    for (TacModuleCentre* module : modules) {
        const QString caption = module->Caption().isEmpty() ? module->objectName() : module->Caption();
        auto* menu = new QMenu(caption, this);
        menu->setObjectName(QStringLiteral("mnu") + module->objectName());
        menu->setToolTipsVisible(true);
        menu->menuAction()->setToolTip(module->Hint());
        if (module->SmallImageIndex() >= 0)
            menu->setIcon(m_centre.ModuleSmallImages().Icon(module->SmallImageIndex()));
        const TacPackageInfo& package = module->PackageInfo();
        for (int f = 0; f < package.GetFormInfosCount(); ++f) {
            const TacFormInfo* form = package.GetFormInfos(f);
            // Lists open from the menu; editors open from their lists.
            if (!form->FormClassName().contains(QLatin1String("grid"), Qt::CaseInsensitive) ||
                !form->IsRightEnabled(0))
                continue;
            const QString className = form->FormClassName();
            QAction* action = menu->addAction(FormCaption(className), this,
                                              [this, className] { OpenFormClass(className); });
            action->setObjectName(QStringLiteral("act") + className);
            if (form->ImageIndex() >= 0)
                action->setIcon(m_centre.FormSmallImages().Icon(form->ImageIndex()));
        }
        menuBar()->insertMenu(m_windowMenu->menuAction(), menu);
        m_moduleMenus.append(menu);
    }
    UpdateStatus();
}

void TfrmMain::OpenFormClass(const QString& className)
{
    const QMetaObject* metaObject = m_centre.GetClass(className, true);
    if (!metaObject)
        return; // the centre said why
    QObject* owner = m_centre.FindModuleCentre(className);
    QObject* created = metaObject->newInstance(Q_ARG(QObject*, owner), Q_ARG(const TVarList*, nullptr),
                                               Q_ARG(const TVarList*, nullptr));
    auto* form = qobject_cast<TacForm*>(created);
    if (!form) {
        delete created;
        m_centre.ShowErrorMessage(QStringLiteral("Okno \"%1\" nelze otevřít.").arg(FormCaption(className)));
        return;
    }
    form->AfterConstruction();
    m_mdiArea->addSubWindow(form)->show();
}

void TfrmMain::UpdateStatus()
{
    QString text = QStringLiteral("Uživatel: %1")
                       .arg(m_centre.UserFullName().isEmpty() ? m_centre.User() : m_centre.UserFullName());
    if (!m_centre.NameBaseDatabase().isEmpty())
        text += QStringLiteral("   Databáze: %1").arg(m_centre.NameBaseDatabase());
    text += QStringLiteral("   Verze: %1").arg(QStringLiteral(KIS_VERSION));
    if (!m_status) {
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("lblStatus"));
        statusBar()->addWidget(m_status, 1);
    }
    m_status->setText(text);
    setWindowTitle(m_centre.NameBaseDatabase().isEmpty()
                       ? QStringLiteral("Kestrovan IS")
                       : QStringLiteral("Kestrovan IS - %1").arg(m_centre.NameBaseDatabase()));
}

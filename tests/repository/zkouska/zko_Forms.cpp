/*
 * Supplies small concrete descendants of the repository's form classes: a menu window, a dialog, a
 * properties form, a configuration form, a frame and a data module. The registrars make them known
 * by meta-object. Constructors build the widgets, while menus, toolbars and settings are handled
 * in separate overrides that rely on those widgets and actions being there. The configuration form
 * and the frame each move one text field to and from a settings object.
 */
#include "zko_Forms.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_UserSettings.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TacClassRegistrar gridZaznamy(TZkoGridZaznamy::staticMetaObject);
const TacClassRegistrar dlgVyber(TZkoDlgVyber::staticMetaObject);
const TacClassRegistrar vlastnosti(TZkoVlastnosti::staticMetaObject);
const TacClassRegistrar config(TZkoConfig::staticMetaObject);
const TacClassRegistrar fraParametry(TZkoFraParametry::staticMetaObject);
const TacClassRegistrar dataModule(TZkoDataModule::staticMetaObject);
const TacClassRegistrar neniOkno(TZkoNeniOkno::staticMetaObject);

// The owner deletes the action, so callers keep plain pointers. The category is a dynamic
// property, readable by its name only.
QAction* NewAction(QObject* owner, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("category", QStringLiteral("Záznamy"));
    return action;
}

} // namespace

TZkoGridZaznamy::TZkoGridZaznamy(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters),
      actNovy(NewAction(this, "actNovy", QStringLiteral("&Nový"))),
      actSmazat(NewAction(this, "actSmazat", QStringLiteral("&Smazat")))
{
    setWindowTitle(QStringLiteral("Záznamy"));
    resize(420, 300);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->addWidget(new QLabel(QStringLiteral("Seznam záznamů"), ClientArea()));
}

void TZkoGridZaznamy::BuildMenu()
{
    // The inherited menu is built first and this form's submenu is added to it.
    TrpsMenuForm::BuildMenu();
    // The name siZaznamy ties the parts together: the submenu must exist under it before the two
    // items below ask to be placed there.
    CreateMainMenuSubItem(QStringLiteral("&Záznamy"), QStringLiteral("Záznamy"), QStringLiteral("siZaznamy"),
                          0, false);
    CreateMenuItem(actNovy, QStringLiteral("siZaznamy"), -1, false);
    CreateMenuItem(actSmazat, QStringLiteral("siZaznamy"), -1, true);
}

void TZkoGridZaznamy::BuildToolbars()
{
    // The buttons find their toolbar by this same caption, so it has to be created first and the
    // strings kept equal.
    CreateToolBar(QStringLiteral("Záznamy"), dsTop, 0, -1, false, true);
    CreateToolBarButton(actNovy, QStringLiteral("Záznamy"), -1, false);
    CreateToolBarButton(actSmazat, QStringLiteral("Záznamy"), -1, true);
}

TZkoDlgVyber::TZkoDlgVyber(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Výběr"));
    // Leaves the choice in the form's own parameters: after a click on Button1, ID holds 42.
    connect(Button1(), &QPushButton::clicked, this,
            [this] { Parameters().PutValue(QStringLiteral("ID"), 42); });
}

TZkoVlastnosti::TZkoVlastnosti(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Vlastnosti záznamu"));
    auto* layout = new QFormLayout(tabMain());
    layout->addRow(QStringLiteral("Název:"), new QLineEdit(tabMain()));
    // A second page appears only when DVE_STRANKY was passed and is true; a missing parameter
    // gives a null pointer, which is tested before the value is read.
    if (const TVariable* pages = Parameters().FindVariable(QStringLiteral("DVE_STRANKY"));
        pages && pages->Value().AsBool())
        pcMain()->addTab(new QWidget, QStringLiteral("Další"));
}

TZkoConfig::TZkoConfig(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsConfigForm(owner, parameters, internalParameters)
{
    auto* columns = new QWidget;
    auto* layout = new QFormLayout(columns);
    edSloupce = new QLineEdit(columns);
    edSloupce->setObjectName(QStringLiteral("edSloupce"));
    layout->addRow(QStringLiteral("Sloupce:"), edSloupce);
    PC()->addTab(columns, QStringLiteral("Sloupce"));
    PC()->addTab(new QWidget, QStringLiteral("Pohledy"));
    // textChanged also fires for setText, so a load that alters the text passes through here just
    // as typing does.
    connect(edSloupce, &QLineEdit::textChanged, this, [this] { SetModified(true); });

    auto* showColumns = new QAction(QStringLiteral("Sloupce"), this);
    showColumns->setObjectName(QStringLiteral("actSloupce"));
    // Indexes 0 and 1 follow the order of the two addTab calls above; a page put in front of them
    // would shift both links.
    connect(showColumns, &QAction::triggered, this, [this] { PC()->setCurrentIndex(0); });
    auto* showViews = new QAction(QStringLiteral("Pohledy"), this);
    showViews->setObjectName(QStringLiteral("actPohledy"));
    connect(showViews, &QAction::triggered, this, [this] { PC()->setCurrentIndex(1); });
    QTreeWidgetItem* group = AddNavBarGroup(QStringLiteral("Zobrazení"));
    AddNavBarLink(group, showColumns);
    AddNavBarLink(group, showViews);
    // A group without links, beside the one that has two.
    AddNavBarGroup(QStringLiteral("Ostatní"));
}

void TZkoConfig::LoadConfiguration()
{
    // Reads the same key that SaveConfiguration writes; the two must change together.
    edSloupce->setText(ConfigSettings()->GetValue(QStringLiteral("Zkouska.Sloupce")).AsString());
}

void TZkoConfig::SaveConfiguration()
{
    ConfigSettings()->SetValue(QStringLiteral("Zkouska.Sloupce"), edSloupce->text());
}

TZkoFraParametry::TZkoFraParametry(QWidget* parent, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TrpsFrame(parent, parameters, internalParameters)
{
    auto* layout = new QFormLayout(this);
    edHodnota = new QLineEdit(this);
    edHodnota->setObjectName(QStringLiteral("edHodnota"));
    layout->addRow(QStringLiteral("Hodnota:"), edHodnota);
}

void TZkoFraParametry::LoadFrameSettings()
{
    // Without a settings object the field keeps its present text.
    if (UserSettings())
        edHodnota->setText(UserSettings()->GetValue(QStringLiteral("Hodnota")).AsString());
}

void TZkoFraParametry::SaveFrameSettings()
{
    // Saving asks for more than loading does: the settings must exist and also be active,
    // otherwise the value is silently not stored.
    if (UserSettings() && UserSettings()->Active())
        UserSettings()->SetValue(QStringLiteral("Hodnota"), edHodnota->text());
}

TZkoDataModule::TZkoDataModule(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDataModule(owner, parameters, internalParameters)
{}

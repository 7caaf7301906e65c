/*
 * Edits two Boolean options of a list window, each held in a member and mirrored by a check box.
 * Stored values come in through LoadConfiguration and go out through SaveConfiguration, while a
 * click on a box and a call of a setter both end in SetOption. ReadOption is static, so the list
 * window reads the same stored values without creating the dialog.
 */
#include "rps_GridConfigForm.h"

#include "ui_rps_GridConfigForm.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/controls/rps_Utils.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_UserSettings.h"

#include <QAction>
#include <QCheckBox>

namespace {

const TacClassRegistrar registrar(TrpsGridConfigForm::staticMetaObject);

constexpr int FunctionsImage = 92;
constexpr int DesignImage = 41;

QAction* PageAction(QObject* owner, const char* name, const QString& caption, int image)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("category", QStringLiteral("Záložky"));
    action->setProperty("imageIndex", image);
    AssignActionImage(action);
    return action;
}

} // namespace

TrpsGridConfigForm::TrpsGridConfigForm(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TrpsConfigForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsGridConfigForm>()),
      m_actFunkce(PageAction(this, "actFunkce", QStringLiteral("Funkce"), FunctionsImage)),
      m_actDesign(PageAction(this, "actDesign", QStringLiteral("Vzhled"), DesignImage))
{
    // The designed pages move into the base's page control; their holder is not shown.
    auto* holder = new QTabWidget(this);
    holder->hide();
    m_ui->setupUi(holder);
    // The pages must leave the holder before it is deleted, since a QWidget deletes its children.
    // The pointers in m_ui stay valid because the pages live on in PC().
    MoveTabPages(*holder, *PC());
    delete holder;
    setWindowTitle(QStringLiteral("rpsGridConfigForm"));
    // Wide enough for the whole captions beside the navigation bar.
    setMinimumSize(620, 220);

    QTreeWidgetItem* group = AddNavBarGroup(QStringLiteral(" Vzhled"));
    AddNavBarLink(group, m_actFunkce);
    AddNavBarLink(group, m_actDesign);
    connect(m_actFunkce, &QAction::triggered, this, [this] { ShowPage(tsFunctions()); });
    connect(m_actDesign, &QAction::triggered, this, [this] { ShowPage(tsDesign()); });
    connect(m_ui->cbAutoAlignColumns, &QCheckBox::toggled, this, &TrpsGridConfigForm::SetAutoAlignColumns);
    connect(m_ui->cbCopyFieldCaptions, &QCheckBox::toggled, this, &TrpsGridConfigForm::SetCopyFieldCaptions);
}

TrpsGridConfigForm::~TrpsGridConfigForm() = default;

QWidget* TrpsGridConfigForm::tsFunctions() const
{
    return m_ui->tsFunctions;
}

QWidget* TrpsGridConfigForm::tsDesign() const
{
    return m_ui->tsDesign;
}

QCheckBox* TrpsGridConfigForm::cbAutoAlignColumns() const
{
    return m_ui->cbAutoAlignColumns;
}

QCheckBox* TrpsGridConfigForm::cbCopyFieldCaptions() const
{
    return m_ui->cbCopyFieldCaptions;
}

bool TrpsGridConfigForm::ReadOption(const TacUserSettings* settings, const QString& key)
{
    if (!settings || !settings->Active())
        return false;
    const kis::Variant value = settings->GetValue(key);
    if (value.IsEmptyOrNull() || value.AsString().isEmpty())
        return false;
    try {
        return value.AsBool();
    } catch (const std::exception&) {
        // A value that is no Boolean counts as not set.
        return false;
    }
}

void TrpsGridConfigForm::LoadConfiguration()
{
    // Going through the setters brings the check boxes along with the members.
    SetAutoAlignColumns(ReadOption(ConfigSettings(), AutoAlignColumnsKey()));
    SetCopyFieldCaptions(ReadOption(ConfigSettings(), CopyFieldCaptionsKey()));
}

void TrpsGridConfigForm::SaveConfiguration()
{
    ConfigSettings()->SetValue(AutoAlignColumnsKey(), m_autoAlignColumns);
    ConfigSettings()->SetValue(CopyFieldCaptionsKey(), m_copyFieldCaptions);
}

void TrpsGridConfigForm::SetAutoAlignColumns(bool value)
{
    SetOption(m_autoAlignColumns, value, m_ui->cbAutoAlignColumns);
}

void TrpsGridConfigForm::SetCopyFieldCaptions(bool value)
{
    SetOption(m_copyFieldCaptions, value, m_ui->cbCopyFieldCaptions);
}

// Code and clicks meet here without a loop. From code, false to true: the member becomes true,
// setChecked emits toggled, the setter is entered again, finds the values equal and returns. After
// a click the box already has the value, so setChecked is skipped.
void TrpsGridConfigForm::SetOption(bool& option, bool value, QCheckBox* box)
{
    if (option == value)
        return;
    // The member must change before the box, or the nested call would not find them equal.
    option = value;
    if (box->isChecked() != value)
        box->setChecked(value);
    SetModified(true);
}

void TrpsGridConfigForm::ShowPage(QWidget* page)
{
    // indexOf gives -1 for a page that is not in the control; the current page then stays.
    if (const int index = PC()->indexOf(page); index >= 0)
        PC()->setCurrentIndex(index);
}

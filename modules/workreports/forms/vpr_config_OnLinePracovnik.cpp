/*
 * Sets the user's preferences for the on-line work report through a window with two pages,
 * settings and look, which navigation links switch between. LoadConfiguration fills the controls
 * from the stored settings, putting a default where a key is missing or empty, and
 * SaveConfiguration writes the controls back under the same keys. Two small handlers keep
 * dependent controls enabled or disabled; they run when their check box is toggled and once more
 * directly after loading. Edits of the controls mark the form as modified.
 */
#include "vpr_config_OnLinePracovnik.h"

#include "ui_vpr_config_OnLinePracovnik.h"

#include "../vpr_u_hodiny.h"

#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_Utils.h"

#include "appframe/models/ac_UserSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTimeEdit>

namespace {

// The position in this list is what the settings store for both rounding combos, so reordering or
// inserting a text changes the meaning of values already saved. Its size is also the upper bound
// LoadConfiguration checks against.
const QStringList& RoundingTexts()
{
    static const QStringList texts{QStringLiteral("Minuty"),        QStringLiteral("Pěti minuty"),
                                   QStringLiteral("Desítky minut"), QStringLiteral("Čtvrt hodiny"),
                                   QStringLiteral("Půl hodiny"),    QStringLiteral("Hodiny")};
    return texts;
}

// The action becomes a child of the owner and is deleted with it, so callers keep the pointer
// without freeing it.
QAction* PageAction(QObject* owner, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("category", QStringLiteral("Záložky"));
    return action;
}

} // namespace

TVprConfigOnLinePracovnik::TVprConfigOnLinePracovnik(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TrpsConfigForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TVprConfigOnLinePracovnik>())
{
    setWindowTitle(QStringLiteral("Nastavení OnLine výkazu práce"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("WORKREPORTS.STOPKY");
    // The designed pages move into the base's page control; their holder is not shown.
    auto* holder = new QTabWidget(this);
    holder->hide();
    m_ui->setupUi(holder);
    // The move must come before the delete: a tab widget deletes the pages it still holds, and the
    // pointers in m_ui would then dangle.
    MoveTabPages(*holder, *PC());
    delete holder;
    setMinimumSize(660, 330);
    // Filling an empty combo changes its index from -1 to 0, so this is done before the change
    // signals are connected below and does not count as an edit.
    for (QComboBox* rounding : {m_ui->cmbZaokrouhleniStopek, m_ui->cmbZaokrouhleniRozprac})
        rounding->addItems(RoundingTexts());

    auto* settings = PageAction(this, "actNastaveni", QStringLiteral("Nastavení"));
    auto* look = PageAction(this, "actVzhled", QStringLiteral("Vzhled"));
    QTreeWidgetItem* group = AddNavBarGroup(QStringLiteral(" Nastavení"));
    AddNavBarLink(group, settings);
    AddNavBarLink(group, look);
    connect(settings, &QAction::triggered, this, [this] { ShowPage(m_ui->tsNastaveniStopek); });
    connect(look, &QAction::triggered, this, [this] { ShowPage(m_ui->tsVzhled); });

    connect(m_ui->chbAutoAsk, &QCheckBox::toggled, this, &TVprConfigOnLinePracovnik::AutoAskChanged);
    connect(m_ui->chbNejmensiCasUsek, &QCheckBox::toggled, this,
            &TVprConfigOnLinePracovnik::IntervalRequiredChanged);
    // Takes no arguments, so the same lambda fits signals that carry a bool, an index or a time.
    const auto modified = [this] { SetModified(true); };
    for (QCheckBox* box :
         {m_ui->chbAutoAsk, m_ui->chbAutoStop, m_ui->chbNejmensiCasUsek, m_ui->cbAutoAlignColumns})
        connect(box, &QCheckBox::toggled, this, modified);
    for (QComboBox* rounding : {m_ui->cmbZaokrouhleniStopek, m_ui->cmbZaokrouhleniRozprac})
        connect(rounding, &QComboBox::currentIndexChanged, this, modified);
    connect(m_ui->edNejmensiCasUsek, &QTimeEdit::timeChanged, this, modified);
}

// Defined here because the Ui class is only declared in the header, and unique_ptr needs the
// complete type to delete it.
TVprConfigOnLinePracovnik::~TVprConfigOnLinePracovnik() = default;

void TVprConfigOnLinePracovnik::LoadConfiguration()
{
    const TacUserSettings& settings = *ConfigSettings();
    // An absent key gives an empty variant, so the readers below treat it just like a stored null.
    const auto value = [&settings](const char* key) {
        return settings.ValueExists(QLatin1String(key)) ? settings.GetValue(QLatin1String(key))
                                                        : kis::Variant();
    };
    const auto flag = [&value](const char* key, bool fallback) {
        const kis::Variant stored = value(key);
        return stored.IsEmptyOrNull() ? fallback : stored.AsBool();
    };
    // A stored number outside the list is replaced by the fallback: with six texts, 0 to 5 are
    // accepted, while 6 or -1 gives the default.
    const auto index = [&value](const char* key, int fallback) {
        const kis::Variant stored = value(key);
        const int read = stored.IsEmptyOrNull() ? fallback : stored.AsInt();
        return read >= 0 && read < RoundingTexts().size() ? read : fallback;
    };
    m_ui->chbAutoAsk->setChecked(flag("AutoAsk", true));
    m_ui->chbAutoStop->setChecked(flag("AutoStop", false));
    // Called by hand because toggled is not emitted when the box already had the loaded value. It
    // follows both boxes, so if both were stored as true, the automatic stop ends up cleared.
    AutoAskChanged();
    m_ui->cmbZaokrouhleniStopek->setCurrentIndex(index("RoundTimeClock", 0));
    m_ui->cmbZaokrouhleniRozprac->setCurrentIndex(index("RoundSemiFinished", 1));
    m_ui->chbNejmensiCasUsek->setChecked(flag("SmallestTimeIntervalRequired", true));
    const kis::Variant interval = value("SmallestTimeInterval");
    // The interval is stored as a fraction of a day. The default 5/1440 times 86400 gives 300
    // seconds, shown as five minutes; rounding keeps a floating-point result just under 300 from
    // being cut to 299.
    const double days = interval.IsEmptyOrNull() ? 5.0 / 1440 : interval.AsDouble();
    m_ui->edNejmensiCasUsek->setTime(QTime(0, 0).addSecs(static_cast<int>(std::lround(days * 86400))));
    IntervalRequiredChanged();
    m_ui->cbAutoAlignColumns->setChecked(flag("AutoAlignColumns", false));
}

void TVprConfigOnLinePracovnik::SaveConfiguration()
{
    TacUserSettings& settings = *ConfigSettings();
    settings.SetValue(QStringLiteral("AutoAsk"), m_ui->chbAutoAsk->isChecked());
    settings.SetValue(QStringLiteral("AutoStop"), m_ui->chbAutoStop->isChecked());
    settings.SetValue(QStringLiteral("RoundTimeClock"), m_ui->cmbZaokrouhleniStopek->currentIndex());
    settings.SetValue(QStringLiteral("RoundSemiFinished"), m_ui->cmbZaokrouhleniRozprac->currentIndex());
    settings.SetValue(QStringLiteral("SmallestTimeIntervalRequired"), m_ui->chbNejmensiCasUsek->isChecked());
    // The reverse of the loading: 00:05 is 300 seconds after midnight and is stored as 300 /
    // 86400, about 0.00347.
    settings.SetValue(QStringLiteral("SmallestTimeInterval"),
                      QTime(0, 0).secsTo(m_ui->edNejmensiCasUsek->time()) / 86400.0);
    settings.SetValue(QStringLiteral("AutoAlignColumns"), m_ui->cbAutoAlignColumns->isChecked());
}

// Unticking the question only makes the automatic stop available again; an earlier tick that was
// cleared here does not come back.
void TVprConfigOnLinePracovnik::AutoAskChanged()
{
    // Asking and stopping by itself exclude each other.
    const bool ask = m_ui->chbAutoAsk->isChecked();
    m_ui->chbAutoStop->setEnabled(!ask);
    if (ask)
        m_ui->chbAutoStop->setChecked(false);
}

// Only the enabled state changes. The time stays in the disabled editor and is still saved, so it
// is there when the limit is switched on again.
void TVprConfigOnLinePracovnik::IntervalRequiredChanged()
{
    const bool required = m_ui->chbNejmensiCasUsek->isChecked();
    m_ui->lblNejmensiCasUsek->setEnabled(required);
    m_ui->edNejmensiCasUsek->setEnabled(required);
}

// A page that is not in the page control has index -1, and the current page then stays.
void TVprConfigOnLinePracovnik::ShowPage(QWidget* page)
{
    if (const int index = PC()->indexOf(page); index >= 0)
        PC()->setCurrentIndex(index);
}

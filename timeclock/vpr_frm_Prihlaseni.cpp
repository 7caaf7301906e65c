/*
 * Asks for the login details and remembers all but the password in the user's settings. The first
 * showing fills the fields from those settings and then from the program's ini file, and picks the
 * compact layout when a server is already known. Each text change runs EditChanged, which alone
 * decides whether the OK button is enabled, and accept relies on that state as its check.
 */
#include "vpr_frm_Prihlaseni.h"

#include "ui_vpr_frm_Prihlaseni.h"

#include "dm_ImageList.h"
#include "u_AppCore.h"

#include "appframe/runtime/ac_IniFiles.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

const QString Key = QStringLiteral("VprFrmPrihlaseni");

} // namespace

TVprFrmPrihlaseni::TVprFrmPrihlaseni(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TVprFrmPrihlaseni>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    m_ui->btnOption->setIcon(TdmImageList::Icon(TdmImageList::piFullLayout));
    for (QLineEdit* edit : {m_ui->edJmeno, m_ui->edHeslo, m_ui->edServer, m_ui->edPort})
        connect(edit, &QLineEdit::textChanged, this, &TVprFrmPrihlaseni::EditChanged);
    connect(m_ui->btnOption, &QToolButton::clicked, this, [this] { SetCompact(!m_compact); });
    connect(m_ui->btnOK, &QPushButton::clicked, this, &TVprFrmPrihlaseni::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TVprFrmPrihlaseni::reject);
    EditChanged();
}

TVprFrmPrihlaseni::~TVprFrmPrihlaseni() = default;

QString TVprFrmPrihlaseni::UserName() const
{
    return m_ui->edJmeno->text();
}

QString TVprFrmPrihlaseni::Password() const
{
    return m_ui->edHeslo->text();
}

// Trimmed only here; accept stores the text as it was typed.
QString TVprFrmPrihlaseni::Server() const
{
    return m_ui->edServer->text().trimmed();
}

// Text that is empty or too large for an int gives 0.
int TVprFrmPrihlaseni::Port() const
{
    return m_ui->edPort->text().toInt();
}

void TVprFrmPrihlaseni::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later showing keeps what the user has typed instead of loading the stored values over it.
    if (m_shown)
        return;
    m_shown = true;
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    if (stored->childGroups().contains(Key)) {
        stored->beginGroup(Key);
        m_ui->edJmeno->setText(stored->value(QStringLiteral("Jmeno")).toString());
        m_ui->edServer->setText(stored->value(QStringLiteral("Server")).toString());
        m_ui->edPort->setText(stored->value(QStringLiteral("Port")).toString());
        stored->endGroup();
    }
    const QString folder = AppCore ? AppCore->ProgramFolder() : QString();
    const TacIniFiles ini = TacIniFiles::OfProgram(folder, QStringLiteral("KestrovanIS.ini"));
    const QString defaultServer = ini.Value(QStringLiteral("Connection/Server")).toString();
    const QString defaultPort = ini.Value(QStringLiteral("Connection/Port"), DefaultPort()).toString();
    // The stored port wins, then the ini file's, then DefaultPort: with neither of the first two
    // the field shows 35050.
    if (m_ui->edPort->text().isEmpty())
        m_ui->edPort->setText(defaultPort);
    // A stored server needs no attention, so its fields are hidden. Otherwise the full layout
    // stays and offers the ini file's server.
    if (!m_ui->edServer->text().isEmpty())
        SetCompact(true);
    else
        m_ui->edServer->setText(defaultServer);
    (m_ui->edJmeno->text().isEmpty() ? m_ui->edJmeno : m_ui->edHeslo)->setFocus();
}

void TVprFrmPrihlaseni::EditChanged()
{
    QLineEdit* port = m_ui->edPort;
    // The constructor also calls this directly; sender() is then null and the digit filter is
    // skipped.
    if (sender() == port && !port->text().isEmpty()) {
        QString digits = port->text();
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        if (digits != port->text()) {
            // Without the blocker, writing the cleaned text would enter this slot again. Typing
            // "35a0" leaves "350", and the button's check below already reads the cleaned text.
            const QSignalBlocker blocker(port);
            port->setText(digits);
        }
    }
    // An empty server names the databases of this computer, so only the server may stay empty.
    m_ui->btnOK->setEnabled(!m_ui->edJmeno->text().isEmpty() && !m_ui->edHeslo->text().isEmpty() &&
                            !m_ui->edPort->text().isEmpty());
}

void TVprFrmPrihlaseni::SetCompact(bool compact)
{
    m_compact = compact;
    for (QWidget* widget : {static_cast<QWidget*>(m_ui->lblServer), static_cast<QWidget*>(m_ui->edServer),
                            static_cast<QWidget*>(m_ui->lblPort), static_cast<QWidget*>(m_ui->edPort)})
        widget->setVisible(!compact);
    m_ui->btnOption->setIcon(
        TdmImageList::Icon(compact ? TdmImageList::piCompactLayout : TdmImageList::piFullLayout));
    // Hidden fields no longer count in the layout's size hint, so the fixed size has to be set
    // anew at each switch.
    adjustSize();
    setFixedSize(sizeHint());
}

void TVprFrmPrihlaseni::accept()
{
    // The disabled button stands for a missing name, password or port; the dialog then stays open
    // and nothing is stored.
    if (!m_ui->btnOK->isEnabled())
        return;
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    stored->beginGroup(Key);
    stored->setValue(QStringLiteral("Jmeno"), m_ui->edJmeno->text());
    stored->setValue(QStringLiteral("Server"), m_ui->edServer->text());
    stored->setValue(QStringLiteral("Port"), m_ui->edPort->text());
    stored->endGroup();
    QDialog::accept();
}

/*
 * Asks for the server, port, user and password of a connection and hands them out through plain
 * getters. The host fills it with SetServer and SetUser, runs it and reads it once accepted, as
 * often as the login fails, so the fields keep their contents between runs. The dialog checks
 * nothing itself; the connection decides whether the entries are right.
 */
#include "LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrovan {

namespace {

// The width at which the edit shows the whole text; its own size hint makes room for 17 "x".
int WidthShowing(const QLineEdit& edit, const QString& text)
{
    const QFontMetrics metrics = edit.fontMetrics();
    // What the size hint holds beyond its 17 letters is frame and margins. With a hint of 150 and
    // an "x" of 7 that is 150 - 119 = 31, so a text of 170 needs 201, while one of 100 keeps the
    // hint of 150.
    const int frame = edit.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    return std::max(edit.sizeHint().width(), frame + metrics.horizontalAdvance(text));
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Přihlášení - Kestrovan IS"));
    m_server = new QLineEdit(this);
    m_server->setObjectName(QStringLiteral("edServer"));
    m_server->setPlaceholderText(QStringLiteral("databáze na tomto počítači"));
    // Measures the placeholder, so it has to follow setPlaceholderText.
    m_server->setMinimumWidth(WidthShowing(*m_server, m_server->placeholderText()));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("edPort"));
    m_port->setRange(0, 65535);
    // A spin box shows this text in place of its minimum, so the range must start at 0 for port 0
    // to read as the default.
    m_port->setSpecialValueText(QStringLiteral("výchozí"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("edUser"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);

    // The "&" letters work because addRow makes each field the buddy of its label; they must
    // differ from one another.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Server:"), m_server);
    form->addRow(QStringLiteral("&Port:"), m_port);
    form->addRow(QStringLiteral("&Uživatel:"), m_user);
    form->addRow(QStringLiteral("&Heslo:"), m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Přihlásit"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnLogin"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušit"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString TfrmLogin::Server() const
{
    return m_server->text().trimmed();
}

int TfrmLogin::Port() const
{
    return m_port->value();
}

QString TfrmLogin::User() const
{
    return m_user->text().trimmed();
}

QString TfrmLogin::Password() const
{
    // Not trimmed, unlike the server and user: spaces may belong to a password.
    return m_password->text();
}

void TfrmLogin::SetServer(const QString& server, int port)
{
    m_server->setText(server);
    m_port->setValue(port);
}

void TfrmLogin::SetUser(const QString& user)
{
    m_user->setText(user);
    // With the name known only the password is left to type; an empty name leaves the focus where
    // it is.
    if (!user.isEmpty())
        m_password->setFocus();
}

} // namespace kestrovan

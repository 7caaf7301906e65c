/*
 * Lets one line edit serve three e-mail fields in turn and checks the address when the focus
 * leaves it. A menu choice goes to SelectEmail, which moves the binding to another field by
 * changing the edit's dataField property and then updates the label. The event filter on the edit
 * starts the rest: a loss of focus queues CheckValue, and Ctrl+click hands the address to the
 * desktop's mail program.
 */
#include "glo_u_emailfield.h"

#include "repository/editors/rps_EditForm.h"

#include "appframe/ui/ac_Dialogs.h"

#include "ui/DataBinder.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

TGloEmailField::TGloEmailField(TrpsEditForm& form, QLineEdit& edit, QAbstractButton& button, QLabel& label,
                               QString captionFormat)
    : QObject(&form), m_form(form), m_edit(&edit), m_label(&label), m_captionFormat(std::move(captionFormat)),
      m_menu(new QMenu(&form))
{
    m_menu->setObjectName(QStringLiteral("pmEmail"));
    for (int i = 0; i < 3; ++i) {
        auto* action = new QAction(QStringLiteral("e-mail %1").arg(i + 1), &form);
        action->setObjectName(QStringLiteral("actEmail%1").arg(i + 1));
        action->setProperty("category", QStringLiteral("Email"));
        // The number is captured by value: i = 0 gives "e-mail 1" and SelectEmail(1), hence
        // E_MAIL1.
        connect(action, &QAction::triggered, this, [this, i] {
            SelectEmail(i + 1);
            m_edit->setFocus();
        });
        m_menu->addAction(action);
        m_actions[i] = action;
    }
    // The menu drops from the button's lower left corner, and popup() returns at once instead of
    // waiting for a choice.
    connect(&button, &QAbstractButton::pressed, this,
            [this, &button] { m_menu->popup(button.mapToGlobal(QPoint(0, button.height()))); });
    edit.installEventFilter(this);
    // Gives the edit its field name and the label its text before the first choice.
    SelectEmail(1);
}

// A number outside 1 to 3 changes nothing.
void TGloEmailField::SelectEmail(int number)
{
    if (number < 1 || number > 3 || !m_edit)
        return;
    m_selected = number;
    kis::ui::DataBinder& binder = m_form.Binder();
    const bool bound = binder.IsBound(m_edit);
    // The binding is released while dataField still names the old field and made again under the
    // new one. An edit not bound yet stays unbound and just gets the name.
    if (bound)
        binder.Unbind(m_edit);
    m_edit->setProperty("dataField", QStringLiteral("E_MAIL%1").arg(number));
    if (bound)
        binder.Bind(m_edit);
    if (m_label)
        m_label->setText(m_captionFormat.arg(number));
}

bool TGloEmailField::IsValidEmail(const QString& value)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\w[-._\\w]*\\w@\\w[-._\\w]*\\w\\.\\w{2,3})")));
    return value.isEmpty() || pattern.match(value).hasMatch();
}

void TGloEmailField::CheckValue()
{
    if (m_warning || !m_edit || IsValidEmail(m_edit->text().trimmed()))
        return;
    // Set while the dialog is open, so that a check queued by the focus moving meanwhile returns
    // instead of warning again.
    m_warning = true;
    QString text = m_form.GetMessage(QStringLiteral("messages.modules.globalni.errors.bad_email_format"));
    if (text.isEmpty())
        text = QStringLiteral("bad_email_format");
    acMessageDlg(text, mtWarning, {mbOK}, 0);
    m_edit->setFocus();
    m_warning = false;
}

bool TGloEmailField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            // A context menu or a switch to another window does not count as leaving the edit. The
            // check goes through Later, so the dialog does not open inside the focus event.
            if (focus->reason() != Qt::PopupFocusReason && focus->reason() != Qt::ActiveWindowFocusReason)
                m_form.Later([this] { CheckValue(); });
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier) &&
                   !m_edit->text().trimmed().isEmpty()) {
            QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + m_edit->text().trimmed()));
        }
    }
    // The event is passed on even when it was used here, so the edit still handles it as usual.
    return QObject::eventFilter(watched, event);
}

/*
 * Lays out the two-button dialog and decides how it ends. Button1 and Button2 set the modal
 * results mrOk and mrCancel until BindButton hands a button over to an action. Esc clicks Button2,
 * so it takes the same route as the mouse, bound or not.
 */
#include "rps_DialogForm.h"

#include "ui_rps_DialogForm.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QAction>
#include <QKeyEvent>

#include <memory>

namespace {

const TacClassRegistrar registrar(TrpsDialogForm::staticMetaObject);

} // namespace

TrpsDialogForm::TrpsDialogForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsDialogForm>())
{
    m_ui->setupUi(this);
    // The form is named after its own class, not after this layout.
    setObjectName(QString());
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

TrpsDialogForm::~TrpsDialogForm() = default;

QWidget* TrpsDialogForm::pnlClient() const
{
    return m_ui->pnlClient;
}

QWidget* TrpsDialogForm::pnlBottom() const
{
    return m_ui->pnlBottom;
}

QWidget* TrpsDialogForm::pnlAlignedPanel() const
{
    return m_ui->pnlAlignedPanel;
}

QPushButton* TrpsDialogForm::Button1() const
{
    return m_ui->Button1;
}

QPushButton* TrpsDialogForm::Button2() const
{
    return m_ui->Button2;
}

void TrpsDialogForm::DoClose(TCloseAction& action)
{
    TrpsForm::DoClose(action);
    // caNone means the close was refused; turning it into caFree would free a dialog that has to
    // stay open.
    if (action != caNone)
        action = caFree;
}

void TrpsDialogForm::keyPressEvent(QKeyEvent* event)
{
    // With Button2 disabled, Esc goes on to the base form.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        m_ui->Button2->isEnabled()) {
        m_ui->Button2->click();
        return;
    }
    TrpsForm::keyPressEvent(event);
}

QAbstractButton* TrpsDialogForm::DefaultButton() const
{
    return m_ui->Button1;
}

void TrpsDialogForm::BindButton(QPushButton* button, QAction* action)
{
    // Drops the constructor's modal-result connection, so that a click runs the action alone.
    disconnect(button, &QPushButton::clicked, this, nullptr);
    // The button's Alt letter is the window's to give: its text follows a new caption only.
    const auto follow = [button, action, caption = std::make_shared<QString>()] {
        if (*caption != action->text()) {
            *caption = action->text();
            button->setText(*caption);
        }
        button->setEnabled(action->isEnabled());
        // A tooltip that only repeats the caption is left out: "&Save" with the tip "Save" shows
        // none.
        button->setToolTip(action->toolTip() == QString(action->text()).remove(u'&') ? QString()
                                                                                     : action->toolTip());
    };
    follow();
    // The button is the context object, so the connection ends with it.
    connect(action, &QAction::changed, button, follow);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

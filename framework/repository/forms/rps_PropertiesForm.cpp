/*
 * Builds a dialog around a page control, with OK and cancel actions bound to the inherited buttons
 * that close it with mrOk or mrCancel. FormThread runs the inherited part first, then fits the tab
 * bar to the number of pages, and only then orders the focus, because the focus policy set in the
 * middle step decides whether the tab bar counts as a stop.
 */
#include "rps_PropertiesForm.h"

#include "ui_rps_PropertiesForm.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>

namespace {

const TacClassRegistrar registrar(TrpsPropertiesForm::staticMetaObject);

} // namespace

TrpsPropertiesForm::TrpsPropertiesForm(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsPropertiesForm>()),
      m_actOK(new QAction(QStringLiteral("&OK"), this)),
      m_actCancel(new QAction(QStringLiteral("&Zrušit"), this))
{
    m_ui->setupUi(pnlClient());
    resize(534, 426);
    m_actOK->setObjectName(QStringLiteral("actOK"));
    m_actCancel->setObjectName(QStringLiteral("actCancel"));
    connect(m_actOK, &QAction::triggered, this, &TrpsPropertiesForm::actOKExecute);
    connect(m_actCancel, &QAction::triggered, this, &TrpsPropertiesForm::actCancelExecute);
    BindButton(Button1(), m_actOK);
    BindButton(Button2(), m_actCancel);
}

TrpsPropertiesForm::~TrpsPropertiesForm() = default;

QTabWidget* TrpsPropertiesForm::pcMain() const
{
    return m_ui->pcMain;
}

QWidget* TrpsPropertiesForm::tabMain() const
{
    return m_ui->tabMain;
}

void TrpsPropertiesForm::FormThread()
{
    TrpsDialogForm::FormThread();
    if (CloseForm())
        return;
    acFormResize();
    OrderFocus();
}

// Walks Qt's focus chain, a ring that leads back to the form, so meeting the form again ends the
// loop. The last control may be disabled or on a hidden page, so OK still comes after it once it
// can be used.
void TrpsPropertiesForm::OrderFocus()
{
    QWidget* first = nullptr;
    QWidget* last = nullptr;
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (!m_ui->pcMain->isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (!first && widget->isEnabled() && widget->isVisibleTo(m_ui->pcMain->currentWidget()))
            first = widget;
        last = widget;
    }
    if (!last)
        return;
    setTabOrder(last, Button1());
    setTabOrder(Button1(), Button2());
    // Focus that already lies inside the pages is left where it is.
    if (first && !m_ui->pcMain->isAncestorOf(focusWidget()))
        first->setFocus();
}

void TrpsPropertiesForm::acFormResize()
{
    const bool tabs = m_ui->pcMain->count() >= 2;
    m_ui->pcMain->tabBar()->setVisible(tabs);
    m_ui->pcMain->setFocusPolicy(tabs ? Qt::TabFocus : Qt::NoFocus);
    m_ui->pcMain->tabBar()->setFocusPolicy(tabs ? Qt::TabFocus : Qt::NoFocus);
}

void TrpsPropertiesForm::resizeEvent(QResizeEvent* event)
{
    TrpsDialogForm::resizeEvent(event);
    acFormResize();
}

void TrpsPropertiesForm::actOKExecute()
{
    SetModalResult(mrOk);
}

void TrpsPropertiesForm::actCancelExecute()
{
    SetModalResult(mrCancel);
}

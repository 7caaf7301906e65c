/*
 * Edits the name, description and scope of one item in a dialog that takes its input from the
 * internal parameters and writes its output to the same list. FormThread copies the parameters
 * into the widgets and fields, the widgets' signals then keep the fields current, and DoClose
 * writes the fields back. Signals that arrive while m_loading is set do not count as changes;
 * later ones set m_changed, which together with a non-empty name enables OK. Only OK puts the
 * result parameter, so the caller can tell it from a cancel.
 */
#include "rps_TemplatesEdit.h"

#include "ui_rps_TemplatesEdit.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

const TacClassRegistrar registrar(TrpsTemplatesEdit::staticMetaObject);

// Caption keys by kind: the edited item's, then the new item's.
const char* CaptionKey(TTypeFormTemplate kind, bool edited)
{
    switch (kind) {
    case tfFilters:
        return edited ? "messages.captions.filter" : "messages.captions.new_filter";
    case tfViews:
        return edited ? "messages.captions.view" : "messages.captions.new_view";
    case tfTemplates:
        break;
    }
    // Also reached by a value outside the enumeration, since FormThread casts the kind from a
    // plain integer.
    return edited ? "messages.captions.template" : "messages.captions.new_template";
}

} // namespace

TrpsTemplatesEdit::TrpsTemplatesEdit(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsTemplatesEdit>())
{
    m_ui->setupUi(pnlClient());
    setFixedSize(385, 243);
    actExit()->setText(QStringLiteral("&Zrušit"));
    actExit()->setToolTip(QStringLiteral("Zrušit"));
    // Handlers already connected to this object are dropped first; otherwise one click would run
    // them as well as actExitExecute.
    disconnect(actExit(), &QAction::triggered, this, nullptr);
    connect(actExit(), &QAction::triggered, this, &TrpsTemplatesEdit::actExitExecute);
    // Enter confirms from the properties; in the description it starts a new line.
    m_ui->actOk->setShortcut(QKeySequence(Qt::Key_Return));
    // The shortcut works only while the focus is in tabMain or its children, the widget the action
    // is added to.
    m_ui->actOk->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_ui->tabMain->addAction(m_ui->actOk);
    connect(m_ui->actOk, &QAction::triggered, this, &TrpsTemplatesEdit::actOkExecute);
    BindButton(Button1(), m_ui->actOk);
    BindButton(Button2(), actExit());

    connect(m_ui->edName, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_name = text;
        UpdateCaption();
        SetChanged();
    });
    connect(m_ui->Memo, &QPlainTextEdit::textChanged, this, [this] {
        m_description = m_ui->Memo->toPlainText();
        SetChanged();
    });
    // setChecked does not emit clicked, so the preset made in FormThread never runs these two
    // handlers.
    connect(m_ui->cxRadioButton1, &QRadioButton::clicked, this, [this] {
        m_public = false;
        SetChanged();
    });
    connect(m_ui->cxRadioButton2, &QRadioButton::clicked, this, [this] {
        m_public = true;
        SetChanged();
    });
}

TrpsTemplatesEdit::~TrpsTemplatesEdit() = default;

QTabWidget* TrpsTemplatesEdit::pcMain() const
{
    return m_ui->pcMain;
}

QLineEdit* TrpsTemplatesEdit::edName() const
{
    return m_ui->edName;
}

QPlainTextEdit* TrpsTemplatesEdit::Memo() const
{
    return m_ui->Memo;
}

QRadioButton* TrpsTemplatesEdit::rbPrivate() const
{
    return m_ui->cxRadioButton1;
}

QRadioButton* TrpsTemplatesEdit::rbPublic() const
{
    return m_ui->cxRadioButton2;
}

QAction* TrpsTemplatesEdit::actOk() const
{
    return m_ui->actOk;
}

// The state and kind are read before the name, because filling in the name runs its textChanged
// handler, which builds the caption from both. The first missing parameter is reported and ends
// the reading, with m_loading still set and OK disabled.
void TrpsTemplatesEdit::FormThread()
{
    TrpsDialogForm::FormThread();
    if (CloseForm())
        return;
    m_loading = true;
    m_ui->actOk->setEnabled(false);
    const auto param = [this](const char* name, kis::Variant& value) {
        value = ParamValue(InternalParameters(), QLatin1String(name));
        if (InternalParameters().Exists(QLatin1String(name)))
            return true;
        ExpectedParamNotExist(QLatin1String(name));
        return false;
    };
    kis::Variant value;
    if (!param(csTemplateState, value))
        return;
    m_state = static_cast<TTemplatesState>(value.AsInt());
    m_ui->edName->setReadOnly(m_state == tsOpen);
    m_ui->edName->setEnabled(m_state != tsOpen);
    if (!param(csTemplateKind, value))
        return;
    m_kind = static_cast<TTypeFormTemplate>(value.AsInt());
    if (!param(csTemplateName, value))
        return;
    m_ui->edName->setText(value.AsString());
    // Set directly as well, because setText emits no textChanged when the field already shows that
    // text.
    m_name = value.AsString();
    if (!param(csTemplateDescription, value))
        return;
    m_ui->Memo->setPlainText(value.AsString());
    m_description = value.AsString();
    if (!param(csTemplateAvailability, value))
        return;
    m_public = value.AsBool();
    (m_public ? m_ui->cxRadioButton2 : m_ui->cxRadioButton1)->setChecked(true);
    if (!param(csTemplatePathLength, value))
        return;
    // A length of 0 or less still leaves room for one character.
    m_ui->edName->setMaxLength(std::max(1, value.AsInt()));
    m_ui->pcMain->setCurrentIndex(0);
    UpdateCaption();
    // Edits count from here on. OK stays disabled until the user changes something, even if the
    // name came in filled.
    m_loading = false;
    m_changed = false;
    UpdateOk();
}

void TrpsTemplatesEdit::AfterLoadFormSettings()
{
    TrpsDialogForm::AfterLoadFormSettings();
    m_ui->Memo->setFrameShape(QFrame::NoFrame);
}

void TrpsTemplatesEdit::showEvent(QShowEvent* event)
{
    TrpsDialogForm::showEvent(event);
    // Deferred to the event loop, so the focus is set after the show event has been handled. A
    // disabled name field cannot take it, hence the radio button.
    QTimer::singleShot(0, this, [this] {
        if (m_ui->edName->isEnabled())
            Focus(m_ui->edName);
        else
            Focus(m_ui->cxRadioButton2);
    });
}

void TrpsTemplatesEdit::SetFormCaption(const QString& caption)
{
    // Caption X and name Y give " X  Y ". Both go into one arg call, so a "%1" inside a name is
    // not taken for a placeholder.
    TrpsDialogForm::SetFormCaption(QStringLiteral(" %1  %2 ").arg(caption, m_name));
}

void TrpsTemplatesEdit::UpdateCaption()
{
    SetFormCaption(GetMessage(QLatin1String(CaptionKey(m_kind, m_state == tsOpen))));
}

void TrpsTemplatesEdit::SetChanged()
{
    if (m_loading)
        return;
    m_changed = true;
    UpdateOk();
}

void TrpsTemplatesEdit::UpdateOk()
{
    m_ui->actOk->setEnabled(m_changed && !m_name.isEmpty());
}

void TrpsTemplatesEdit::actOkExecute()
{
    UpdateOk();
    if (!m_ui->actOk->isEnabled())
        return;
    InternalParameters().PutValue(QLatin1String(csResultParam), true);
    // Cleared before the modal result is set, so Changed() is already false when the dialog
    // closes.
    m_changed = false;
    SetModalResult(mrOk);
}

void TrpsTemplatesEdit::actExitExecute()
{
    // A half-typed name is dropped with the dialog.
    m_changed = false;
    SetModalResult(mrCancel);
}

void TrpsTemplatesEdit::DoClose(TCloseAction& action)
{
    // Written after a cancel too, so a caller must check the result parameter before using these
    // values.
    InternalParameters().PutValue(QLatin1String(csTemplateName), m_name);
    InternalParameters().PutValue(QLatin1String(csTemplateDescription), m_description);
    InternalParameters().PutValue(QLatin1String(csTemplateAvailability), m_public);
    TrpsDialogForm::DoClose(action);
}

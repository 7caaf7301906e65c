#include "rps_Frame.h"

#include "rps_ClassCreator.h"
#include "rps_Form.h"
#include "rps_SettingsStore.h"

#include "appframe/ac_CentreLink.h"
#include "appframe/ac_ErrorDisplay.h"
#include "appframe/ac_Logger.h"
#include "appframe/ac_UserSettings.h"

#include <QDateTimeEdit>
#include <QEvent>

namespace {

const TacClassRegistrar registrar(TrpsFrame::staticMetaObject);

} // namespace

TrpsFrame::TrpsFrame(QWidget* parent, const TVarList* parameters, const TVarList* internalParameters)
    : TacFrame(parent, parameters, internalParameters),
      m_classCreator(std::make_unique<TrpsClassCreator>(this)),
      m_settings(std::make_unique<TrpsSettingsStore>())
{
    UpdateClassCreatorParameters();
}

// Written when the window closed; the store writes nothing from here.
TrpsFrame::~TrpsFrame() = default;

TacTransaction* TrpsFrame::UserSettingsTransaction() const
{
    return m_settings->Transaction();
}

TacUserSettings* TrpsFrame::UserSettings() const
{
    return m_settings->Settings();
}

void TrpsFrame::AfterConstruction()
{
    if (m_constructed)
        return;
    m_constructed = true;
    ConnectTransactions(*this, DefaultLogger());
    try {
        m_settings->Open(QStringLiteral("usFrameInfo"), SettingsDomain(), DefaultLogger());
    } catch (const std::exception& e) {
        acShowDatabaseException(e, CentreMessage(QStringLiteral("messages.errors.cannot_load_form_settings")),
                                this);
    }
    LoadFrameSettings();
    AssignDateEditGlyph(this);
    WatchFormClosing();
    AfterCreate();
}

QString TrpsFrame::SettingsDomain()
{
    QString domain = QStringLiteral("Frames.") + QLatin1String(metaObject()->className());
    const kis::Variant report = ParamValue(InternalParameters(), QStringLiteral("ReportName"));
    if (!report.IsEmptyOrNull() && !report.AsString().isEmpty())
        domain += u'.' + report.AsString();
    return domain;
}

void TrpsFrame::BeforeDestruction()
{
    WriteSettings();
}

void TrpsFrame::WriteSettings()
{
    if (m_written || !m_constructed)
        return;
    m_written = true;
    SaveFrameSettings();
    m_settings->Save();
}

void TrpsFrame::UpdateClassCreatorParameters()
{
    TacForm* form = ParentForm();
    m_classCreator->SetCallForm(form);
    m_classCreator->SetClassOwner(form ? static_cast<QObject*>(form) : this);
}

void TrpsFrame::WatchFormClosing()
{
    auto* form = qobject_cast<TrpsForm*>(ParentForm());
    if (form == m_watchedForm)
        return;
    if (m_watchedForm)
        disconnect(m_watchedForm, nullptr, this, nullptr);
    m_watchedForm = form;
    if (form)
        connect(form, &TrpsForm::FormClosing, this, &TrpsFrame::WriteSettings);
}

bool TrpsFrame::event(QEvent* event)
{
    const bool result = TacFrame::event(event);
    if (event->type() == QEvent::ParentChange) {
        UpdateClassCreatorParameters();
        if (m_constructed)
            WatchFormClosing();
    }
    return result;
}

void TrpsFrame::AssignDateEditGlyph(QWidget* control)
{
    if (!control)
        return;
    if (auto* date = qobject_cast<QDateTimeEdit*>(control);
        date && date->displayedSections() & QDateTimeEdit::DaySection)
        date->setCalendarPopup(true);
    const QList<QWidget*> children = control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        AssignDateEditGlyph(child);
}

QString TrpsFrame::BracketStr(const QString& text, bool emptyIfEmpty)
{
    if (emptyIfEmpty && text.isEmpty())
        return {};
    return u'(' + text + u')';
}

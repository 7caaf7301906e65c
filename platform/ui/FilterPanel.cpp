/*
 * Lays out the filter's text between its controls and passes user actions on as signals. The panel
 * changes no filter itself: clicks leave as signals, and the owner writes the resulting state back
 * with SetFilter.
 */
#include "FilterPanel.h"

#include "Texts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace kis::ui {

FilterPanel::FilterPanel(QWidget* parent)
    : QWidget(parent), m_clear(new QToolButton(this)), m_active(new QCheckBox(this)),
      m_text(new QLabel(this)), m_customize(new QToolButton(this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    m_clear->setObjectName(QStringLiteral("filterClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_clear->setToolTip(Texts::FilterClear());
    m_active->setObjectName(QStringLiteral("filterActive"));
    m_text->setObjectName(QStringLiteral("filterText"));
    // Plain text keeps characters such as < in a filter value from being read as markup.
    m_text->setTextFormat(Qt::PlainText);
    // The Ignored policy stops a long filter text from forcing the panel wider; the tooltip
    // carries the whole text.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_customize->setObjectName(QStringLiteral("filterCustomize"));
    m_customize->setText(Texts::FilterCustomize());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_clear);
    layout->addWidget(m_active);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_customize);
    connect(m_active, &QCheckBox::toggled, this, &FilterPanel::ActiveToggled);
    connect(m_clear, &QToolButton::clicked, this, &FilterPanel::ClearRequested);
    connect(m_customize, &QToolButton::clicked, this, &FilterPanel::CustomizeRequested);
}

void FilterPanel::SetFilter(const QString& text, bool active)
{
    // Without the blocker, setting the box here would emit ActiveToggled as if the user had
    // clicked it.
    const QSignalBlocker quiet(m_active);
    m_active->setChecked(active);
    m_active->setEnabled(!text.isEmpty());
    m_clear->setEnabled(!text.isEmpty());
    m_text->setText(text.isEmpty() ? Texts::FilterIsEmpty() : text);
    m_text->setToolTip(text);
}

QString FilterPanel::Text() const
{
    // Returns the label as shown, so an empty filter yields the placeholder and not an empty
    // string.
    return m_text->text();
}

bool FilterPanel::Active() const
{
    return m_active->isChecked();
}

} // namespace kis::ui

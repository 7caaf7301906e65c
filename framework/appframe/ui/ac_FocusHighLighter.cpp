/*
 * Marks the edit field that has the focus by changing the Base colour of its palette. Once
 * connected, each focus change reaches DoFocusColor, which first restores the field painted before
 * and then hands the new one to SetFocusCtrl. The saved colour belongs to the one field held in
 * m_control, so restoring must come before saving.
 */
#include "ac_FocusHighLighter.h"

#include "appframe/runtime/ac_Utils.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TFocusHighLighter::TFocusHighLighter(QObject* parent) : QObject(parent) {}

void TFocusHighLighter::ConnectToFocusChanges()
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { DoFocusColor(now); });
}

QColor TFocusHighLighter::ControlColor(const QWidget* control)
{
    return control->palette().color(QPalette::Base);
}

void TFocusHighLighter::SetControlColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    control->setPalette(palette);
}

QColor TFocusHighLighter::WindowColor(const QWidget* control)
{
    // The default palette for this kind of control, not the control's own, which may already be
    // recoloured.
    return QApplication::palette(control).color(QPalette::Base);
}

QColor TFocusHighLighter::HighlightColor()
{
    if (!m_highlightColor.isValid()) {
        m_highlightColor = QApplication::palette().color(QPalette::ToolTipBase);
        if (!m_highlightColor.isValid())
            m_highlightColor = QApplication::palette().color(QPalette::Base);
    }
    return m_highlightColor;
}

void TFocusHighLighter::DoFocusColor(QWidget* control)
{
    if (control == m_control)
        return;
    if (QWidget* previous = m_control) {
        m_control = nullptr;
        // A field recoloured while it had the focus keeps its new colour.
        if (ControlColor(previous) == HighlightColor())
            SetControlColor(previous, m_savedColor);
    }
    if (control && CanFocusColor(control)) {
        m_savedColor = ControlColor(control);
        HighlightColor();
        SetFocusCtrl(control);
    }
}

bool TFocusHighLighter::CanFocusColor(QWidget* control)
{
    return qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
           qobject_cast<QComboBox*>(control) || qobject_cast<QTextEdit*>(control) ||
           qobject_cast<QPlainTextEdit*>(control);
}

void TFocusHighLighter::SetFocusCtrl(QWidget* control)
{
    // A field with a colour of its own is left alone; m_control stays null, so nothing is restored
    // later.
    if (m_savedColor != WindowColor(control) && m_savedColor != clRequiredColor)
        return;
    SetControlColor(control, HighlightColor());
    m_control = control;
}

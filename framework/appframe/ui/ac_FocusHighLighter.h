#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Paints the focused edit field in the tool-tip colour and gives it its colour back when the
// focus moves on. Only fields in the window colour or the required-field colour are painted.
class TFocusHighLighter : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TFocusHighLighter(QObject* parent = nullptr);

    // Follows the application's focus from now on.
    void ConnectToFocusChanges();
    void DoFocusColor(QWidget* control);

    QWidget* HighlightedControl() const { return m_control; }
    // The tool-tip background, chosen when first needed.
    QColor HighlightColor();

    static QColor ControlColor(const QWidget* control);
    static void SetControlColor(QWidget* control, const QColor& color);

protected:
    // Edit fields and combo boxes.
    virtual bool CanFocusColor(QWidget* control);
    virtual void SetFocusCtrl(QWidget* control);
    // The window colour of such a control.
    static QColor WindowColor(const QWidget* control);
    const QColor& SavedColor() const { return m_savedColor; }
    void SetHighlighted(QWidget* control) { m_control = control; }

private:
    QColor m_highlightColor;
    QPointer<QWidget> m_control;
    QColor m_savedColor;
};

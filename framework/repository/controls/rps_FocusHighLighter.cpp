/*
 * Decides which control gets the focus colour and paints the outer editor in place of its inner
 * text field, leaving alone an editor whose saved colour is neither the window colour nor the
 * required colour.
 */
#include "rps_FocusHighLighter.h"

#include "appframe/runtime/ac_Utils.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The editor that owns an inner text field, else the control itself.
QWidget* EditorOf(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    if (qobject_cast<QLineEdit*>(control) &&
        (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
        return parent;
    return control;
}

bool IsPictureEditor(const QWidget* control)
{
    // The class name decides, with case respected: "TrpsDBImage" counts as a picture editor, and
    // so does another class with "Image" in its name.
    return QLatin1String(control->metaObject()->className()).contains(QLatin1String("Image"));
}

} // namespace

bool TrpsFocusHighLighter::CanFocusColor(QWidget* control)
{
    return control && !IsPictureEditor(EditorOf(control)) && TFocusHighLighter::CanFocusColor(control);
}

void TrpsFocusHighLighter::SetFocusCtrl(QWidget* control)
{
    QWidget* editor = EditorOf(control);
    if (SavedColor() != WindowColor(editor) && SavedColor() != clRequiredColor)
        return;
    SetControlColor(editor, HighlightColor());
    SetHighlighted(editor);
}

#pragma once

#include "appframe/ui/ac_FocusHighLighter.h"

// The focus highlighter for composite editors: the text field inside a spin box or an editable
// combo box paints its editor, and picture editors are never painted.
class TrpsFocusHighLighter : public TFocusHighLighter
{
    Q_OBJECT
public:
    using TFocusHighLighter::TFocusHighLighter;

protected:
    bool CanFocusColor(QWidget* control) override;
    void SetFocusCtrl(QWidget* control) override;
};

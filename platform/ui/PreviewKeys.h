#pragma once

class QPrintPreviewDialog;

namespace kis::ui {

// The page of a print preview takes the keys when the preview opens, and Tab comes back to it
// from the tool bar: the arrows, Page Up and Page Down scroll it at any zoom, Home and End go to
// the first and the last line.
void ReadPreviewByKeys(QPrintPreviewDialog& preview);

} // namespace kis::ui

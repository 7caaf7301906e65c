#pragma once

class QMenu;
class QWidget;

// Pops the menu up over the widget on a right click, the context-menu key or Shift+F10; from the
// keyboard it opens at the current row of a list, else at the widget's middle.
void BilInstallPopup(QWidget* target, QMenu* menu);

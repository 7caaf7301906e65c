#pragma once

class QComboBox;

// The icons of the stored reports as the items of an icon combo: a picture each, the icon's ID as
// the item's data, no text.
void AdmFillReportIcons(QComboBox* combo);
// The ID of the chosen icon; -1 when none is chosen.
int AdmChosenReportIcon(const QComboBox* combo);
void AdmChooseReportIcon(QComboBox* combo, int iconID);

#pragma once

class QAbstractItemModel;
class QString;

namespace kis::ui {
class LookupCombo;
}

// The lookup chooses a row of the list by its ID and shows the one field, sorted by it, without a
// header; Delete clears the choice.
void TelShowLookupList(kis::ui::LookupCombo& lookup, QAbstractItemModel* list, const QString& shownField);

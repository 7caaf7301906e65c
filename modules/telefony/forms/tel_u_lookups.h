#pragma once

#include <QString>

class QAbstractItemModel;
class TrpsCustomGridLookup;

namespace kis::ui {
class LookupCombo;
}

// The lookup chooses a row of the list by its ID and shows the one field, sorted by it, without a
// header; Delete clears the choice.
void TelShowLookupList(kis::ui::LookupCombo& lookup, QAbstractItemModel* list, const QString& shownField);

// As above, with the buttons that open the register's list to pick from and its editor for a new
// entry (either may be empty); both give back the key field the lookup holds.
void TelShowGridLookupList(TrpsCustomGridLookup& lookup, QAbstractItemModel* list, const QString& shownField,
                           const QString& gridClass, const QString& editClass,
                           const QString& keyField = QStringLiteral("ID"));

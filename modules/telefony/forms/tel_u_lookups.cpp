/*
 * Connects lookup controls to a list model. The grid variant runs the plain set-up first and then
 * replaces or adds what differs.
 */
#include "tel_u_lookups.h"

#include "repository/controls/rps_GridLookup.h"

#include "ui/LookupCombo.h"

#include <QAbstractItemModel>
#include <QKeySequence>

void TelShowLookupList(kis::ui::LookupCombo& lookup, QAbstractItemModel* list, const QString& shownField)
{
    lookup.SetListSource(list);
    lookup.SetKeyFieldNames(QStringLiteral("ID"));
    lookup.SetListFieldName(shownField);
    lookup.SetListColumns({{shownField, QString(), 80, 200, true}});
    lookup.SetClearKey(QKeySequence(Qt::Key_Delete));
}

void TelShowGridLookupList(TrpsCustomGridLookup& lookup, QAbstractItemModel* list, const QString& shownField,
                           const QString& gridClass, const QString& editClass, const QString& keyField)
{
    TelShowLookupList(lookup, list, shownField);
    // Must follow TelShowLookupList, which has just set the key to "ID". The same field is given
    // as the return value, so that a picked row fits the key the lookup holds.
    lookup.SetKeyFieldNames(keyField);
    lookup.Properties()->SetReturnValues(keyField);
    lookup.Properties()->SetGridClassName(gridClass);
    lookup.Properties()->SetEditClassName(editClass);
}

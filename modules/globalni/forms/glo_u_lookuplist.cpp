/*
 * Reads the rows of one select and offers them to grid lookups through a model. The constructor
 * just stores the select, so Attach may connect a lookup before there are rows; Open fills the
 * query behind the same model, and FindKey searches what Open has read.
 */
#include "glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/editors/rps_EditForm.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSetModel.h"
#include "ui/DataBinder.h"

#include <QKeySequence>

TGloLookupList::TGloLookupList(TrpsEditForm& form, const QString& sql)
    : QObject(&form), m_form(form), m_query(new TacQuery(this)),
      m_model(new kis::data::DataSetModel(m_query, this))
{
    m_query->SetSQL(sql);
}

void TGloLookupList::Open()
{
    // Closing first lets Open be called again to reread the rows. The database and transaction are
    // taken from the form at every opening, not in the constructor.
    TacTransaction* transaction = m_form.traMain();
    m_query->Close();
    m_query->SetDatabase(transaction->DefaultDatabase());
    m_query->SetTransaction(transaction);
    // A transaction already running is joined, not restarted.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    m_query->Open();
    // Controls bound before the list was read show their texts now.
    m_form.Binder().Refresh();
}

// Null also comes back when the list is not open or either field is missing, so a caller cannot
// tell these cases from a text that was not found.
kis::Variant TGloLookupList::FindKey(const QString& field, const QString& text, const QString& keyField) const
{
    const kis::data::Field* value = m_query->Active() ? m_query->FindField(field) : nullptr;
    const kis::data::Field* key = m_query->Active() ? m_query->FindField(keyField) : nullptr;
    if (!value || !key)
        return kis::Variant::Null();
    // Compares the whole text, not a part of it; with duplicates the lowest row number wins.
    for (int row = 0; row < m_query->RecordCount(); ++row)
        if (m_query->ValueAt(row, value->FieldNo()).AsString().compare(text, Qt::CaseInsensitive) == 0)
            return m_query->ValueAt(row, key->FieldNo());
    return kis::Variant::Null();
}

void TGloLookupList::Attach(TrpsCustomGridLookup& lookup, const QString& keyField, const QString& listField,
                            const QString& caption, const QString& gridClass, const QString& editClass) const
{
    // The lookup gets the model itself, so a later Open changes the rows it shows without another
    // Attach.
    lookup.SetListSource(m_model);
    lookup.SetKeyFieldNames(keyField);
    lookup.SetListFieldName(listField);
    lookup.SetListColumns({{listField, caption, 80, 200, true}});
    lookup.SetClearKey(QKeySequence(Qt::Key_Delete));
    // The list and the editor it opens give back the same key field the lookup holds (a company
    // number's ID_TELEFONU, not the ID of its row).
    lookup.Properties()->SetReturnValues(keyField);
    lookup.Properties()->SetGridClassName(gridClass);
    lookup.Properties()->SetEditClassName(editClass);
}

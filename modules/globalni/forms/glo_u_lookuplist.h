#pragma once

#include "core/Variant.h"

#include <QObject>
#include <QString>

class TacQuery;
class TrpsCustomGridLookup;
class TrpsEditForm;

namespace kis::data {
class DataSetModel;
}

// The rows an editor's lookup chooses from, read by a select in the editor's own transaction.
class TGloLookupList : public QObject
{
    Q_OBJECT
public:
    TGloLookupList(TrpsEditForm& form, const QString& sql);

    TacQuery* Query() const { return m_query; }
    kis::data::DataSetModel* Model() const { return m_model; }
    // Reads the rows (again); throws when the database refuses.
    void Open();
    // The key of the first row whose field holds the text (case ignored); null when none does.
    kis::Variant FindKey(const QString& field, const QString& text,
                         const QString& keyField = QStringLiteral("ID")) const;

    // Shows the list in the lookup: the key field, the shown field with its caption, and the
    // windows its buttons open (a pick list and an editor, either may be empty).
    void Attach(TrpsCustomGridLookup& lookup, const QString& keyField, const QString& listField,
                const QString& caption, const QString& gridClass = {}, const QString& editClass = {}) const;

private:
    TrpsEditForm& m_form;
    TacQuery* m_query;
    kis::data::DataSetModel* m_model;
};

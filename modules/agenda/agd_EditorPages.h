#pragma once

#include "agd_Register.h"

#include <QHash>
#include <QPointer>

#include <vector>

class QComboBox;
class QWidget;
class TGloLookupList;
class TrpsEditForm;

namespace kis::data {
class DataSet;
}

// The field pages of an agenda register's editor: a page of labelled controls for each page its
// fields name (the captions on the left, two columns where a page holds many fields), the lookups
// the editor opens when it starts, and the presets of a new record (the list's insert parameters
// among them). Plain and master-detail editors share it.
class TAgdEditorPages
{
public:
    TAgdEditorPages(TrpsEditForm& form, const TAgdRegister& description);
    TAgdEditorPages(const TAgdEditorPages&) = delete;
    TAgdEditorPages& operator=(const TAgdEditorPages&) = delete;

    // Sets the editor's statements, properties, pages and required fields.
    void Build();
    // Opens the lookup lists; throws what the database says.
    void OpenLookups();
    // Locks the fields that the calling editor sets.
    void LockCallersFields();
    // The presets of a new record.
    void PresetNewRecord(kis::data::DataSet& dataSet) const;

    QWidget* Control(const QString& fieldName) const { return m_controls.value(fieldName); }
    QWidget* Page(const QString& name) const { return m_pages.value(name); }
    // The lookup list of a lookup field; none for other fields.
    TGloLookupList* LookupList(const QString& fieldName) const { return m_lookupsByField.value(fieldName); }

private:
    void BuildPages();
    // Reads a list that depends on another field over that field's value.
    void OpenDependentLookup(TGloLookupList& list, const TAgdField& field, bool masterChanged);
    void WatchLookupMasters(kis::data::DataSet& dataSet);
    QWidget* CreateControl(const TAgdField& field, QWidget* parent);
    // Fills an Offered field's list; throws what the database says.
    void OfferValues(QComboBox& combo, const QString& sql);

    TrpsEditForm& m_form;
    const TAgdRegister& m_description;
    QHash<QString, QPointer<QWidget>> m_controls;
    QHash<QString, QWidget*> m_pages;
    std::vector<TGloLookupList*> m_lookups;
    QHash<QString, TGloLookupList*> m_lookupsByField;
    QHash<TGloLookupList*, TAgdField> m_lookupMasters;
    // The Offered fields' queries by field name.
    QHash<QString, QString> m_offered;
};

#pragma once

#include "agd_Register.h"

#include "repository/editors/rps_EditForm.h"

#include <QHash>
#include <QPointer>

class TGloLookupList;

// The editor of one record of an agenda register: a page of labelled controls for each page its
// fields name (the field captions on the left, two columns where a page holds many fields), the
// lookups opened when the editor starts, and the presets of a new record (the list's insert
// parameters among them).
class TAgdEditForm : public TrpsEditForm
{
    Q_OBJECT
public:
    TAgdEditForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                 const TVarList* internalParameters);
    ~TAgdEditForm() override;

    const TAgdRegister& Description() const { return m_description; }
    // The control of a field; none for a hidden field.
    QWidget* Control(const QString& fieldName) const { return m_controls.value(fieldName); }
    // The page of the fields named by it ("" the first one).
    QWidget* Page(const QString& name) const { return m_pages.value(name); }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    // After the lookups opened; errors close the form with the system's message.
    virtual void AfterInit();

private:
    void BuildPages();
    QWidget* CreateControl(const TAgdField& field, QWidget* parent);

    const TAgdRegister& m_description;
    QHash<QString, QPointer<QWidget>> m_controls;
    QHash<QString, QWidget*> m_pages;
    std::vector<TGloLookupList*> m_lookups;
};

#pragma once

#include "ui/LookupCombo.h"

#include "appframe/runtime/ac_VarList.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TacForm;
class TrpsClassCreator;
class TrpsCustomGridLookup;

namespace kis::data {
class DataSet;
}

// Which window a lookup opens: the list window as a pick list, or the editor for a new record.
enum TrpsGridLookupFormType
{
    ftGrid,
    ftEdit
};

using TGetGridClassNameEvent = std::function<void(QString& gridClassName)>;
using TReturnValuesEvent = std::function<void(TVarList& parameters)>;
using TSetParametersEvent = std::function<void(TVarList& internalParameters, TVarList& parameters,
                                               TrpsGridLookupFormType lookupFormType)>;
using TLookupPropertiesGridFocusedRowChanged = std::function<void(
    QObject* sender, int prevFocusedRowIndex, int focusedRowIndex, bool settingInternalValue)>;

// The settings of a grid lookup: the windows it opens (their buttons follow the class names),
// the fields it asks them for ("ID", "ID;PRACOVNIK", "ID_SUBJEKTU:ID": a field of the opened
// window, optionally followed by ":" and the lookup's key field that holds its value) and the
// accounting period its list depends on.
class TrpsGridLookupProperties : public QObject
{
    Q_OBJECT
public:
    explicit TrpsGridLookupProperties(TrpsCustomGridLookup& owner);

    bool AllowPeriods() const { return m_allowPeriods; }
    void SetAllowPeriods(bool allow);
    const QString& GridClassName() const { return m_gridClassName; }
    void SetGridClassName(const QString& name);
    const QString& EditClassName() const { return m_editClassName; }
    void SetEditClassName(const QString& name);
    bool MultipleReturnValues() const { return m_multipleReturnValues; }
    void SetMultipleReturnValues(bool multiple) { m_multipleReturnValues = multiple; }
    // -1 is none.
    int Period() const { return m_period; }
    void SetPeriod(int period);
    const QString& ReturnValues() const { return m_returnValues; }
    void SetReturnValues(const QString& returnValues) { m_returnValues = returnValues; }
    // The reload key is always F5, whatever is written.
    QKeySequence RefreshKey() const { return QKeySequence(Qt::Key_F5); }
    void SetRefreshKey(const QKeySequence&) {}
    // Positions of the list-window and new-record buttons; -1 when absent.
    int GridButtonIndex() const { return m_gridButton; }
    int EditButtonIndex() const { return m_editButton; }

    // Copies everything but OnSetParameters and the reload key.
    void Assign(const TrpsGridLookupProperties& source);
    // Enables each added button when the lookup is editable and the user has its module.
    void Changed();
    // Hands the period to the list: its parameter ID_OBDOBI, else a filter on its field
    // ID_OBDOBI. The list is not reopened.
    void CheckPeriodsSettings();

    TGetGridClassNameEvent OnGetGridClassName;
    TReturnValuesEvent OnReturnValues;
    TSetParametersEvent OnSetParameters;
    TLookupPropertiesGridFocusedRowChanged OnGridFocusedRowChanged;

private:
    friend class TrpsCustomGridLookup;

    void UpdateButtons();
    bool ButtonAllowed(const QString& className) const;

    TrpsCustomGridLookup& m_owner;
    bool m_allowPeriods = false;
    QString m_gridClassName;
    QString m_editClassName;
    bool m_multipleReturnValues = false;
    int m_period = -1;
    QString m_returnValues = QStringLiteral("ID");
    int m_gridButton = -1;
    int m_editButton = -1;
    bool m_settingInternalValue = false;
};

// A lookup combo over a list of the form (a data set model) that also opens the agenda's list
// window as a pick list (the ellipsis button) or its editor for a new record (the new-record
// button, Ctrl+Insert), and takes the chosen record back. F5 reloads the list.
class TrpsCustomGridLookup : public kis::ui::LookupCombo
{
    Q_OBJECT
public:
    explicit TrpsCustomGridLookup(QWidget* parent = nullptr);
    ~TrpsCustomGridLookup() override;

    TrpsGridLookupProperties* Properties() const { return m_properties.get(); }
    TrpsClassCreator& ClassCreator() const { return *m_classCreator; }
    // The data set behind the list source; none for another model.
    kis::data::DataSet* ListDataSet() const;

    // Opens the window of the form type with the requested fields (errors of its creation pass
    // to the caller).
    virtual void DoCallForm(TrpsGridLookupFormType formType);
    // Takes the value a window returned (only for the modal result OK), reads the list anew (the
    // window may have saved a record) and gets the focus back.
    void OnCloseModal(int modalResult, TVarList& parameters, TVarList& internalParameters);
    // Reads the list anew and chooses the value (null: the current one) when it is found in the
    // key field named (the first key field for an empty name).
    void RefreshData(const QVariant& value, const QString& fieldName);
    void AssumeValue(const QVariant& value);
    // The framework form among the lookup's parents; none when there is none.
    TacForm* FindOwnerForm() const;

protected:
    bool CanDropDown() const override;
    bool KeyPressed(QKeyEvent* event) override;
    void ReadOnlyChanged() override;

private:
    void ButtonClick(int index);

    std::unique_ptr<TrpsClassCreator> m_classCreator;
    std::unique_ptr<TrpsGridLookupProperties> m_properties;
};

class TrpsGridLookup : public TrpsCustomGridLookup
{
    Q_OBJECT
public:
    using TrpsCustomGridLookup::TrpsCustomGridLookup;
};

// Bound to a foreign-key field (ID_OSOBY, ID_FIRMY) through the property dataField.
class TrpsDBGridLookup : public TrpsCustomGridLookup
{
    Q_OBJECT
public:
    using TrpsCustomGridLookup::TrpsCustomGridLookup;
};

// The names the lookup asks a window for: each item of ReturnValues cut before its ":".
QStringList GridLookupRequestedFields(const QString& returnValues);

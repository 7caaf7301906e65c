/*
 * Extends a lookup combo with buttons that open a selection window or a new-record window, and
 * takes the chosen key back into the combo. A click runs through ButtonClick to DoCallForm, which
 * passes the parameters to the class creator; the result comes to OnCloseModal, which has
 * RefreshData reopen the list and find the record. The properties object holds the class names,
 * period and handlers, and keeps the buttons and the list's period restriction in step with them.
 * A lookup that uses periods neither drops down nor opens a window until a period of 0 or more is
 * set.
 */
#include "rps_GridLookup.h"

#include "rps_SelectorItems.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/SqlDataSet.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeView>

using rps::selectors::Centre;

namespace {

// Serves both as the name of the query parameter and as the name of the list field to filter by.
const QString PeriodField = QStringLiteral("ID_OBDOBI");

struct ReturnItem
{
    QString Requested; // the opened window's field
    QString Key;       // the lookup's field holding its value
};

// Parses pairs separated by semicolons, each "window field:lookup field"; a name without a colon
// stands for both. "A:B; C;" gives A to B and C to C, as blanks are trimmed and empty parts
// skipped.
QList<ReturnItem> ReturnItems(const QString& returnValues)
{
    QList<ReturnItem> items;
    for (const QString& text : returnValues.split(u';', Qt::SkipEmptyParts)) {
        const QString item = text.trimmed();
        if (item.isEmpty())
            continue;
        const qsizetype colon = item.indexOf(u':');
        items << (colon < 0 ? ReturnItem{item, item}
                            : ReturnItem{item.left(colon).trimmed(), item.mid(colon + 1).trimmed()});
    }
    return items;
}

} // namespace

// The order of the text is kept, which matters because DoCallForm uses the first name as the field
// to search by.
QStringList GridLookupRequestedFields(const QString& returnValues)
{
    QStringList names;
    for (const ReturnItem& item : ReturnItems(returnValues))
        names << item.Requested;
    return names;
}

// --- TrpsGridLookupProperties ---

TrpsGridLookupProperties::TrpsGridLookupProperties(TrpsCustomGridLookup& owner) : m_owner(owner) {}

void TrpsGridLookupProperties::SetAllowPeriods(bool allow)
{
    m_allowPeriods = allow;
    CheckPeriodsSettings();
}

void TrpsGridLookupProperties::SetPeriod(int period)
{
    m_period = period;
    CheckPeriodsSettings();
}

void TrpsGridLookupProperties::SetGridClassName(const QString& name)
{
    m_gridClassName = name;
    UpdateButtons();
}

void TrpsGridLookupProperties::SetEditClassName(const QString& name)
{
    m_editClassName = name;
    UpdateButtons();
}

// Brings the buttons in line with the class names: a name without a button gets one, a button
// without a name is removed, and -1 stands for no button. Repeated calls with the same names add
// nothing.
void TrpsGridLookupProperties::UpdateButtons()
{
    const auto remove = [this](int& index) {
        m_owner.RemoveButton(index);
        // Buttons behind the removed one move down by one. With the grid button at 0 and the edit
        // button at 1, removing the first leaves the edit button at 0 and the grid button at -1.
        for (int* other : {&m_gridButton, &m_editButton})
            if (*other > index)
                --*other;
        index = -1;
    };
    if (!m_gridClassName.isEmpty() && m_gridButton == -1)
        m_gridButton = m_owner.AddButton({}, QStringLiteral("…"), QStringLiteral("Vybrat ze seznamu"));
    else if (m_gridClassName.isEmpty() && m_gridButton != -1)
        remove(m_gridButton);
    if (!m_editClassName.isEmpty() && m_editButton == -1)
        m_editButton =
            m_owner.AddButton({}, QStringLiteral("+"), QStringLiteral("Nový záznam (Ctrl+Insert)"));
    else if (m_editClassName.isEmpty() && m_editButton != -1)
        remove(m_editButton);
    Changed();
}

// Uses the centre without a test, so callers must make sure there is one, as Changed does. In test
// mode every class is allowed, otherwise it must have package information.
bool TrpsGridLookupProperties::ButtonAllowed(const QString& className) const
{
    const TacAppCentre* centre = Centre();
    return centre->TestModul() || centre->FindPackageInfo(className) != nullptr;
}

// Recomputes whether the buttons are enabled; it has to run after a change of a class name or of
// the read-only state.
void TrpsGridLookupProperties::Changed()
{
    if (!Centre())
        return;
    const bool editable = !m_owner.ReadOnly();
    if (QWidget* button = m_owner.Button(m_gridButton))
        button->setEnabled(editable && ButtonAllowed(m_gridClassName));
    if (QWidget* button = m_owner.Button(m_editButton))
        button->setEnabled(editable && ButtonAllowed(m_editClassName));
}

// The class names go through their setters so that this lookup creates its own buttons. The period
// fields are set directly, and the period is applied once at the end, when all of them are in
// place.
void TrpsGridLookupProperties::Assign(const TrpsGridLookupProperties& source)
{
    SetGridClassName(source.m_gridClassName);
    SetEditClassName(source.m_editClassName);
    m_allowPeriods = source.m_allowPeriods;
    m_multipleReturnValues = source.m_multipleReturnValues;
    OnGetGridClassName = source.OnGetGridClassName;
    OnReturnValues = source.OnReturnValues;
    OnGridFocusedRowChanged = source.OnGridFocusedRowChanged;
    m_period = source.m_period;
    m_returnValues = source.m_returnValues;
    CheckPeriodsSettings();
}

// Restricts the list to the period. A query with a period parameter just gets the value, which
// does not reopen the data set here; otherwise a data set with such a field is filtered record by
// record. With neither, the list stays as it is.
void TrpsGridLookupProperties::CheckPeriodsSettings()
{
    kis::data::DataSet* dataSet = m_owner.ListDataSet();
    if (!m_allowPeriods || m_period < 0 || !dataSet)
        return;
    auto* sql = qobject_cast<kis::data::SqlDataSet*>(dataSet);
    if (kis::data::Param* param = sql ? sql->Params().FindParam(PeriodField) : nullptr) {
        param->SetValue(m_period);
        return;
    }
    if (!dataSet->FindField(PeriodField))
        return;
    // The filter outlives this call, so it captures the number itself; a later period needs
    // another call to replace it.
    const int period = m_period;
    dataSet->OnFilterRecord = [period](kis::data::DataSet& records) {
        return records.FieldByName(PeriodField).AsInteger() == period;
    };
    dataSet->SetFiltered(true);
}

// --- TrpsCustomGridLookup ---

TrpsCustomGridLookup::TrpsCustomGridLookup(QWidget* parent)
    : kis::ui::LookupCombo(parent), m_classCreator(std::make_unique<TrpsClassCreator>()),
      m_properties(std::make_unique<TrpsGridLookupProperties>(*this))
{
    SetKeyFieldNames(QStringLiteral("ID"));
    SetDropDownRows(10);
    connect(this, &LookupCombo::ButtonClicked, this, &TrpsCustomGridLookup::ButtonClick);
    // A refresh without a value or field keeps the current value and looks it up again in the
    // reopened list.
    connect(this, &LookupCombo::RefreshKeyPressed, this, [this] { RefreshData({}, {}); });
    connect(ListView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // The last argument tells the handler whether the row moved because AssumeValue
                // was setting a value, not because the user moved it.
                if (m_properties->OnGridFocusedRowChanged)
                    m_properties->OnGridFocusedRowChanged(ListView(), previous.row(), current.row(),
                                                          m_properties->m_settingInternalValue);
            });
}

TrpsCustomGridLookup::~TrpsCustomGridLookup() = default;

// Null when there is no list source or when it is not a model over a data set; callers have to
// test for that.
kis::data::DataSet* TrpsCustomGridLookup::ListDataSet() const
{
    const auto* model = qobject_cast<kis::data::DataSetModel*>(ListSource());
    return model ? model->GetDataSet() : nullptr;
}

// Walks up from the parent, so the nearest enclosing form wins; null when the lookup stands in
// none.
TacForm* TrpsCustomGridLookup::FindOwnerForm() const
{
    for (QObject* object = parent(); object; object = object->parent())
        if (auto* form = qobject_cast<TacForm*>(object))
            return form;
    return nullptr;
}

void TrpsCustomGridLookup::DoCallForm(TrpsGridLookupFormType formType)
{
    setEnabled(false);
    // The lookup is disabled while the window is being opened, so it cannot be started a second
    // time. The guard enables it again on every way out, early returns and exceptions included.
    const auto enableAgain = qScopeGuard([this] { setEnabled(true); });
    const TrpsGridLookupProperties& properties = *m_properties;
    if ((properties.AllowPeriods() && properties.Period() < 0) || !CentreLink())
        return;
    const QString& className = formType == ftEdit ? properties.EditClassName() : properties.GridClassName();
    if (!m_classCreator->SetClassName(className, true))
        return; // a class the user may not open gives no window
    TVarList& internal = m_classCreator->InternalParameters();
    const QStringList names = GridLookupRequestedFields(properties.ReturnValues());
    std::vector<kis::Variant> requested;
    for (const QString& name : names)
        requested.emplace_back(name);
    // The list of names is passed even when it is empty.
    internal.PutValue(QStringLiteral("RETURNVALUES"), kis::Variant(std::move(requested)));
    if (!names.isEmpty()) {
        // A new-record window is told which class called it and in which mode to run; a selection
        // window gets the first requested field and the current value, so it can look for that
        // record.
        if (formType == ftEdit) {
            internal.PutValue(QStringLiteral("CALLCLASSNAME"),
                              QString::fromLatin1(metaObject()->className()));
            internal.PutValue(QStringLiteral("EDITMODE"), static_cast<int>(emList));
        } else {
            internal.PutValue(QStringLiteral("SEARCHEDFIELDNAME"), names.first());
            internal.PutValue(QStringLiteral("SEARCHEDFIELDVALUE"), kis::Variant::FromQVariant(EditValue()));
        }
    }
    if (properties.AllowPeriods() && properties.Period() >= 0)
        internal.PutValue(QStringLiteral("PERIODID"), properties.Period());
    internal.PutValue(QStringLiteral("MULTIPLERETURNVALUES"), properties.MultipleReturnValues());
    // The handler runs after the standard parameters are set, so it can still change or replace
    // them.
    if (properties.OnSetParameters)
        properties.OnSetParameters(internal, m_classCreator->Parameters(), formType);
    m_classCreator->SetCallForm(FindOwnerForm());
    // A window that is not modal may close after the lookup has gone, so the listener holds a
    // guarded pointer and does nothing once it is null.
    m_classCreator->OnCloseModal = [self = QPointer(this)](int result, TVarList& parameters,
                                                           TVarList& internals) {
        if (self)
            self->OnCloseModal(result, parameters, internals);
    };
    // A window shown modally answers at once; an MDI child through the listener when it closes.
    if (const int result = m_classCreator->CreateClassAndShowModal(); result != mrNone)
        OnCloseModal(result, m_classCreator->Parameters(), m_classCreator->InternalParameters());
}

void TrpsCustomGridLookup::OnCloseModal(int modalResult, TVarList& parameters, TVarList&)
{
    if (modalResult == mrOk) {
        if (m_properties->OnReturnValues)
            m_properties->OnReturnValues(parameters);
        const QStringList keys = KeyFields();
        QVariant value;
        QString keyCompared;
        bool chosen = false;
        // Looks for the returned pair whose lookup field is the first key field, ignoring case.
        // With the key ID and the return values "NAZEV;ID_X:ID" the second pair matches, and the
        // value is read from the window's ID_X. Without key fields no pair is tried.
        for (const ReturnItem& item :
             keys.isEmpty() ? QList<ReturnItem>() : ReturnItems(m_properties->ReturnValues())) {
            keyCompared = item.Key;
            if (item.Key.compare(keys.first(), Qt::CaseInsensitive) != 0)
                continue;
            // A field the window did not return counts as null, and RefreshData then looks for the
            // current value again.
            kis::Variant returned = parameters.Exists(item.Requested) ? parameters.GetValue(item.Requested)
                                                                      : kis::Variant::Null();
            // For the array 7, 9 the value taken is 7; an empty array gives null.
            if (returned.IsArray()) // several rows chosen: the first one
                returned = returned.AsArray().empty() ? kis::Variant::Null() : returned.AsArray().front();
            value = returned.ToQVariant();
            chosen = true;
            break;
        }
        RefreshData(chosen ? value : QVariant(), keyCompared);
    } else {
        // Closed without a choice, the window may still have saved a record: the list offers it.
        RefreshData(QVariant(), QString());
    }
    if (isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus();
}

// Reopens the list so that new and changed records appear, then finds the wanted value and makes
// it the combo's value. A null value means the current one. A list that is absent or not open is
// left alone, and a value that is not found is not assigned.
void TrpsCustomGridLookup::RefreshData(const QVariant& value, const QString& fieldName)
{
    kis::data::DataSet* dataSet = ListDataSet();
    if (!dataSet || !dataSet->Active())
        return;
    const QString searchField = KeyFieldFor(fieldName);
    try {
        const TacHourGlassCursor wait;
        // The current value is read before the data set closes, so it does not depend on what
        // closing does to the combo.
        QVariant wanted = !searchField.isEmpty() && value.isNull() ? EditValue() : value;
        dataSet->Close();
        dataSet->Open();
        if (!searchField.isEmpty() && !wanted.isNull() &&
            dataSet->Locate(searchField, kis::Variant::FromQVariant(wanted),
                            kis::data::LocateOption::CaseInsensitive))
            AssumeValue(wanted);
    } catch (const std::exception& error) {
        rps::selectors::ShowRefreshError(error, this);
    }
}

void TrpsCustomGridLookup::AssumeValue(const QVariant& value)
{
    m_properties->m_settingInternalValue = true;
    // The guard lowers the flag even if SetEditValue throws; a flag left up would make later moves
    // by the user look like internal ones.
    const auto done = qScopeGuard([this] { m_properties->m_settingInternalValue = false; });
    SetEditValue(value);
}

bool TrpsCustomGridLookup::CanDropDown() const
{
    if (m_properties->AllowPeriods() && m_properties->Period() < 0)
        return false;
    return LookupCombo::CanDropDown();
}

bool TrpsCustomGridLookup::KeyPressed(QKeyEvent* event)
{
    if (QKeySequence(event->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Insert)) {
        // Ctrl+Insert acts as a click on the edit button. Without that button the negative index
        // makes ButtonClick return, yet the key still counts as handled.
        ButtonClick(m_properties->EditButtonIndex());
        return true;
    }
    return LookupCombo::KeyPressed(event);
}

void TrpsCustomGridLookup::ReadOnlyChanged()
{
    m_properties->Changed();
}

void TrpsCustomGridLookup::ButtonClick(int index)
{
    if (index < 0)
        return;
    Combo()->hidePopup();
    // Errors of the window's creation end here, shown, instead of in the event loop.
    try {
        // Any index other than that of the edit button opens the selection window.
        DoCallForm(index == m_properties->EditButtonIndex() ? ftEdit : ftGrid);
    } catch (const std::exception& error) {
        rps::selectors::ShowError(error, this);
    }
}

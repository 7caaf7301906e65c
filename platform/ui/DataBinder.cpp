/*
 * Ties widgets to data set fields in both directions. Bind finds controls by their dynamic
 * properties, classifies each by widget class and connects its change signal. Data set signals
 * lead through RefreshDataSet to ShowValue, and user input leads through ControlValue and
 * ValueForField to Write. m_showing marks that the binder itself is changing something, and
 * m_typingInto names the control that a refresh must leave alone. Data sources have to be added
 * before the controls that use them are bound.
 */
#include "DataBinder.h"

#include "DateEdit.h"
#include "DateTimeTyping.h"
#include "TypedEdit.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTextEdit>

namespace kis::ui {

namespace {

// Properties set on the widget: the field it shows and the name under which AddDataSource
// registered its data set.
const char* const DataFieldProperty = "dataField";
const char* const DataSourceProperty = "dataSource";

bool IsTextField(data::FieldType type)
{
    return type == data::FieldType::String || type == data::FieldType::Memo ||
           type == data::FieldType::Unknown;
}

// One item with data is enough for the combo to work by item data instead of by text.
bool HasItemData(const QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).isValid())
            return true;
    return false;
}

} // namespace

DataBinder::DataBinder(QObject* parent) : QObject(parent) {}

DataBinder::~DataBinder() = default;

// Names are matched without regard to case. Registering a name again affects later binding;
// controls already bound keep their data set.
void DataBinder::AddDataSource(const QString& name, data::DataSet* dataSet)
{
    m_dataSets.insert(name.toUpper(), dataSet);
    WatchDataSet(dataSet);
}

// May be called again on the same tree, for instance after controls were added: BindControl skips
// those it already knows.
void DataBinder::Bind(QWidget* root)
{
    if (!root)
        return;
    BindControl(root);
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    for (QWidget* child : children)
        BindControl(child);
}

void DataBinder::BindControl(QWidget* control)
{
    const QString field = control->property(DataFieldProperty).toString();
    if (field.isEmpty() || Find(control))
        return;
    data::DataSet* dataSet = m_dataSets.value(control->property(DataSourceProperty).toString().toUpper());
    if (!dataSet)
        return;
    Binding binding{control, dataSet, field, Kind::Generic};
    // Derived classes are tested before their bases. DateEdit and TypedEdit are line edits too,
    // and after the QLineEdit test they would be handled as plain text. A class not listed is
    // bound through its user property, or left unbound when it has none.
    if (qobject_cast<DateEdit*>(control)) // a line edit that holds a date
        binding.ControlKind = Kind::Date;
    else if (qobject_cast<TypedEdit*>(control)) // a line edit that holds a time or hours
        binding.ControlKind = Kind::Typed;
    else if (qobject_cast<QLineEdit*>(control))
        binding.ControlKind = Kind::LineEdit;
    else if (qobject_cast<QPlainTextEdit*>(control))
        binding.ControlKind = Kind::PlainText;
    else if (qobject_cast<QTextEdit*>(control))
        binding.ControlKind = Kind::RichText;
    else if (qobject_cast<QSpinBox*>(control))
        binding.ControlKind = Kind::SpinBox;
    else if (qobject_cast<QDoubleSpinBox*>(control))
        binding.ControlKind = Kind::DoubleSpinBox;
    else if (auto* edit = qobject_cast<QDateTimeEdit*>(control)) {
        binding.ControlKind = Kind::DateTime;
        // Its minimum, shown as a blank, is the field's null.
        MakeNullable(*edit);
    } else if (qobject_cast<QCheckBox*>(control))
        binding.ControlKind = Kind::CheckBox;
    else if (qobject_cast<QComboBox*>(control))
        binding.ControlKind = Kind::ComboBox;
    else if (!control->metaObject()->userProperty().isValid())
        return;
    m_bindings.push_back(binding);
    Connect(m_bindings.back());
    // A control that refuses what it cannot read says so through the binder.
    if (const int refused = control->metaObject()->indexOfSignal("Refused(QString)"); refused >= 0)
        QMetaObject::connect(control, refused, this, metaObject()->indexOfSlot("ControlRefused(QString)"));
    // When destroyed arrives the widget part is already gone, so the captured pointer is compared
    // and not followed.
    connect(control, &QObject::destroyed, this, [this, control] {
        std::erase_if(m_bindings,
                      [control](const Binding& b) { return b.Control.isNull() || b.Control == control; });
    });
    ShowValue(m_bindings.back());
}

// Handlers capture the control and look its binding up again at each signal, because m_bindings
// grows and shrinks and a kept reference could go stale. After Unbind the lookup fails and the
// signal has no effect.
void DataBinder::Connect(Binding& binding)
{
    QWidget* control = binding.Control;
    const auto write = [this, control] {
        if (const Binding* b = Find(control))
            Write(control, ControlValue(*b));
    };
    switch (binding.ControlKind) {
    case Kind::LineEdit:
        // textEdited comes from the user's typing alone, unlike the text widgets' textChanged,
        // which setPlainText triggers too.
        connect(static_cast<QLineEdit*>(control), &QLineEdit::textEdited, this, write);
        break;
    case Kind::PlainText:
        connect(static_cast<QPlainTextEdit*>(control), &QPlainTextEdit::textChanged, this, write);
        break;
    case Kind::RichText:
        connect(static_cast<QTextEdit*>(control), &QTextEdit::textChanged, this, write);
        break;
    case Kind::SpinBox:
        connect(static_cast<QSpinBox*>(control), &QSpinBox::valueChanged, this, write);
        break;
    case Kind::DoubleSpinBox:
        connect(static_cast<QDoubleSpinBox*>(control), &QDoubleSpinBox::valueChanged, this, write);
        break;
    case Kind::DateTime:
        connect(static_cast<QDateTimeEdit*>(control), &QDateTimeEdit::dateTimeChanged, this, write);
        break;
    case Kind::Date:
        connect(static_cast<DateEdit*>(control), &DateEdit::dateChanged, this, write);
        break;
    case Kind::Typed: {
        auto* edit = static_cast<TypedEdit*>(control);
        connect(edit, &TypedEdit::valueChanged, this, write);
        // Typing puts the data set into edit at once, while the value is written when valueChanged
        // comes.
        connect(edit, &QLineEdit::textEdited, this, [this, control] { BeginEdit(control); });
        break;
    }
    case Kind::CheckBox:
        connect(static_cast<QCheckBox*>(control), &QCheckBox::stateChanged, this, write);
        break;
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        connect(combo, &QComboBox::currentIndexChanged, this, write);
        // Text that matches no item leaves the index unchanged, so an editable combo reports
        // typing separately.
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, write);
        break;
    }
    case Kind::Generic: {
        // The notify signal is known at run time only, so it is connected by index to a slot
        // without arguments, which asks sender() for the control. A property without such a signal
        // is shown but not written back.
        const QMetaProperty user = control->metaObject()->userProperty();
        if (user.hasNotifySignal()) {
            const int slot = metaObject()->indexOfSlot("GenericChanged()");
            QMetaObject::connect(control, user.notifySignalIndex(), this, slot);
        }
        break;
    }
    }
}

void DataBinder::ControlRefused(const QString& reason)
{
    if (auto* control = qobject_cast<QWidget*>(sender()); control && Find(control))
        emit ValueRefused(control, reason);
}

void DataBinder::GenericChanged()
{
    auto* control = qobject_cast<QWidget*>(sender());
    if (const Binding* binding = Find(control))
        Write(control, ControlValue(*binding));
}

void DataBinder::WatchDataSet(data::DataSet* dataSet)
{
    // A data set registered under two names is watched once, or each of its changes would refresh
    // the controls twice.
    if (!dataSet || m_watched.contains(dataSet))
        return;
    m_watched << dataSet;
    const auto refresh = [this, dataSet] { RefreshDataSet(dataSet); };
    connect(dataSet, &data::DataSet::ModelReset, this, refresh);
    connect(dataSet, &data::DataSet::CurrentRowChanged, this, refresh);
    connect(dataSet, &data::DataSet::RowChanged, this, refresh);
    connect(dataSet, &data::DataSet::AllRowsChanged, this, refresh);
    connect(dataSet, &data::DataSet::StateChanged, this, refresh);
    // Forgotten on destruction, so that a later data set at the same address is watched again.
    connect(dataSet, &QObject::destroyed, this, [this, dataSet] { m_watched.removeAll(dataSet); });
}

void DataBinder::Unbind(QWidget* control)
{
    std::erase_if(m_bindings, [control](const Binding& b) { return b.Control == control; });
}

bool DataBinder::IsBound(const QWidget* control) const
{
    return Find(control) != nullptr;
}

data::DataSet* DataBinder::DataSetOf(const QWidget* control) const
{
    const Binding* binding = Find(control);
    return binding ? binding->DataSet.data() : nullptr;
}

QString DataBinder::DataFieldOf(const QWidget* control) const
{
    const Binding* binding = Find(control);
    return binding ? binding->FieldName : QString();
}

// Looks the field up on each call, so no field pointer is held while the data set closes and opens
// again. Null when the control is unbound, the data set gone or inactive, or the field missing.
data::Field* DataBinder::FieldOf(const QWidget* control) const
{
    const Binding* binding = Find(control);
    if (!binding || !binding->DataSet || !binding->DataSet->Active())
        return nullptr;
    return binding->DataSet->FindField(binding->FieldName);
}

QList<QWidget*> DataBinder::Controls() const
{
    QList<QWidget*> controls;
    for (const Binding& binding : m_bindings)
        if (binding.Control)
            controls << binding.Control;
    return controls;
}

void DataBinder::Refresh()
{
    for (const Binding& binding : m_bindings)
        ShowValue(binding);
}

// Asks each control that may hold unfinished input to commit it. The first refusal ends the loop:
// controls before it have committed, those after it are not asked.
bool DataBinder::CommitPending()
{
    for (const Binding& binding : m_bindings)
        if (auto* pending = dynamic_cast<CommittingControl*>(binding.Control.data()))
            if (!pending->Commit())
                return false;
    return true;
}

// Controls bound later get the flag as well, since ShowValue ends in ApplyReadOnly.
void DataBinder::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (const Binding& binding : m_bindings)
        ApplyReadOnly(binding);
}

void DataBinder::RefreshDataSet(const data::DataSet* dataSet)
{
    for (const Binding& binding : m_bindings)
        if (binding.DataSet == dataSet)
            ShowValue(binding);
}

// Puts the field's value into the control; without a field the control shows null. Does nothing
// while another value is being shown or written, or for the control the user is typing into.
void DataBinder::ShowValue(const Binding& binding)
{
    QWidget* control = binding.Control;
    if (!control || m_showing || control == m_typingInto)
        return;
    const data::Field* field = FieldOf(control);
    const Variant value = field ? field->Value() : Variant::Null();
    const bool null = value.IsEmptyOrNull();
    m_showing = true;
    // Keeps the control's own change signals from coming back as user input.
    const QSignalBlocker blocker(control);
    switch (binding.ControlKind) {
    case Kind::LineEdit: {
        auto* edit = static_cast<QLineEdit*>(control);
        const QString text = null ? QString() : value.AsString();
        // Setting an equal text would still move the cursor and clear the undo history.
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case Kind::PlainText: {
        auto* edit = static_cast<QPlainTextEdit*>(control);
        const QString text = null ? QString() : value.AsString();
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        break;
    }
    case Kind::RichText: {
        auto* edit = static_cast<QTextEdit*>(control);
        const QString text = null ? QString() : value.AsString();
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        break;
    }
    case Kind::SpinBox: {
        auto* spin = static_cast<QSpinBox*>(control);
        // Null shows as the minimum. ControlValue reads the minimum back as null if the box has a
        // special text for it.
        spin->setValue(null ? spin->minimum() : static_cast<int>(value.AsInt64()));
        break;
    }
    case Kind::DoubleSpinBox: {
        auto* spin = static_cast<QDoubleSpinBox*>(control);
        spin->setValue(null ? spin->minimum() : value.AsDouble());
        break;
    }
    case Kind::DateTime: {
        auto* edit = static_cast<QDateTimeEdit*>(control);
        if (null)
            edit->setDateTime(edit->minimumDateTime());
        else if (value.Type() == VariantType::Time)
            edit->setTime(value.AsTime());
        else
            edit->setDateTime(value.AsDateTime());
        break;
    }
    case Kind::Date:
        static_cast<DateEdit*>(control)->setDate(null ? QDate() : value.AsDate());
        break;
    case Kind::Typed: {
        // Money and decimals come as numbers.
        const QVariant shown = null                                    ? QVariant()
                               : value.Type() == VariantType::Currency ? QVariant(value.AsDouble())
                                                                       : value.ToQVariant();
        static_cast<TypedEdit*>(control)->setValue(shown);
        break;
    }
    case Kind::CheckBox: {
        auto* check = static_cast<QCheckBox*>(control);
        // A box with two states cannot show null apart from unchecked.
        if (null)
            check->setCheckState(check->isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
        else
            check->setChecked(value.AsBool());
        break;
    }
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        if (HasItemData(combo)) {
            // A value that no item carries gives -1, and the combo shows no selection.
            combo->setCurrentIndex(null ? -1 : combo->findData(value.ToQVariant()));
        } else {
            const QString text = null ? QString() : value.AsString();
            const int index = combo->findText(text);
            // An editable combo keeps its index when the text is not in the list and shows the
            // text in its edit; one that is not editable is cleared.
            if (index >= 0 || !combo->isEditable())
                combo->setCurrentIndex(index);
            if (combo->isEditable())
                combo->setEditText(text);
        }
        break;
    }
    case Kind::Generic: {
        const QMetaProperty user = control->metaObject()->userProperty();
        // Null is written as an empty value of the property's own type.
        user.write(control, null ? QVariant(user.metaType()) : value.ToQVariant());
        break;
    }
    }
    m_showing = false;
    ApplyReadOnly(binding);
}

// Read-only holds when the whole binder or the field says so. It is applied again with each shown
// value, as the field behind the control may have changed.
void DataBinder::ApplyReadOnly(const Binding& binding)
{
    QWidget* control = binding.Control;
    if (!control)
        return;
    const data::Field* field = FieldOf(control);
    const bool readOnly = m_readOnly || (field && field->ReadOnly());
    if (control->metaObject()->indexOfProperty("readOnly") >= 0)
        control->setProperty("readOnly", readOnly);
    else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QComboBox*>(control)) {
        // Check boxes and combos have no readOnly property. Refusing mouse and focus blocks input
        // without the greyed look of a disabled control.
        control->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
        control->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    }
}

// The counterpart of ShowValue: reads the control in its own type, with an invalid QVariant for
// null.
QVariant DataBinder::ControlValue(const Binding& binding) const
{
    QWidget* control = binding.Control;
    switch (binding.ControlKind) {
    case Kind::LineEdit:
        return static_cast<QLineEdit*>(control)->text();
    case Kind::PlainText:
        return static_cast<QPlainTextEdit*>(control)->toPlainText();
    case Kind::RichText:
        return static_cast<QTextEdit*>(control)->toPlainText();
    case Kind::SpinBox: {
        auto* spin = static_cast<QSpinBox*>(control);
        // With a minimum of 0 and a special text, 0 reads as null; without the special text it
        // reads as the number 0.
        if (!spin->specialValueText().isEmpty() && spin->value() == spin->minimum())
            return {};
        return spin->value();
    }
    case Kind::DoubleSpinBox: {
        auto* spin = static_cast<QDoubleSpinBox*>(control);
        if (!spin->specialValueText().isEmpty() && spin->value() == spin->minimum())
            return {};
        return spin->value();
    }
    case Kind::DateTime: {
        auto* edit = static_cast<QDateTimeEdit*>(control);
        if (ShowsNull(*edit))
            return {};
        // The narrower editors return just a time or a date, so no unused half reaches the field.
        if (qobject_cast<QTimeEdit*>(edit))
            return edit->time();
        if (qobject_cast<QDateEdit*>(edit))
            return edit->date();
        return edit->dateTime();
    }
    case Kind::Date: {
        const QDate date = static_cast<DateEdit*>(control)->date();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case Kind::Typed:
        return static_cast<TypedEdit*>(control)->value();
    case Kind::CheckBox: {
        auto* check = static_cast<QCheckBox*>(control);
        if (check->checkState() == Qt::PartiallyChecked)
            return {};
        return check->isChecked();
    }
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        if (HasItemData(combo))
            return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
        return combo->currentText();
    }
    case Kind::Generic:
        return control->metaObject()->userProperty().read(control);
    }
    return {};
}

// Stores a control's value in its field, starting an edit if the data set is browsing. When the
// field is missing or read-only, or no edit could begin, the control is set back to the field's
// value.
void DataBinder::Write(QWidget* control, const QVariant& value)
{
    Binding* binding = Find(control);
    if (m_showing || !binding || !binding->DataSet)
        return;
    data::DataSet& dataSet = *binding->DataSet;
    try {
        data::Field* field = FieldOf(control);
        if (!field || field->ReadOnly() || m_readOnly) {
            ShowValue(*binding);
            return;
        }
        bool written = false;
        {
            // What the data set shows meanwhile (the record read again as the edit begins, the
            // value written) goes everywhere but here: the user is typing into this control, and
            // its text and cursor stay as they are ("6," on its way to "6,5" is not put back as
            // "6,000").
            const QScopedValueRollback<QPointer<QWidget>> typing(m_typingInto, control);
            if (dataSet.State() == data::DataSetState::Browse)
                dataSet.Edit();
            if (dataSet.State() == data::DataSetState::Edit ||
                dataSet.State() == data::DataSetState::Insert) {
                // The data set's signals during SetValue find m_showing set and refresh nothing;
                // RefreshDataSet then shows the result once. The flag is cleared before an
                // exception goes on, or the binder would stop reacting.
                m_showing = true;
                try {
                    field->SetValue(ValueForField(*field, value));
                } catch (...) {
                    m_showing = false;
                    throw;
                }
                m_showing = false;
                RefreshDataSet(&dataSet);
                written = true;
            }
        }
        // Told once the control shows again what its field gets: a window that books the value
        // anew (hours rounded to five minutes) shows it there too.
        if (written)
            emit ValueWritten(control);
        else
            ShowValue(*binding);
    } catch (const std::exception& error) {
        // The binding is looked up again because the failed call may have removed it. Showing the
        // field's value takes back the rejected input.
        if (Binding* again = Find(control))
            ShowValue(*again);
        if (OnError)
            OnError(error);
    }
}

// Starts the edit without writing a value, so the data set counts as being edited from the first
// keystroke. A data set not in Browse is left alone.
void DataBinder::BeginEdit(QWidget* control)
{
    Binding* binding = Find(control);
    if (m_showing || m_readOnly || !binding || !binding->DataSet ||
        binding->DataSet->State() != data::DataSetState::Browse)
        return;
    try {
        const data::Field* field = FieldOf(control);
        if (!field || field->ReadOnly())
            return;
        // The record read again as the edit begins shows everywhere but here, where the user types.
        const QScopedValueRollback<QPointer<QWidget>> typing(m_typingInto, control);
        binding->DataSet->Edit();
    } catch (const std::exception& error) {
        if (Binding* again = Find(control))
            ShowValue(*again);
        if (OnError)
            OnError(error);
    }
}

// Gives what the control shows now, converted as Write would convert it but not stored, so it can
// be compared with the field's value.
Variant DataBinder::ShownValue(const QWidget* control) const
{
    const Binding* binding = Find(control);
    const data::Field* field = FieldOf(control);
    return binding && field ? ValueForField(*field, ControlValue(*binding)) : Variant();
}

// Converts a control's value to the field's type. Invalid, null and empty values become null
// first, so a cleared text control stores null, not an empty string, and a cleared number does not
// turn into 0.
Variant DataBinder::ValueForField(const data::Field& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Variant::Null();
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return Variant::Null();
    // A picture cleared leaves no bytes, and no value.
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty())
        return Variant::Null();
    using data::FieldType;
    switch (field.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        // A check box on a whole-number field stores 1 or 0.
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        return static_cast<long long>(value.toLongLong());
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Currency: {
        // An amount that Currency cannot take is stored as null.
        if (const auto currency = Currency::FromDouble(value.toDouble()))
            return *currency;
        return Variant::Null();
    }
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Date:
        return value.toDate();
    case FieldType::Time:
        return value.toTime();
    case FieldType::DateTime:
        // A bare date becomes that day at 0:00.
        return value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                  : value.toDateTime();
    default:
        break;
    }
    // A check box on a text field stores "A" when checked and "N" otherwise.
    if (IsTextField(field.DataType()) && value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("A") : QStringLiteral("N");
    return Variant::FromQVariant(value);
}

// The result points into m_bindings, so use it before anything can bind or unbind a control.
DataBinder::Binding* DataBinder::Find(const QWidget* control)
{
    for (Binding& binding : m_bindings)
        if (binding.Control == control)
            return &binding;
    return nullptr;
}

const DataBinder::Binding* DataBinder::Find(const QWidget* control) const
{
    for (const Binding& binding : m_bindings)
        if (binding.Control == control)
            return &binding;
    return nullptr;
}

} // namespace kis::ui

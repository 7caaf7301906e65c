#pragma once

#include "core/Variant.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

class QWidget;

namespace kis::data {
class DataSet;
class Field;
} // namespace kis::data

namespace kis::ui {

// Connects the data controls of a window to the fields of its data sets. A control names its
// field by the dynamic property "dataField" and, where the window has several data sets, the
// set by "dataSource" (the name it was added under). Line and text edits, spin boxes, date edits
// (empty for null), typed edits (times, hours; empty for null), date and time edits (their minimum, shown
// blank, stands for null), check boxes and combo boxes (by their items' data when they have any, else by
// text) are bound by kind; any other widget through
// its USER property and that property's notify signal. A change the user makes puts the data set into edit
// state first and is then written into the field at once; when the data set refuses to edit (a lock it cannot
// take), the control shows the field's value again.
class DataBinder : public QObject
{
    Q_OBJECT
public:
    explicit DataBinder(QObject* parent = nullptr);
    ~DataBinder() override;

    // The data set of controls with this "dataSource" name; an empty name is the default one.
    void AddDataSource(const QString& name, data::DataSet* dataSet);
    // Binds every control inside root (root included) that names a field; already bound controls
    // are left as they are.
    void Bind(QWidget* root);
    void Unbind(QWidget* control);

    bool IsBound(const QWidget* control) const;
    // The data set and the field name a control is bound to; none and empty when it is not.
    data::DataSet* DataSetOf(const QWidget* control) const;
    QString DataFieldOf(const QWidget* control) const;
    // None when unbound, the data set is closed or has no such field.
    data::Field* FieldOf(const QWidget* control) const;
    QList<QWidget*> Controls() const;

    // Every control shows its field's value of the current record again.
    void Refresh();
    // Controls that take what was typed on leaving (a date, a time, a number) take it now: the
    // window saves while the user is still in one. False when one refuses its text (it has told
    // why through ValueRefused).
    bool CommitPending();
    // Controls bound to read-only fields are read-only; with this set, every bound control is.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    // A write failed (the data set refused to edit, or the value does not fit the field).
    std::function<void(const std::exception& error)> OnError;

    // The value the control shows, converted to the type of the field (null for an empty text).
    static Variant ValueForField(const data::Field& field, const QVariant& value);
    // What the bound control shows now, as a value of its field; empty when it is unbound or its
    // field is missing.
    Variant ShownValue(const QWidget* control) const;

signals:
    // The user's change of the control was written into its field.
    void ValueWritten(QWidget* control);
    // The control refused what the user typed, for the reason given; its field keeps its value.
    void ValueRefused(QWidget* control, const QString& reason);

private slots:
    void GenericChanged();
    void ControlRefused(const QString& reason);

private:
    enum class Kind
    {
        LineEdit,
        PlainText,
        RichText,
        SpinBox,
        DoubleSpinBox,
        DateTime,
        Date,
        Typed,
        CheckBox,
        ComboBox,
        Generic
    };
    struct Binding
    {
        QPointer<QWidget> Control;
        QPointer<data::DataSet> DataSet;
        QString FieldName;
        Kind ControlKind = Kind::Generic;
    };

    void BindControl(QWidget* control);
    void Connect(Binding& binding);
    void WatchDataSet(data::DataSet* dataSet);
    void RefreshDataSet(const data::DataSet* dataSet);
    void ShowValue(const Binding& binding);
    void ApplyReadOnly(const Binding& binding);
    void Write(QWidget* control, const QVariant& value);
    // The user began to type into the control: its data set goes into edit state.
    void BeginEdit(QWidget* control);
    QVariant ControlValue(const Binding& binding) const;
    Binding* Find(const QWidget* control);
    const Binding* Find(const QWidget* control) const;

    QHash<QString, QPointer<data::DataSet>> m_dataSets;
    std::vector<Binding> m_bindings;
    QList<const data::DataSet*> m_watched;
    QPointer<QWidget> m_typingInto;
    bool m_showing = false;
    bool m_readOnly = false;
};

} // namespace kis::ui

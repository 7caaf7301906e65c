#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

// A page's labelled fields, one a row, labels aligned right.
inline QFormLayout* TelNewFormLayout(QWidget* page)
{
    auto* layout = new QFormLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return layout;
}

// A control bound to the field, named as the form knows it, with its label ("&" marks the key).
template <typename T>
T* TelAddField(QFormLayout& layout, const QString& label, const char* name, const char* field)
{
    auto* control = new T(layout.parentWidget());
    control->setObjectName(QLatin1String(name));
    control->setProperty("dataField", QLatin1String(field));
    auto* caption = new QLabel(label, layout.parentWidget());
    caption->setBuddy(control);
    layout.addRow(caption, control);
    return control;
}

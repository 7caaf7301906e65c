#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVariant>

// A check box over a 0/1 field that it shows the other way round: ticked for 0 ("Nezobrazovat v
// seznamech" over AKTIVNI). A null value shows unticked. (A widget around the box, so that data
// binding goes through its value, not the box's own state.)
class TGloInvertedCheckBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QVariant Value READ Value WRITE SetValue NOTIFY ValueChanged USER true)
public:
    explicit TGloInvertedCheckBox(QWidget* parent = nullptr) : QWidget(parent), m_box(new QCheckBox(this))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_box);
        setFocusProxy(m_box);
        connect(m_box, &QCheckBox::toggled, this, [this] { emit ValueChanged(Value()); });
    }

    QCheckBox* Box() const { return m_box; }
    QString text() const { return m_box->text(); }
    void setText(const QString& text) { m_box->setText(text); }

    QVariant Value() const { return m_box->isChecked() ? 0 : 1; }
    void SetValue(const QVariant& value)
    {
        const QSignalBlocker blocker(m_box);
        m_box->setChecked(value.isValid() && !value.isNull() && value.toInt() == 0);
    }

signals:
    void ValueChanged(const QVariant& value);

private:
    QCheckBox* m_box;
};

#pragma once

#include <QTableWidget>

#include <functional>

namespace kis::report {

class Element;
class Layout;
struct PropertyEntry;

// The designer's list of the selected element's properties, each with an editor of its kind;
// a change is written into the element at once.
class PropertyPanel : public QTableWidget
{
    Q_OBJECT
public:
    explicit PropertyPanel(QWidget* parent = nullptr);

    void SetElement(Element* element, Layout* layout);
    Element* CurrentElement() const { return m_element; }
    // Shows the values again (after the element changed elsewhere).
    void Reload();

    std::function<QStringList()> PipelineNames;
    std::function<QStringList(const QString& pipeline)> FieldNames;

signals:
    void PropertyChanged(const QString& name);

private:
    QWidget* EditorFor(const PropertyEntry& entry);
    void Write(const PropertyEntry& entry, const QVariant& value);
    bool AcceptName(const QString& name);

    Element* m_element = nullptr;
    Layout* m_layout = nullptr;
};

// A dialog for a long text or the code of an event.
bool EditText(QWidget* parent, const QString& title, QString& text, bool code);

} // namespace kis::report

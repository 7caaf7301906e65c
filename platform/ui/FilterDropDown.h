#pragma once

#include <QFrame>
#include <QVariant>

#include <utility>
#include <vector>

class QListWidget;

namespace kis::ui {

// The list that drops from a column header's filter button: "(Vše)", "(Vlastní...)",
// "(Prázdné)", "(Neprázdné)" and the column's distinct values.
class FilterDropDown : public QFrame
{
    Q_OBJECT
public:
    enum class Choice
    {
        All,
        Custom,
        Blanks,
        NonBlanks,
        Value
    };

    explicit FilterDropDown(QWidget* parent = nullptr);

    // Texts and values, in the order to show.
    void SetValues(const std::vector<std::pair<QString, QVariant>>& values);
    // Shows the list under the button (global coordinates), at most 30 rows high.
    void Popup(const QRect& button);
    QListWidget* List() const { return m_list; }

signals:
    void Chosen(kis::ui::FilterDropDown::Choice choice, const QVariant& value);

private:
    QListWidget* m_list;
};

} // namespace kis::ui

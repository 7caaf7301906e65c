/*
 * Fills a popup list with four fixed choices followed by the caller's values, and reports the
 * picked entry through the Chosen signal. Each entry carries its choice and, for a value, the
 * value itself as item data. The caller adds values first and then calls Popup, because the size
 * is worked out from the entries present.
 */
#include "FilterDropDown.h"

#include "Texts.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace kis::ui {

namespace {
constexpr int ChoiceRole = Qt::UserRole;
// Set on value entries only, so the four fixed choices report an invalid QVariant.
constexpr int ValueRole = Qt::UserRole + 1;
constexpr int MaxRows = 30;
} // namespace

FilterDropDown::FilterDropDown(QWidget* parent) : QFrame(parent, Qt::Popup), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("filterDropDown"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    const auto add = [this](const QString& text, Choice choice) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(ChoiceRole, int(choice));
    };
    add(Texts::FilterAll(), Choice::All);
    add(Texts::FilterCustom(), Choice::Custom);
    add(Texts::FilterBlanks(), Choice::Blanks);
    add(Texts::FilterNonBlanks(), Choice::NonBlanks);
    // Choice and value are copied before close(), because closing schedules the popup and its
    // items for deletion.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const auto choice = Choice(item->data(ChoiceRole).toInt());
        const QVariant value = item->data(ValueRole);
        close();
        emit Chosen(choice, value);
    });
    connect(m_list, &QListWidget::itemActivated, m_list, &QListWidget::itemClicked);
}

// Appends below what is already listed; a second call adds to the first.
void FilterDropDown::SetValues(const std::vector<std::pair<QString, QVariant>>& values)
{
    for (const auto& [text, value] : values) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(ChoiceRole, int(Choice::Value));
        item->setData(ValueRole, value);
    }
}

void FilterDropDown::Popup(const QRect& button)
{
    const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height() + 2);
    const int rows = std::min(m_list->count(), MaxRows);
    const int width = std::max(180, std::min(m_list->sizeHintForColumn(0) + 30, 400));
    resize(width, rows * rowHeight + 4);
    // QRect's bottomRight is inclusive, so right edge 500 and width 180 give x = 321, with both
    // right edges aligned.
    QPoint at = button.bottomRight() - QPoint(width - 1, -1);
    if (const QScreen* screen = QGuiApplication::screenAt(button.center())) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width)));
        if (at.y() + height() > room.bottom())
            at.setY(std::max(room.top(), button.top() - height()));
    }
    move(at);
    show();
    m_list->setFocus();
}

} // namespace kis::ui

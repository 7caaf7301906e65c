#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QToolButton;
class QVBoxLayout;

namespace kis::ui {

// Pages of a side panel, one under the other below their captions, as the tabs of docked pages that
// hide themselves: every page starts closed, a click on a caption opens its page (closing the one
// open) and a click on the open page's caption closes it again. Offers the calls of a tool box, so
// that form data may declare the pages as a tool box's.
class SidePages : public QWidget
{
    Q_OBJECT
public:
    explicit SidePages(QWidget* parent = nullptr);

    // Appends a closed page under its caption; its index.
    int addItem(QWidget* page, const QString& text);
    // Takes the page out (it stays alive, hidden, with no parent's layout).
    void removeItem(int index);
    int count() const { return static_cast<int>(m_pages.size()); }
    QWidget* widget(int index) const;
    int indexOf(const QWidget* page) const;
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    // The caption that opens and closes the page; none outside the pages.
    QToolButton* Caption(int index) const;

    // The open page; -1 when every page is closed.
    int currentIndex() const { return m_current; }
    QWidget* currentWidget() const { return widget(m_current); }
    // Opens the page, -1 (or an index outside the pages) closes every page.
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page) { setCurrentIndex(indexOf(page)); }

signals:
    void currentChanged(int index);

private:
    struct Page
    {
        QToolButton* Caption;
        QWidget* Widget;
    };
    void ShowCurrent();

    QVBoxLayout* m_layout;
    // Fills the panel below the captions while every page is closed.
    QWidget* m_rest;
    std::vector<Page> m_pages;
    int m_current = -1;
};

} // namespace kis::ui

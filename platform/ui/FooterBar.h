#pragma once

#include "Summary.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHeaderView;

namespace kis::ui {

// The footer row under the grid's rows: one summary per column, aligned with the header's
// sections; a right click on a cell chooses the column's summary.
class FooterBar : public QWidget
{
    Q_OBJECT
public:
    explicit FooterBar(QHeaderView* header, QWidget* parent = nullptr);

    // The text and alignment of a column's cell.
    // A cell too narrow for its text shows the shorter text when one is given (the summary's
    // value without its name).
    void SetCellSource(std::function<QString(int column)> text,
                       std::function<Qt::Alignment(int column)> alignment,
                       std::function<QString(int column)> shortText = {});
    QString CellText(int column) const { return m_text ? m_text(column) : QString(); }
    QSize sizeHint() const override;

signals:
    void SummaryChosen(int column, kis::ui::SummaryKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QHeaderView> m_header;
    std::function<QString(int)> m_text;
    std::function<Qt::Alignment(int)> m_alignment;
    std::function<QString(int)> m_shortText;
};

} // namespace kis::ui

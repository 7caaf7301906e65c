#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace kis::report {

// One rendered page on a grey desk, with found texts marked.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // The page's picture and how many pixels a millimetre has in it.
    void SetPage(const QImage& picture, double pixelsPerMm);
    // Rectangles in millimetres to mark.
    void SetMarks(std::vector<QRectF> marks);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int Desk = 12; // pixels around the page

    QImage m_picture;
    double m_pixelsPerMm = 1;
    std::vector<QRectF> m_marks;
};

} // namespace kis::report

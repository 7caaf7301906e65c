#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// A caption followed by a horizontal line, heading a group of fields.
class TacBevel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Margin = 2;

    explicit TacBevel(QWidget* parent = nullptr);

    // Stored without surrounding blanks, shown with one blank on each side.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    QLabel* CaptionLabel() const { return m_label; }
    QFrame* Line() const { return m_line; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetSizes();

    QString m_caption;
    QLabel* m_label;
    QFrame* m_line;
};

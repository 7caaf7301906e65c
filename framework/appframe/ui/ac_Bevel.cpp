/*
 * Lays out a caption and the line to its right by hand. New captions, resizes and font changes all
 * lead to SetSizes, which fixes the height from the label and gives the line the width left over.
 */
#include "ac_Bevel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

TacBevel::TacBevel(QWidget* parent) : QWidget(parent), m_label(new QLabel(this)), m_line(new QFrame(this))
{
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_line->setFixedHeight(2);
    SetCaption(QStringLiteral("acBevel1"));
}

void TacBevel::SetCaption(const QString& caption)
{
    m_caption = caption.trimmed();
    m_label->setText(u' ' + m_caption + u' ');
    SetSizes();
}

void TacBevel::SetSizes()
{
    m_label->adjustSize();
    const int captionWidth = m_label->width();
    const int height = m_label->height() + 2 * Margin;
    setFixedHeight(height);
    m_label->move(Margin, Margin);
    // Three margins: before the caption, between caption and line, and after the line. A widget
    // 200 wide with a caption of 60 gets a line of 134 starting at 64.
    const int lineWidth = width() - captionWidth - 3 * Margin;
    // Narrower than its caption: no line at all.
    m_line->setVisible(lineWidth > 0);
    if (lineWidth > 0)
        m_line->setGeometry(captionWidth + 2 * Margin, height / 2, lineWidth, m_line->height());
}

QSize TacBevel::sizeHint() const
{
    return {m_label->sizeHint().width() + 3 * Margin + 50, m_label->sizeHint().height() + 2 * Margin};
}

void TacBevel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetSizes();
}

void TacBevel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetSizes();
}

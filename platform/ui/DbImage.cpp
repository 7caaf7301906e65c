/*
 * Decodes the stored bytes once, when they are set, and keeps the full-size image beside them.
 * Each resize scales from that image again, so shrinking and growing the control loses no detail.
 */
#include "DbImage.h"

#include <QPixmap>

namespace kis::ui {

DbImage::DbImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(16, 16);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFrameShape(QFrame::StyledPanel);
}

QSize DbImage::sizeHint() const
{
    return minimumSize();
}

QSize DbImage::minimumSizeHint() const
{
    return minimumSize();
}

void DbImage::SetPicture(const QByteArray& data)
{
    const bool changed = data != m_data;
    m_data = data;
    // Held in a local because constData() points into it; an empty name becomes a null pointer,
    // which lets Qt recognise the format.
    const QByteArray format = FormatOf(data);
    m_image =
        data.isEmpty() ? QImage() : QImage::fromData(data, format.isEmpty() ? nullptr : format.constData());
    ShowScaled();
    if (changed)
        emit PictureChanged(m_data);
}

QByteArray DbImage::FormatOf(const QByteArray&) const
{
    return m_format;
}

void DbImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowScaled();
}

void DbImage::ShowScaled()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    // Only shrinks: in a room of 100 x 100 a 200 x 50 picture becomes 100 x 25, and a 40 x 40 one
    // stays.
    const QSize room = contentsRect().size();
    const QImage shown = m_image.width() > room.width() || m_image.height() > room.height()
                             ? m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : m_image;
    setPixmap(QPixmap::fromImage(shown));
}

} // namespace kis::ui

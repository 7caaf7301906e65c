/*
 * Brings each added picture to one format and size and hands it out by index. The range check sits
 * in Image(), on which Pixmap() and Icon() build, making a new object at each call.
 */
#include "ac_ImageList.h"

int TacImageList::AddMasked(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    // This format has one QRgb a pixel, which lets the loop below treat a scan line as an array.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (!picture.hasAlphaChannel()) {
        // Bitmaps mark their background by the colour of the bottom-left pixel.
        const QRgb transparent = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == transparent)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    // Scaled after the masking: smooth scaling blends neighbouring colours, and blended edge
    // pixels would no longer equal the background colour. The proportions are not kept.
    if (image.width() != m_width || image.height() != m_height)
        image = image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.push_back(std::move(image));
    return Count() - 1;
}

QImage TacImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? m_images[static_cast<std::size_t>(index)] : QImage();
}

QPixmap TacImageList::Pixmap(int index) const
{
    const QImage image = Image(index);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon TacImageList::Icon(int index) const
{
    const QPixmap pixmap = Pixmap(index);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

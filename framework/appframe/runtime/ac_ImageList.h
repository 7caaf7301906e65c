#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

// Pictures of one size, handed out by index (menus, tool bars, task bar). Pictures are kept as
// images, so a list can be filled without a window system.
class TacImageList
{
public:
    TacImageList(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return static_cast<int>(m_images.size()); }

    // Adds the picture at the list's size; a picture without an alpha channel becomes transparent
    // where it has the colour of its bottom-left pixel. The new index; -1 for a null picture.
    int AddMasked(const QImage& picture);
    // A null image, pixmap or icon outside the list.
    QImage Image(int index) const;
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;
    void Clear() { m_images.clear(); }

private:
    int m_width;
    int m_height;
    std::vector<QImage> m_images;
};

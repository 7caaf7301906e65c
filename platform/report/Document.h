#pragma once

#include "Layout.h"

#include "core/Variant.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace kis::report {

enum class ItemKind
{
    Text,
    Line,
    Rectangle,
    RoundRect,
    Ellipse,
    Image
};

// One thing drawn on a page; geometry in millimetres from the page's top left corner.
struct Item
{
    ItemKind Kind = ItemKind::Text;
    QRectF Rect;
    // Text: the lines as they print, separated by "\n", the first baseline Ascent below the top
    // and each further one LineHeight lower.
    QString Text;
    QFont Font;
    double Ascent = 0;
    double LineHeight = 0;
    HorizontalAlignment Alignment = HorizontalAlignment::Left;
    bool Clip = false; // wider than its rectangle
    bool Border = false;
    QColor Color = Qt::black; // text or pen
    QColor Fill;              // background or brush; invalid for none
    double PenWidth = 0.5;    // points
    PenStyle Style = PenStyle::Solid;
    QImage Picture;
    // For exports: the value behind a text and the band print the item belongs to.
    Variant Value;
    int Row = -1;
    BandType Band = BandType::Detail;
};

struct Page
{
    std::vector<Item> Items;
};

// A rendered report: pages of items, ready for the screen, the printer and the exports.
struct Document
{
    QSizeF PageSize{210, 297}; // millimetres
    std::vector<Page> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
    // The texts of all items of a page in the order they were laid out.
    QString PageText(int page) const;
};

} // namespace kis::report

#pragma once

#include <QByteArray>

#include <memory>

namespace kis::report {

class Layout;

// The version of the layout format this program writes and the newest it reads.
constexpr int LayoutFormatVersion = 1;

// A layout with its pictures is read whole; a larger one is refused unread.
constexpr qsizetype MaxLayoutBytes = qsizetype(16) << 20;
// Bands, groups, components and parameters of one layout: far more than any report has. A layout
// of more is refused, so that no layout of small elements takes memory beyond a bound.
constexpr int MaxLayoutElements = 100000;

// The layout as an XML document (UTF-8).
QByteArray SaveLayout(const Layout& layout);
// ReportError with a Czech text for a document that is no layout, is damaged, was written by a
// newer program, or is larger than MaxLayoutBytes or MaxLayoutElements.
std::unique_ptr<Layout> LoadLayout(const QByteArray& data);
// A deep copy.
std::unique_ptr<Layout> CloneLayout(const Layout& layout);

} // namespace kis::report

#pragma once

#include <QByteArray>

#include <memory>

namespace kis::report {

class Layout;

// The version of the layout format this program writes and the newest it reads.
constexpr int LayoutFormatVersion = 1;

// The layout as an XML document (UTF-8).
QByteArray SaveLayout(const Layout& layout);
// ReportError with a Czech text for a document that is no layout, is damaged, or was written by
// a newer program.
std::unique_ptr<Layout> LoadLayout(const QByteArray& data);
// A deep copy.
std::unique_ptr<Layout> CloneLayout(const Layout& layout);

} // namespace kis::report

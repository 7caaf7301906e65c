#pragma once

class QPainter;

namespace kis::report {

struct Page;

// Draws a rendered page with a painter that stands at the page's top left corner; `dotsPerMm`
// maps millimetres to the painter's device units. Fonts take their size from the device's
// resolution, so the device must report the resolution `dotsPerMm` stands for.
void PaintPage(QPainter& painter, const Page& page, double dotsPerMm);

} // namespace kis::report

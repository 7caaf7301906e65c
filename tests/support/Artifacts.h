#pragma once

#include <QString>

class QImage;
class QWidget;

namespace kis::test {

// Saves the widget's picture under build/tests/artifacts, where a person looks at it.
bool SaveArtifact(QWidget& widget, const QString& name);
// Saves a picture (a printed page, say) there.
bool SaveArtifact(const QImage& image, const QString& name);

} // namespace kis::test

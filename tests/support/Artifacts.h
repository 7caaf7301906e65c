#pragma once

#include <QString>

class QWidget;

namespace kis::test {

// Saves the widget's picture under build/tests/artifacts, where a person looks at it.
bool SaveArtifact(QWidget& widget, const QString& name);

} // namespace kis::test

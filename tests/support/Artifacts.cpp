#include "Artifacts.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace kis::test {

bool SaveArtifact(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
    QDir().mkpath(folder);
    return widget.grab().save(QDir(folder).filePath(name));
}

} // namespace kis::test

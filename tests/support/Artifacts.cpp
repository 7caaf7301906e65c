/*
 * Writes test pictures, grabbed from a widget or passed in as an image, into one folder made on
 * demand; the name's extension picks the image format.
 */
#include "Artifacts.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace kis::test {

namespace {

QString ArtifactPath(const QString& name)
{
    const QString folder = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

} // namespace

bool SaveArtifact(QWidget& widget, const QString& name)
{
    return widget.grab().save(ArtifactPath(name));
}

bool SaveArtifact(const QImage& image, const QString& name)
{
    return image.save(ArtifactPath(name));
}

} // namespace kis::test

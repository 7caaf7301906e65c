#pragma once

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

namespace kis::test {

// Bytes no program writes, the same in every run.
inline QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(60);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// The file grown to `size` bytes without taking room on the disk: a file over a reader's bound.
inline void GrowFile(const QString& path, qint64 size)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(size)) << path.toStdString();
}

} // namespace kis::test

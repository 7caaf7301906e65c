#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kis {

// Code page 1250 (Central European), the character set of the system's databases and files.
// A character outside it becomes "?" and clears *lossless.
QByteArray ToCp1250(QStringView text, bool* lossless = nullptr);
QString FromCp1250(QByteArrayView bytes);

} // namespace kis

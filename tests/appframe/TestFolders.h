/*
 * Helpers for tests that touch the environment and the disk. EnvOverride undoes its change when it
 * goes out of scope, and the file helpers write or read a whole file in one call, making the
 * folders on the way. ReadFile gives an empty array for an empty file and for one it cannot open.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "QtPrinters.h"

#include <optional>
#include <ostream>

namespace kis::test {

// Sets an environment variable for the life of the object and puts the old value back.
class EnvOverride
{
public:
    EnvOverride(const char* name, const QString& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value.toUtf8());
    }
    ~EnvOverride()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the text must outlive the object, as a string literal does.
    const char* m_name;
    std::optional<QByteArray> m_old;
};

inline void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kis::test

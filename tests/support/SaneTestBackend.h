#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

namespace kis::test {

// The scanning library's "test" backend as the only one, through a private configuration folder
// (SANE_CONFIG_DIR) for as long as the object lives; `options` are lines of its test.conf
// ("read-delay true"). Make it before the first scanning session of the process.
class SaneTestBackend
{
public:
    explicit SaneTestBackend(const QStringList& options = {})
    {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot create a folder for the scanner configuration");
        Write(QStringLiteral("dll.conf"), {QStringLiteral("test")});
        Write(QStringLiteral("test.conf"), QStringList{QStringLiteral("number_of_devices 2")} + options);
        m_previous = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(m_dir.path()));
    }
    ~SaneTestBackend()
    {
        if (m_previous.isEmpty())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", m_previous);
    }
    SaneTestBackend(const SaneTestBackend&) = delete;
    SaneTestBackend& operator=(const SaneTestBackend&) = delete;

private:
    void Write(const QString& name, const QStringList& lines)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(u'\n').toUtf8() + '\n') < 0)
            throw std::runtime_error("cannot write the scanner configuration");
    }

    QTemporaryDir m_dir;
    QByteArray m_previous;
};

} // namespace kis::test

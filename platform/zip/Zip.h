#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace kis::zip {

class ZipError : public std::runtime_error
{
public:
    explicit ZipError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Reads a zip archive; entry names use "/" and keep the archive's order.
class Reader
{
public:
    explicit Reader(const QString& path); // throws ZipError
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const QStringList& Entries() const { return m_entries; }
    // The content of the entry at `index` in archive order; throws ZipError when it cannot be read.
    QByteArray Read(qsizetype index) const;
    // The first entry of that exact name, nullopt when there is none.
    std::optional<QByteArray> Read(const QString& name) const;

private:
    struct Archive;
    std::unique_ptr<Archive> m_archive;
    QStringList m_entries;
};

// Writes a new zip archive (an existing file is replaced) when Close is called.
class Writer
{
public:
    explicit Writer(const QString& path); // throws ZipError
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Add(const QString& name, const QByteArray& content);
    void AddFile(const QString& name, const QString& path);
    // Writes the archive; throws ZipError on failure. The destructor discards an unclosed archive.
    void Close();

private:
    struct Archive;
    std::unique_ptr<Archive> m_archive;
};

} // namespace kis::zip

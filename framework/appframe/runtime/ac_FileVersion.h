#pragma once

#include <QMap>
#include <QString>

#include <stdexcept>

// A file whose version record cannot be read. An input-output error: it does not log itself.
class EFileVersionError : public std::runtime_error
{
public:
    explicit EFileVersionError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// The version record of a program or library file: the section "kis_version_info" that
// kis_version_info() in CMake gives our ELF files ("Key=Value" texts ended by NUL each).
// A file without it has no version information: every field stays empty.
class TacFileVersion
{
public:
    TacFileVersion() = default;

    const QString& FileName() const { return m_fileName; }
    // Nothing for an unchanged name. Raises EFileVersionError "Invalid file : <name> !" for a
    // missing file and "Error on getting file informations : <name>" when it cannot be read.
    void SetFilename(const QString& fileName);

    const QString& MajorVersion() const { return m_major; }
    const QString& MinorVersion() const { return m_minor; }
    const QString& Release() const { return m_release; }
    const QString& Build() const { return m_build; }
    // "major.minor.release.build"
    QString FileVersion() const;
    const QString& ProductVersion() const { return m_productVersion; }
    // "CompanyName", "FileDescription", "InternalName", "OriginalFileName", "ProductName", ...;
    // empty when the file does not carry it.
    QString StringValue(const QString& key) const { return m_strings.value(key); }

private:
    void Init();

    QString m_fileName;
    QString m_major, m_minor, m_release, m_build;
    QString m_productVersion;
    QMap<QString, QString> m_strings;
};

// "major.minor.release" of a file, ".." for a file without version information. When the file
// is missing or cannot be read the result is the error's text and *ok is set to false.
QString GetFileVersion(const QString& fileName, bool* ok = nullptr);
// The same with the build number: "major.minor.release.build".
QString GetFileVersionWithBuildNumber(const QString& fileName, bool* ok = nullptr);

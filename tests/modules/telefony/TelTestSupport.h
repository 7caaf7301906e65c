#pragma once

#include "telefony/core/tel_u_call.h"
#include "telefony/core/tel_u_calllist.h"
#include "telefony/core/tel_u_datetime.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <stdexcept>

namespace telefony {

inline void PrintTo(const TTelNumber& number, std::ostream* out)
{
    *out << '"' << number.ToString().toStdString() << '"';
}

} // namespace telefony

namespace teltest {

// A point in time written as "yyyy-MM-dd hh:mm:ss".
inline telefony::TTelDateTime At(const char* text)
{
    const QDateTime value =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        throw std::invalid_argument(text);
    return telefony::FromQDateTime(value);
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

// An operator's description: the format nodes inside its document element.
inline QByteArray OperatorDescription(const QString& nodes)
{
    return (QStringLiteral(
                R"(<?xml version="1.0" encoding="UTF-8"?><operator name="Vyúčtování" extension="*.csv">)") +
            nodes + QStringLiteral("</operator>"))
        .toUtf8();
}

// A PBX type's description: the document element is the format node.
inline QByteArray PbxDescription(const QString& parser)
{
    return (QStringLiteral(R"(<?xml version="1.0"?><pbx name="Ústředna" extension="*.txt">)") + parser +
            QStringLiteral("</pbx>"))
        .toUtf8();
}

// A text parser element with its columns and options.
inline QString TextParser(const QString& columns, const QString& options = {})
{
    return QStringLiteral(
               R"(<parser class="TTelTXTReader" package=""><columns>%1</columns><options>%2</options></parser>)")
        .arg(columns, options);
}

} // namespace teltest

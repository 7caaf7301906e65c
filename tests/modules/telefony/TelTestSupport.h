#pragma once

#include "telefony/core/tel_u_call.h"
#include "telefony/core/tel_u_calllist.h"
#include "telefony/core/tel_u_datetime.h"
#include "telefony/core/tel_u_sheetreader.h"

#include "QtPrinters.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// The start of a Python script that writes an .xls with xlwt; exit code 3 when xlwt is missing.
inline const QByteArray XlwtScript = R"(import sys, datetime
try:
    import xlwt
except ImportError:
    sys.exit(3)
)";

// Runs a script that starts with XlwtScript; the test fails when it does not write the workbook.
inline void RunXlwt(const QString& script, const QString& workbook)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {script, workbook});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << "/usr/bin/python3 did not run; install the package python3";
    else if (python.exitCode() == 3)
        ADD_FAILURE() << "Python's xlwt module is missing; install the package python3-xlwt";
    else if (python.exitCode() != 0)
        ADD_FAILURE() << python.readAllStandardError().toStdString();
}

// The spreadsheet reader program of the build.
inline telefony::TTelSheetReaderOptions SheetReader()
{
    telefony::TTelSheetReaderOptions options;
    options.Program = QStringLiteral(TEL_SHEET_READER);
    return options;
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

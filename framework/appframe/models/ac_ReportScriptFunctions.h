#pragma once

#include <QString>
#include <QStringList>

// The system's functions for report scripts: query data sets re-pointed and driven, report
// parameters, the company's letterhead valid at a date, the user, a module's organisational-unit
// setting, pictures and charts. They are registered while the library is loaded.
void RegisterReportScriptFunctions();
void UnregisterReportScriptFunctions();
// Their names in the order of registration.
QStringList ReportScriptFunctionNames();

// The SQL text with every macro ":name" (a whole word: not followed by a letter, digit, "_" or
// "$") replaced by the value. The value must be an integer, a list of integers separated by
// commas or a text in apostrophes (doubled inside), which is written quoted anew; anything else
// raises a kis::report::ReportError, so a value never adds SQL of its own.
QString SubstituteMacro(const QString& sql, const QString& name, const QString& value);

#pragma once

#include "Error.h"

#include <QString>

#include <functional>
#include <vector>

namespace kis::fb {

class Attachment;

struct ScriptStatement
{
    QString Text; // without its terminator
    int Line = 0; // 1-based line of its first character
};

// Splits a script at its terminator, following SET TERM (which is consumed); comments and blank
// space between statements are dropped.
std::vector<ScriptStatement> SplitScript(const QString& script);

// A failed statement of a script.
class ScriptError : public Error
{
public:
    ScriptError(const Error& cause, ScriptStatement statement);
    const ScriptStatement& Statement() const { return m_statement; }
    int Line() const { return m_statement.Line; }
    const Error& Cause() const { return m_cause; }

private:
    Error m_cause;
    ScriptStatement m_statement;
};

// Runs SQL scripts through the client API: statements, COMMIT [WORK], ROLLBACK [WORK],
// SET TERM, SET NAMES, SET SQL DIALECT (3), SET AUTODDL ON|OFF (default ON: each DDL statement
// commits) and SET BLOBFILE 'file', after which :hOFFSET_LENGTH (hexadecimal) stands for the
// bytes at that place in the file. Stops at the first failing statement, rolls back what was not
// committed and throws ScriptError naming the statement and its line.
class ScriptRunner
{
public:
    explicit ScriptRunner(Attachment& database) : m_database(database) {}

    // The folder in which SET BLOBFILE names are looked for.
    void SetWorkDir(const QString& dir) { m_workDir = dir; }
    // Called before each statement runs.
    std::function<void(const ScriptStatement&)> OnStatement;

    void Run(const QString& script);

private:
    Attachment& m_database;
    QString m_workDir;
};

} // namespace kis::fb

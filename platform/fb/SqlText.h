#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace kis::fb {

// A run of SQL text of one kind; literals, quoted identifiers and comments are never parsed for
// parameters, terminators or commands.
struct SqlSegment
{
    enum class Kind
    {
        Code,
        String,           // 'text' with '' inside
        QuotedIdentifier, // "NAME" with "" inside
        LineComment,      // -- to the end of the line
        BlockComment      // /* ... */
    };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

// Splits SQL text into segments; an unterminated literal or comment runs to the end.
std::vector<SqlSegment> ScanSql(QStringView sql);

// An identifier in double quotes, inner double quotes doubled: the name stays a name whatever
// it holds.
QString QuoteIdentifier(const QString& name);

// A statement whose named parameters (:NAME, :"NAME") were replaced by "?" markers.
struct PositionalSql
{
    QString Sql;
    // The parameter name of every marker in order; a "?" that stood in the text has an empty name.
    std::vector<QString> Names;
};

// Finds :NAME and :"NAME" outside literals, quoted identifiers and comments. Unquoted names
// consist of letters, digits, "_" and "$"; one name may occur several times.
PositionalSql ToPositional(QStringView sql);

} // namespace kis::fb

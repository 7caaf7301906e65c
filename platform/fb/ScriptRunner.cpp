/*
 * Cuts a script into statements and runs them in order on one attachment. The splitter follows the
 * terminator and line numbers; the runner then handles the script commands itself and sends the
 * rest to the server, with blob references turned into parameters. One transaction object serves
 * the whole run and is started again whenever a statement needs it after a commit or rollback. The
 * automatic commit setting and the loaded blob file last from the command that sets them until the
 * next such command, so the order of statements matters.
 */
#include "ScriptRunner.h"

#include "Attachment.h"
#include "SqlText.h"
#include "Statement.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kis::fb {

namespace {

// Index after the literal that starts at i (doubled quotes stay inside).
qsizetype EndOfQuoted(const QString& text, qsizetype i)
{
    // For 'it''s' starting at 0 the quotes at 3 and 4 are a pair and are stepped over; the one at
    // 6 closes the literal and 7 is returned. A literal that is never closed reaches to the end of
    // the text.
    const QChar quote = text[i];
    for (++i; i < text.size(); ++i) {
        if (text[i] != quote)
            continue;
        if (i + 1 < text.size() && text[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    return text.size();
}

// One spelling for comparing commands: runs of white space become one space and letters upper
// case. It changes quoted text too, so the result is only matched, not executed.
QString Simplified(const QString& text)
{
    return text.simplified().toUpper();
}

// A range of bytes in the file loaded by SET BLOBFILE.
struct BlobReference
{
    qint64 offset;
    qint64 length;
};

// Replaces :hOFFSET_LENGTH outside literals and comments by "?" markers.
QString ExtractBlobReferences(const QString& sql, std::vector<BlobReference>& references)
{
    // Both numbers are hexadecimal: :h1A_10 means 16 bytes from offset 26.
    static const QRegularExpression pattern(QStringLiteral(":h([0-9A-Fa-f]+)_([0-9A-Fa-f]+)"));
    QString result;
    for (const SqlSegment& seg : ScanSql(sql)) {
        const QString text = sql.mid(seg.start, seg.length);
        // Literals and comments are copied as they stand, so text in them that looks like a
        // reference stays text.
        if (seg.kind != SqlSegment::Kind::Code) {
            result += text;
            continue;
        }
        qsizetype last = 0;
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            result += QStringView(text).mid(last, match.capturedStart() - last);
            result += u'?';
            // References are stored in the order of their markers; Run relies on this when it
            // binds them by index.
            references.push_back(
                {match.captured(1).toLongLong(nullptr, 16), match.captured(2).toLongLong(nullptr, 16)});
            last = match.capturedEnd();
        }
        result += QStringView(text).mid(last);
    }
    return result;
}

} // namespace

// Walks the script once, stepping over comments and literals whole so that a terminator inside
// them does not count. A comment before a statement is dropped because no statement has begun; one
// inside a statement stays in its text.
std::vector<ScriptStatement> SplitScript(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<ScriptStatement> statements;
    QString terminator = QStringLiteral(";");
    qsizetype start = -1; // first character of the statement being read
    int startLine = 0;
    int line = 1;
    // Moves over a stretch of text and counts its line breaks; a plain jump of the index would
    // make later line numbers too low.
    auto advanceTo = [&](qsizetype& i, qsizetype to) {
        line += static_cast<int>(QStringView(script).mid(i, to - i).count(u'\n'));
        i = to;
    };
    // Closes the statement being read, if there is one. For "SET TERM ^ ;" the text is "SET TERM
    // ^", so "^" ends the statements that follow and nothing is added to the list.
    auto finish = [&](qsizetype end) {
        if (start < 0)
            return;
        const QString text = script.mid(start, end - start).trimmed();
        start = -1;
        if (text.isEmpty())
            return;
        if (const auto match = setTerm.match(text); match.hasMatch())
            terminator = match.captured(1);
        else
            statements.push_back({text, startLine});
    };
    qsizetype i = 0;
    while (i < script.size()) {
        const QChar c = script[i];
        const QChar next = i + 1 < script.size() ? script[i + 1] : QChar();
        if (c == u'-' && next == u'-') {
            const qsizetype eol = script.indexOf(u'\n', i);
            // Stops before the line break, which the main loop then counts.
            advanceTo(i, eol < 0 ? script.size() : eol);
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype close = script.indexOf(QLatin1String("*/"), i + 2);
            advanceTo(i, close < 0 ? script.size() : close + 2);
            continue;
        }
        // This comes before a statement may begin, so a terminator on its own, as in ";;",
        // produces no statement. It is compared by its full length, as SET TERM may set more than
        // one character.
        if (QStringView(script).mid(i).startsWith(terminator, Qt::CaseInsensitive)) {
            finish(i);
            i += terminator.size();
            continue;
        }
        if (start < 0 && !c.isSpace()) {
            start = i;
            startLine = line;
        }
        if (c == u'\'' || c == u'"') {
            advanceTo(i, EndOfQuoted(script, i));
            continue;
        }
        if (c == u'\n')
            ++line;
        ++i;
    }
    // The last statement may lack its terminator.
    finish(script.size());
    return statements;
}

// The base is built first, so the statement's text is read before it is moved into the member. The
// message shows at most 2000 characters of it, while the member keeps it whole. Cause and
// statement are put in by a single arg call, so a "%1" within them is not taken for a placeholder.
ScriptError::ScriptError(const Error& cause, ScriptStatement statement)
    : Error(QStringLiteral("Chyba v příkazu na řádku %1: %2\n%3")
                .arg(statement.Line)
                .arg(cause.Text(), statement.Text.left(2000))),
      m_cause(cause), m_statement(std::move(statement))
{}

void ScriptRunner::Run(const QString& script)
{
    // The patterns cover the whole command, so a longer form such as ROLLBACK TO SAVEPOINT does
    // not match and goes to the server as a statement.
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"));
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"));
    static const QRegularExpression setNames(QStringLiteral("^SET\\s+NAMES\\s+\\S+$"));
    static const QRegularExpression setDialect(QStringLiteral("^SET\\s+SQL\\s+DIALECT\\s+(\\d+)$"));
    static const QRegularExpression setAutoDdl(QStringLiteral("^SET\\s+AUTODDL\\s+(ON|OFF)$"));
    static const QRegularExpression setBlobFile(QStringLiteral("^SET\\s+BLOBFILE\\s+'(.*)'$"),
                                                QRegularExpression::CaseInsensitiveOption);

    Transaction transaction(m_database,
                            {QStringLiteral("write"), QStringLiteral("concurrency"), QStringLiteral("wait")});
    bool autoDdl = true;
    QByteArray blobFile;
    for (const ScriptStatement& statement : SplitScript(script)) {
        try {
            // Called inside the try block, for script commands too; an Error thrown by the handler
            // is treated as a failure of the statement.
            if (OnStatement)
                OnStatement(statement);
            const QString command = Simplified(statement.Text);
            if (commit.match(command).hasMatch()) {
                // A COMMIT or ROLLBACK with no work before it is skipped, since the transaction
                // starts only with the first statement sent to the server.
                if (transaction.IsActive())
                    transaction.Commit();
                continue;
            }
            if (rollback.match(command).hasMatch()) {
                if (transaction.IsActive())
                    transaction.Rollback();
                continue;
            }
            // Accepted and passed over; it changes nothing here.
            if (setNames.match(command).hasMatch())
                continue;
            if (const auto m = setDialect.match(command); m.hasMatch()) {
                if (m.captured(1) != QLatin1String("3"))
                    throw Error(QStringLiteral("Podporován je jen SQL dialekt 3."));
                continue;
            }
            if (const auto m = setAutoDdl.match(command); m.hasMatch()) {
                autoDdl = m.captured(1) == QLatin1String("ON");
                continue;
            }
            // Matched against the text in its own case, since upper case could change the name of
            // the file. A relative name is taken from the work folder, an absolute one as it
            // stands.
            if (const auto m = setBlobFile.match(statement.Text.simplified()); m.hasMatch()) {
                QFile file(QDir(m_workDir).filePath(m.captured(1)));
                if (!file.open(QIODevice::ReadOnly))
                    throw Error(QStringLiteral("Soubor \"%1\" nelze otevřít.").arg(file.fileName()));
                // The contents stay in memory and serve all later references until another SET
                // BLOBFILE replaces them.
                blobFile = file.readAll();
                continue;
            }

            if (!transaction.IsActive())
                transaction.Start();
            std::vector<BlobReference> blobs;
            const QString sql = ExtractBlobReferences(statement.Text, blobs);
            Statement prepared(m_database, transaction, sql, Statement::Parameters::Positional);
            for (std::size_t i = 0; i < blobs.size(); ++i) {
                const BlobReference& ref = blobs[i];
                // With a file of 26 bytes, :h10_0A is accepted (16 + 10 = 26), while :h10_0B
                // reaches one byte too far and is refused.
                if (ref.offset < 0 || ref.length < 0 || ref.offset + ref.length > blobFile.size())
                    throw Error(QStringLiteral("Odkaz do souboru BLOB mimo jeho obsah."));
                prepared.SetParam(static_cast<int>(i), blobFile.mid(ref.offset, ref.length));
            }
            prepared.Execute();
            // The type is read while the statement is still prepared; the statement is then let go
            // before the commit.
            const bool ddl = prepared.Type() == StatementType::Ddl;
            prepared.Unprepare();
            if (ddl && autoDdl)
                transaction.Commit();
        } catch (const ScriptError&) {
            // ScriptError is itself an Error, so without this handler the next one would wrap it a
            // second time.
            throw;
        } catch (const Error& error) {
            // Undoes the work since the last commit; DDL committed automatically before the
            // failure remains.
            if (transaction.IsActive())
                transaction.Rollback();
            throw ScriptError(error, statement);
        }
    }
    // Work left after the last COMMIT is kept, so a script need not end with one.
    if (transaction.IsActive())
        transaction.Commit();
}

} // namespace kis::fb

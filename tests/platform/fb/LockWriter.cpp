// A second process for the lock-folder tests: writes to one database for a while and tells what
// happened. Arguments: program folder, database, milliseconds, writer number.
// Prints "lock <folder>", then "ready" once attached, waits for a line on stdin (so that several
// writers start together), writes, and prints "commits <n> conflicts <n> errors <n>". Exits 2
// when the database was refused, with the reason on stderr.
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QElapsedTimer>
#include <QTextStream>

using namespace kis::fb;

int main(int argc, char* argv[])
{
    if (argc != 5)
        return 1;
    Client::PrepareEnvironment(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out << "lock " << qEnvironmentVariable("FIREBIRD_LOCK") << Qt::endl;

    Attachment database;
    ConnectionParams params;
    params.Database = QString::fromLocal8Bit(argv[2]);
    try {
        database.Attach(params);
    } catch (const Error& error) {
        err << error.Text() << Qt::endl;
        return 2;
    }
    out << "ready" << Qt::endl;
    QTextStream(stdin).readLine();
    const qint64 duration = QByteArray(argv[3]).toLongLong();
    const int writer = QByteArray(argv[4]).toInt();
    int commits = 0;
    int conflicts = 0;
    int errors = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < duration) {
        Transaction transaction(database, {"write", "nowait", "read_committed", "rec_version"});
        try {
            transaction.Start();
            Statement(database, transaction, QStringLiteral("UPDATE LOCK_COUNTER SET N = N + 1 WHERE ID = 1"))
                .Execute();
            Statement insert(database, transaction,
                             QStringLiteral("INSERT INTO LOCK_ROWS (WRITER, PAD) VALUES (:W, :P)"));
            insert.SetParam(QStringLiteral("W"), writer);
            // Rows that fill pages quickly: both writers keep allocating and changing pages.
            insert.SetParam(QStringLiteral("P"), QString(1000, u'x'));
            insert.Execute();
            transaction.Commit();
            ++commits;
        } catch (const Error& error) {
            if (error.IsLockConflict()) {
                ++conflicts;
            } else {
                ++errors;
                err << error.Text() << Qt::endl;
            }
            if (transaction.IsActive())
                transaction.Rollback();
        }
    }
    out << "commits " << commits << " conflicts " << conflicts << " errors " << errors << Qt::endl;
    return 0;
}

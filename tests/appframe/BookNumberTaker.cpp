// A second process for the number-series tests: takes document numbers from a book through the
// books model, as a document editor does. Arguments: program folder, database, user, book,
// period, count, first record ID. Prints "ready" once the books are active, waits for a line on
// stdin (so that several takers start together), then prints one line per number: the number and
// the full document number, or "failed". Exits 2 when the books could not be activated.
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Books.h"

#include "fb/Client.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 8)
        return 1;
    kis::fb::Client::PrepareEnvironment(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    SetErrorDisplay([&err](const QString& text) { err << text << Qt::endl; });

    TacDatabase database;
    database.SetDatabaseName(QString::fromLocal8Bit(argv[2]));
    database.SetParams({QStringLiteral("user_name=") + QString::fromLocal8Bit(argv[3]),
                        QStringLiteral("sql_role_name=USERS"), QStringLiteral("lc_ctype=WIN1250")});
    TacTransaction transaction;
    transaction.SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    transaction.SetDefaultDatabase(&database);
    try {
        database.Open();
    } catch (const std::exception& error) {
        err << error.what() << Qt::endl;
        return 2;
    }
    TacBooks books;
    books.SetTransaction(&transaction);
    books.SetActive(true);
    if (!books.Active())
        return 2;
    out << "ready" << Qt::endl;
    QTextStream(stdin).readLine();

    const int book = QByteArray(argv[4]).toInt();
    const int period = QByteArray(argv[5]).toInt();
    const int count = QByteArray(argv[6]).toInt();
    const int firstRecord = QByteArray(argv[7]).toInt();
    for (int i = 0; i < count; ++i) {
        int number = -1;
        QString full;
        if (books.GetNextNumber(book, period, number, full, 0, firstRecord + i))
            out << number << ' ' << full << '\n';
        else
            out << "failed\n";
    }
    out.flush();
    books.SetActive(false);
    return 0;
}

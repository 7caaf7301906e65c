// A program that imports a fuel-card statement as the expenses list does, as SYSDBA on an embedded
// company database, and stops itself (SIGSTOP) at the step it is told, so that the test kills it
// there: "question" (every row written, the user asked whether to keep them) or "told" (committed,
// the user told so). Arguments: database, statement file, step. It prints "STOPPED" before it stops.
#include "vehiclelog/vvo_u_ccs_import.h"

#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {

class StoppingPrompts : public TCcsImportPrompts
{
public:
    explicit StoppingPrompts(QString step) : m_step(std::move(step)) {}

    void Error(const QString& text) override { std::printf("ERROR %s\n", text.toUtf8().constData()); }
    void Information(const QString&) override { Stop(QStringLiteral("told")); }
    bool Confirm(const QString&) override
    {
        Stop(QStringLiteral("question"));
        return true;
    }

private:
    void Stop(const QString& step)
    {
        if (step != m_step)
            return;
        std::printf("STOPPED %s\n", step.toUtf8().constData());
        std::fflush(stdout);
        std::raise(SIGSTOP);
    }

    QString m_step;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    kis::fb::ConnectionParams params;
    params.Database = arguments[1];
    params.User = QStringLiteral("SYSDBA");
    kis::fb::Attachment database;
    database.Attach(params);
    kis::fb::Transaction transaction(&database, {QStringLiteral("read"), QStringLiteral("write"),
                                                 QStringLiteral("nowait"), QStringLiteral("read_committed"),
                                                 QStringLiteral("rec_version")});
    StoppingPrompts prompts(arguments[3]);
    return ImportCcsDataFromCvs(arguments[2], database, transaction, prompts) ? 0 : 1;
}

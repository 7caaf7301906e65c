#pragma once

#include "../db/DbSession.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <stdexcept>

// The company database's administrator SPRAVCE and the plain user NOVAK.
inline void GrantTestUsers(const kis::test::TestDatabase& db)
{
    kis::test::GrantRoles(db, QStringLiteral("SPRAVCE"),
                          {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
    kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
}

// A period written behind the models' backs; its ID.
inline int InsertPeriod(kis::test::DbSession& session, const QString& name, QDate from, QDate to)
{
    return session
        .Execute(QStringLiteral(
                     "INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) VALUES (:N, :F, :T) RETURNING ID"),
                 {{"N", name}, {"F", from}, {"T", to}})["ID"]
        .AsInt();
}

// Listeners of the shared models that write down which of their invokable methods were called.
class TPeriodsProbe : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void OnPeriodsChange(QObject* sender) { Called("OnPeriodsChange", sender); }
    Q_INVOKABLE void PeriodsDeactivate(QObject* sender) { Called("PeriodsDeactivate", sender); }

    QStringList calls;
    QList<QPointer<QObject>> senders;

private:
    void Called(const char* name, QObject* sender)
    {
        calls << QString::fromLatin1(name);
        senders << sender;
    }
};

class TBooksProbe : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void BooksChange(QObject* sender)
    {
        ++calls;
        senders << sender;
        if (raise)
            throw std::runtime_error("Posluchač selhal");
    }

    int calls = 0;
    bool raise = false;
    QList<QPointer<QObject>> senders;
};

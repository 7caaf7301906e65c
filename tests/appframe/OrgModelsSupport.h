#pragma once

#include "../db/DbSession.h"

#include "appframe/models/ac_Units.h"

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

// A book of the type written behind the models' backs, described "Kniha <code>"; its ID.
inline int InsertBook(kis::test::DbSession& session, int type, const QString& code)
{
    return session
        .Execute(QStringLiteral("INSERT INTO SYS$BOOKS (ID_BOOK_TYPE, CODE, DESCRIPTION) VALUES (:T, :C, "
                                "'Kniha ' || :C) RETURNING ID"),
                 {{"T", type}, {"C", code}})["ID"]
        .AsInt();
}

// A unit written behind the models' backs; its ID.
inline int InsertUnit(kis::test::DbSession& session, const QString& code, bool special = false, int state = 0)
{
    return session
        .Execute(
            QStringLiteral("INSERT INTO GLO_UTVARY (KOD, NAZEV, SPECIALNI, STAV_ZAZNAMU) "
                           "VALUES (:K, :N, :S, :T) RETURNING ID"),
            {{"K", code}, {"N", QStringLiteral("Útvar ") + code}, {"S", special ? 1 : 0}, {"T", state}})["ID"]
        .AsInt();
}

inline int InsertUnitItem(kis::test::DbSession& session, int unit, const QString& code)
{
    return session
        .Execute(QStringLiteral("INSERT INTO GLO_POLOZKY_UTVARU (ID_GLO_UTVARY, KOD, NAZEV) "
                                "VALUES (:U, :K, :N) RETURNING ID"),
                 {{"U", unit}, {"K", code}, {"N", QStringLiteral("Položka ") + code}})["ID"]
        .AsInt();
}

// The reference identity of a record.
inline int ReferenceOf(kis::test::DbSession& session, const QString& table, int id)
{
    return session
        .Select(QStringLiteral(
                    "SELECT ID_REFERENCE FROM SYS$REFERENCES WHERE TABLE_NAME = :T AND ID_RECORD = :I"),
                {{"T", table}, {"I", id}})
        .at(0)
        .value(QStringLiteral("ID_REFERENCE"))
        .AsInt();
}

// A grant of a user (or, with `role`, a role) on a reference; the masks as signed 64-bit values.
inline void Grant(kis::test::DbSession& session, int reference, const QString& holder, qint64 allow,
                  qint64 deny = 0, bool role = false)
{
    session.Execute(QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ROLE_NAME, "
                                   "ALLOW_RIGHTS, DENY_RIGHTS) VALUES (:R, :U, :O, :A, :D)"),
                    {{"R", reference},
                     {"U", role ? kis::Variant::Null() : kis::Variant(holder)},
                     {"O", role ? kis::Variant(holder) : kis::Variant::Null()},
                     {"A", allow},
                     {"D", deny}});
}

class TUnitsProbe : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void UnitsChange(QObject* sender, TChangeProc changes)
    {
        senders << sender;
        calls << changes;
    }

    QList<QPointer<QObject>> senders;
    QList<TChangeProc> calls;
};

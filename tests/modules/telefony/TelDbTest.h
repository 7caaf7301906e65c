#pragma once

#include "GloSession.h"

#include "telefony/import/tel_u_importerrors.h"

#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace teltest {

using kis::test::DbSession;
using kis::test::Params;
using kis::test::Row;

// A company database with the telephony registers a test needs, the user NOVAK (role USERS) who
// imports and recalculates, and SYSDBA who sets up what no procedure writes.
class TelDbTest : public kis::test::GloTest
{
protected:
    void SetUp() override;

    // The administration lets Novák act for others in the telephony (bit 32 of the module), as it
    // does for whoever imports and bills the calls: he reads and corrects everyone's.
    void ActForOthers();
    // A connection of NOVAK as the program makes it.
    std::unique_ptr<kis::fb::Attachment> Connect(const QString& user = QStringLiteral("NOVAK"));
    DbSession& Novak() { return *m_novak; }
    DbSession& Sysdba() { return *m_sysdba; }

    int AddOperator(const QByteArray& description);
    int AddPbxType(const QByteArray& description);
    // A PBX through its register's procedure.
    int AddPbx(int typeId, const QString& prefixes = {}, int communication = 0, const QString& dbName = {},
               const QString& password = {});
    // A company number (national part, Czech) and its ID in GLO_TELEFONY.
    int CompanyNumber(const QString& national);
    void Assign(int numberId, int subjectId, const QDate& from = {}, const QDate& to = {});
    int SubjectOfPerson(int personId);
    int SubjectOfFirm(int firmId);
    QString File(const QString& name, const QByteArray& content);
    // A column of every call, ordered by start.
    QStringList Calls(const QString& column = QStringLiteral("VOLANO_NA_CISLO"));

    // The import error a call throws; fails the test when it throws none.
    static telefony::ETelImportError ImportErrorOf(const std::function<void()>& call);

private:
    std::unique_ptr<DbSession> m_novak;
    std::unique_ptr<DbSession> m_sysdba;
};

// A transaction of another attachment that reserves a table for writing, as a running import or
// recalculation does.
class TableHolder
{
public:
    TableHolder(const kis::test::TestDatabase& db, const QString& table);

private:
    kis::fb::Attachment m_database;
    kis::fb::Transaction m_transaction;
};

} // namespace teltest

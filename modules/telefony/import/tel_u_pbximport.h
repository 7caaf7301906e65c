#pragma once

#include "tel_u_importresult.h"
#include "tel_u_registers.h"

#include "telefony/core/tel_u_formatsettings.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

namespace telefony {

struct TCall;
struct TTelPbxCallValues;

// The import of one PBX's calls, from a file of its output or from its own database. The calls
// are stored from the newest backwards and the import stops at the first call stored before, so a
// grown output adds only its new calls; what was stored up to there is committed. Any other error
// rolls everything back. Errors are ETelImportError.
class TTelPbxImport
{
public:
    // The program's import: its own transaction reserves the registers (a lock conflict throws at
    // once). Reads the PBX and its type's call format description (ConfigMissing).
    TTelPbxImport(kis::fb::Attachment& database, int pbxId, const TTelFormatSettings& settings = {});
    // The call-import service's: everything runs in the caller's transaction (started when it is
    // not active), which is committed after the import and rolled back after an error.
    TTelPbxImport(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                  const TTelFormatSettings& settings = {});
    ~TTelPbxImport();
    TTelPbxImport(const TTelPbxImport&) = delete;
    TTelPbxImport& operator=(const TTelPbxImport&) = delete;

    // The PBX keeps its calls in a database of its own (TYP_KOMUNIKACE 2).
    bool ReadsDatabase() const { return m_pbx.Communication == 2; }
    const TTelPbx& Pbx() const { return m_pbx; }
    // Its type's call format description.
    const QByteArray& Description() const { return m_description; }
    const TTelFormatSettings& Settings() const { return m_settings; }
    QString FileTypeName() const;
    QString FileExtension() const;

    TTelSaveProgress OnSaveProgress;

    // The calls of an output file (FileNotRead when the description cannot read it).
    TTelImportResult ImportFile(const QString& fileName);
    // The calls of the PBX's database, read over ODBC with the description's connection string and
    // query (NothingToRead when it names neither; FileNotRead when the query gives no rows).
    TTelImportResult ImportDatabase();
    // The PBX's database as the description's connection string reaches it, with the PBX's login
    // and password left out: two PBXs that read one database give the same text. Empty when the
    // description names no connection.
    QString DatabaseSource() const;

private:
    TTelPbxImport(kis::fb::Attachment& database, std::unique_ptr<kis::fb::Transaction> own,
                  kis::fb::Transaction* given, int pbxId, const TTelFormatSettings& settings);

    // Stores the calls from the last to the first.
    TTelImportResult StoreBackwards(int count, const std::function<TTelPbxCallValues(int)>& callAt);
    // Runs the work; an error rolls back and comes out as ETelImportError.
    TTelImportResult Guarded(const std::function<TTelImportResult()>& work);

    kis::fb::Attachment& m_database;
    std::unique_ptr<kis::fb::Transaction> m_ownTransaction;
    kis::fb::Transaction& m_transaction;
    int m_pbxId;
    TTelFormatSettings m_settings;
    TTelPbx m_pbx;
    QByteArray m_description;
};

// What a call read from a PBX's output is stored with.
TTelPbxCallValues PbxCallValues(const TCall& call);

} // namespace telefony

#pragma once

#include "tel_u_importresult.h"

#include "telefony/core/tel_u_formatsettings.h"
#include "telefony/core/tel_u_sheetreader.h"

#include "fb/Transaction.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kis::fb {
class Attachment;
}

namespace telefony {

class TTelOperatorCallList;
struct TCall;

// The statement the calls go to: an existing one (Id), or a new one made from the other values.
struct TTelStatementTarget
{
    int Id = -1;
    int Number = 0;
    QDateTime Date;
    QString Description;
};

// The import of one operator statement file. Constructing it starts the transaction that reserves
// the registers (a lock conflict throws at once) and reads the operator's call format description,
// whose Name and Extension the open-file dialog offers; Import then reads the file and stores its
// calls, all or none. Errors are ETelImportError; a file that no format node reads is FileNotRead,
// whose message says why each node failed.
class TTelStatementImport
{
public:
    TTelStatementImport(kis::fb::Attachment& database, int operatorId,
                        const TTelFormatSettings& settings = {});
    ~TTelStatementImport();
    TTelStatementImport(const TTelStatementImport&) = delete;
    TTelStatementImport& operator=(const TTelStatementImport&) = delete;

    QString FileTypeName() const;
    QString FileExtension() const;
    // How workbooks are read; the spreadsheet reader beside the program when not set.
    void SetSheetReader(const TTelSheetReaderOptions& options);

    // Asked for the calling number when the statement gives none; nullopt or an empty text
    // cancels the import.
    std::function<std::optional<QString>()> AskNumber;
    // Told when the test whether the statement is stored already fails; the import goes on.
    std::function<void(const std::exception&)> OnCheckFailed;
    TTelSaveProgress OnSaveProgress;

    TTelImportResult Import(const QString& fileName, const TTelStatementTarget& target);

private:
    // Whether the statement's first call (its calling number as read) is stored already.
    bool FirstCallStored(const TCall& first);
    TTelImportResult Store(const TTelStatementTarget& target, const QString& number);

    kis::fb::Attachment& m_database;
    int m_operatorId;
    kis::fb::Transaction m_transaction;
    std::unique_ptr<TTelOperatorCallList> m_calls;
};

} // namespace telefony

#pragma once

#include "glo_u_vcardperson.h"

#include "appframe/runtime/ac_Exception.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

// An import that failed: nothing of it was stored. The message names the file and what was wrong
// with it.
class EGloVCardImportError : public EacException
{
public:
    EGloVCardImportError(const QString& fileName, const QString& reason);
    const QString& FileName() const { return m_fileName; }
    const QString& Reason() const { return m_reason; }

private:
    QString m_fileName;
    QString m_reason;
};

// Hears the number of each file read; false stops the import, which then stores nobody.
using TGloVCardImportProgress = std::function<bool(int fileNumber)>;

// Stores a person for every card of every file, in the files' order, in one transaction of its own
// on the database: all of them, or none when a file cannot be read, holds no card or a card the
// database refuses (EGloVCardImportError), or when `progress` stops the import. The files are read
// before the transaction starts, so that it is open only while the persons are stored. `own` makes
// them private contacts of the user. Returns the number of persons stored, nullopt when stopped.
std::optional<int> GloImportVCardFiles(kis::fb::Attachment& database, const QStringList& files, bool own,
                                       const TGloVCardImportProgress& progress = {});

// The card of a person for the export: the row's values and what P_GLO_OSOBY_READ_VCARD reads of
// the person's address and current phones, in the caller's transaction.
kis::vcard::Card GloReadPersonCard(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                   const kis::Variant& subjectId, const kis::Variant& personId,
                                   const TGloPersonField& rowField);

// The files of one export: a person's full name without the characters a file name cannot hold
// (/ \ : ? " < > |) and without leading blanks, + ".vcf", in the export's folder; a name given
// before in the run (case ignored) gets the first free counter 1, 2, ... before ".vcf".
class TGloVCardFileNames
{
public:
    explicit TGloVCardFileNames(QString folder) : m_folder(std::move(folder)) {}
    QString Next(const QString& fullName);

private:
    QString m_folder;
    QSet<QString> m_used;
};

// Writes a card file whole or not at all; throws EacException naming the file when it cannot.
void GloWriteVCardFile(const QString& path, const QByteArray& card);

#pragma once

#include "glo_u_vcardperson.h"

#include "appframe/runtime/ac_Exception.h"

#include "core/BoundedFile.h"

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

// A card file holds one person: a few hundred bytes, a photo at the most. A larger file is refused
// unread.
constexpr qint64 GloMaxVCardFileBytes = 16 * kis::MiB;

// Reads the cards of one file for the import and hands each to `take` as soon as it is read, keeping
// only the properties a person is stored with (GloPersonImportQuota), so that memory stays that of
// the file whatever it holds. EGloVCardImportError when the file cannot be read, is larger than
// GloMaxVCardFileBytes or holds no card. False from `take` stops the reading; returns whether the
// file was read to its end.
bool GloReadVCardFile(const QString& fileName, const std::function<bool(const kis::vcard::Card& card)>& take);

// Hears the number of each file read; false stops the import, which then stores nobody.
using TGloVCardImportProgress = std::function<bool(int fileNumber)>;

// Stores a person for every card of every file, in the files' order, in one transaction of its own
// on the database: all of them, or none when a file cannot be read, is larger than
// GloMaxVCardFileBytes, holds no card or a card the database refuses (EGloVCardImportError), or when
// `progress` stops the import. Each card is stored as soon as it is read, keeping only what the
// person is stored with, so that memory stays that of one file whatever the files hold; `progress`
// also hears, with the number of the files done, every few hundred cards of a file. `own` makes them
// private contacts of the user. Returns the number of persons stored, nullopt when stopped.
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

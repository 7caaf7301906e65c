/*
 * Compares the program folder with a list of names, sizes and MD5 digests from the settings
 * database and downloads the differing files into the update folder. SetSettings or SetTransaction
 * comes first, then SetActive(true) opens the list, and Update works through it: ListedFiles reads
 * and checks the rows, ChangedFiles compares them with the disk, and Fetch streams one content at
 * a time. The list and the contents are read in the same transaction. Failures below Update reach
 * it as exceptions; it then empties the folder, shows the message and reports through its two
 * flags.
 */
#include "ac_Update.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_FileDigests.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_md5.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr char UpdateFailedText[] = "Nastala chyba při kontrole verze aplikace!";

} // namespace

TacUpdate::TacUpdate(QObject* owner)
    : QObject(owner), m_query(std::make_unique<TacQuery>()),
      m_programFolder(QCoreApplication::applicationDirPath() + u'/')
{
    m_query->setObjectName(QStringLiteral("qSetActive"));
    // The parameter decides whether the rows carry the file contents; SetActive has to set it
    // before each opening.
    m_query->SetSQL(QStringLiteral("Select * from  P_CLIENT_BINARIES(:ARETURN_CONTENT)"));
}

TacUpdate::~TacUpdate()
{
    OnSplashScreenText = nullptr;
    // A view of the list kept open would hide files published later from the next check (its
    // snapshot) and hold back the server's garbage collection meanwhile.
    try {
        m_query->Close();
        // A transaction that was already running when the list was opened is left to whoever began
        // it. The pointer is a QPointer, so it is null if the transaction object was destroyed
        // before this one.
        if (m_startedTransaction && m_transaction && m_transaction->InTransaction())
            m_transaction->Commit();
    } catch (const std::exception& error) {
        // An exception leaving a destructor would end the program, so a failed commit is only
        // logged.
        if (TacLogger* logger = DefaultLogger())
            logger->Writeln(QString::fromUtf8(error.what()));
    }
}

void TacUpdate::SetSettings(TacDatabase* settings)
{
    // Setting the same database again keeps a transaction chosen through SetTransaction; a
    // different database replaces it by its own default one.
    if (settings == m_settings)
        return;
    m_settings = settings;
    SetTransaction(settings ? settings->DefaultTransaction() : nullptr);
}

void TacUpdate::SetTransaction(TacTransaction* transaction)
{
    m_transaction = transaction;
    m_query->SetTransaction(transaction);
}

void TacUpdate::SetProgramFolder(const QString& folder)
{
    // Paths are built by plain concatenation with the file name, so the separator must be there:
    // "/opt/app" becomes "/opt/app/".
    m_programFolder = folder.endsWith(u'/') ? folder : folder + u'/';
}

QString TacUpdate::UpdateFolder() const
{
    return m_programFolder + QStringLiteral("Update/");
}

void TacUpdate::SetActive(bool active)
{
    // Switching off only lowers the flag, which makes WriteChangedFiles return at once; the open
    // query and its transaction stay until the next activation or the destructor.
    if (!active) {
        m_active = false;
        return;
    }
    if (m_mode != umInternal)
        return;
    const bool usable = m_settings && m_transaction && m_transaction->DefaultDatabase() &&
                        m_transaction->DefaultDatabase()->IsConnected();
    // A missing connection is not shown to the user: the check is switched off silently, with the
    // query closed before its transaction is rolled back.
    if (!usable) {
        m_active = false;
        if (m_query->Active())
            m_query->Close();
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Rollback();
        return;
    }
    try {
        // A running transaction is joined. The flag remembers that this object began one, which
        // the destructor needs to know before it commits.
        if (!m_transaction->InTransaction()) {
            m_transaction->StartTransaction();
            m_startedTransaction = true;
        }
        m_query->Close();
        // Names, sizes and digests only: the contents of the few files that differ are fetched
        // one by one afterwards.
        m_query->ParamByName(QStringLiteral("ARETURN_CONTENT")).SetValue(0);
        m_query->Open();
        m_active = true;
    } catch (const std::exception& error) {
        // The failure is shown here and not passed on. A following Update finds the flag down and
        // returns ok = true with updated = false.
        m_active = false;
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        acShowMessage(QStringLiteral("Chyba při načítání dat pro aktualizaci programu!\r%1")
                          .arg(QString::fromUtf8(error.what())));
    }
}

void TacUpdate::Step()
{
    // The number starts at 0 and runs on over later checks. In a first check with one changed
    // file, 0 precedes the clearing, 1 the saving of the digests, 2 the forgetting of a failed
    // copy, 3 the writing of the content and 4 its renaming.
    if (OnStep)
        OnStep(m_steps);
    ++m_steps;
}

void TacUpdate::Update(bool& ok, bool& updated)
{
    ok = true;
    updated = false;
    TacHourGlassCursor cursor;
    const QString updateFolder = UpdateFolder();
    Step();
    // Files of an earlier check that were never applied go, subfolders included: the updater
    // copies everything below the folder.
    ClearUpdateFolder(updateFolder);
    try {
        WriteChangedFiles(updated);
    } catch (const std::exception& error) {
        ok = false;
        // WriteChangedFiles raises the flag after each file, so it may already be true when a
        // later file fails.
        updated = false;
        // Nothing of a failed check may be applied.
        ClearUpdateFolder(updateFolder);
        acShowMessage(QStringLiteral("%1\r%2").arg(QString::fromUtf8(UpdateFailedText),
                                                   QString::fromUtf8(error.what())));
    }
}

std::vector<TacProgramFile> TacUpdate::ListedFiles() const
{
    // The size column may be absent and its value may be null; both give -1, which the later
    // checks read as "not known".
    const kis::data::Field* size = m_query->FindField(QStringLiteral("File_Size"));
    std::vector<TacProgramFile> listed;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        TacProgramFile file;
        file.Listed = m_query->FieldByName(QStringLiteral("File_Name")).AsString();
        // WriteChangedFiles compares digest and name as one text with the record of the failed
        // copy, so padding or capitals in the list would make equal digests look different.
        file.Hash = m_query->FieldByName(QStringLiteral("Hash")).AsString().trimmed().toLower();
        file.Size = size && !size->IsNull() ? size->Value().AsInt64() : -1;
        listed.push_back(std::move(file));
    }
    return CheckedProgramFiles(listed, m_programFolder, m_maxFileSize);
}

std::vector<TacProgramFile> TacUpdate::ChangedFiles(const std::vector<TacProgramFile>& files)
{
    TacFileDigests digests(m_digestStore);
    std::vector<TacProgramFile> changed;
    for (const TacProgramFile& file : files) {
        const QString local = m_programFolder + file.Name;
        // A size that differs needs no digest.
        const QFileInfo info(local);
        // The tests run from cheap to dear, and the digest is asked for only when the file exists
        // and its size does not decide. With size -1 the digest alone decides.
        if (!info.isFile() || (file.Size >= 0 && info.size() != file.Size) ||
            digests.Digest(local).compare(file.Hash, Qt::CaseInsensitive) != 0)
            changed.push_back(file);
    }
    Step();
    digests.Save();
    return changed;
}

void TacUpdate::WriteChangedFiles(bool& updated)
{
    if (!m_active || !m_query->Active())
        return;
    const std::vector<TacProgramFile> changed = ChangedFiles(ListedFiles());
    QStringList wanted;
    // These lines have the form that FailedCopy returns and are sorted like them, so the order of
    // the list does not matter. One more changed file or one new digest makes the two differ, and
    // the files are handed over again.
    for (const TacProgramFile& file : changed)
        wanted << file.Hash + u' ' + file.Name;
    wanted.sort();
    // The updater could not copy these very files: handing them over again would only fail again.
    if (!changed.empty() && FailedCopy(UpdateFolder()) == wanted) {
        if (TacLogger* logger = DefaultLogger())
            logger->Writeln(QStringLiteral("Aktualizační program minule nedokázal nové programové soubory "
                                           "nakopírovat; program běží v dosavadní verzi."));
        // The record of the failed copy stays in place, so the next check with the same files ends
        // here too, with ok still true.
        return;
    }
    Step();
    // The record no longer describes what is wanted, either because other files differ now or
    // because none do.
    ForgetFailedCopy(UpdateFolder());
    if (changed.empty())
        return;
    // Made only now: a program folder its users may not write starts without a word while its files
    // are current.
    if (!QDir().mkpath(UpdateFolder()))
        throw EacException(QStringLiteral("Složku %1 nelze vytvořit.")
                               .arg(QDir::toNativeSeparators(QDir::cleanPath(UpdateFolder()))));
    kis::fb::Statement content(
        *m_settings, *m_transaction,
        QStringLiteral("SELECT FILE_CONTENT FROM P_CLIENT_BINARY_CONTENT(:AFILE_NAME)"));
    for (const TacProgramFile& file : changed) {
        if (OnSplashScreenText)
            OnSplashScreenText(QStringLiteral("Aktualizuji soubor: %1").arg(file.Name));
        Fetch(content, file);
        updated = true;
    }
}

void TacUpdate::Fetch(kis::fb::Statement& content, const TacProgramFile& file)
{
    // The database is asked with the name as the list spells it, while the disk gets the normal
    // one: "lib\a.so" is queried as such and written to "lib/a.so".
    content.SetParam(QStringLiteral("AFILE_NAME"), file.Listed);
    content.Execute();
    if (!content.Fetch() || content.IsNull(0))
        throw EacException(QStringLiteral("Obsah souboru \"%1\" v databázi chybí.").arg(file.Listed));
    const QString target = UpdateFolder() + file.Name;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw EacException(QStringLiteral("Složku %1 nelze vytvořit.")
                               .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
    // Written under a temporary name and renamed when whole and proven: a check cut short leaves
    // no file that looks finished.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw EacException(
            QStringLiteral("Soubor \"%1\" nelze zapsat: %2").arg(file.Name, out.errorString()));
    Step();
    // The listed size is the tighter bound. Without it the configured maximum applies, and if that
    // is negative too, the length is not limited.
    const qint64 limit = file.Size >= 0 ? file.Size : m_maxFileSize;
    MD5Context md5;
    MD5Init(md5);
    QByteArray head;
    qint64 written = 0;
    bool fits = true;
    content.StreamBlob(0, [&](QByteArrayView segment) {
        written += segment.size();
        // The length is tested before the segment is written: with a limit of 100 and two segments
        // of 60 bytes, the second brings the count to 120 and is not written.
        fits = limit < 0 || written <= limit;
        if (!fits)
            return false;
        // A segment may be shorter than the four bytes IsRunnableContent needs, so they are
        // gathered across segments: after one of 1 byte, the next gives 3.
        if (head.size() < 4)
            head += segment.first(std::min<qsizetype>(segment.size(), 4 - head.size())).toByteArray();
        MD5Update(md5, segment.data(), segment.size());
        return out.write(segment.data(), segment.size()) == segment.size();
    });
    content.Close();
    // Asked before the size and the digest, because a failed write also cuts the stream short and
    // would otherwise be reported as wrong content in the database.
    if (out.error() != QFileDevice::NoError)
        throw EacException(
            QStringLiteral("Soubor \"%1\" nelze zapsat: %2").arg(file.Name, out.errorString()));
    if (!fits || (file.Size >= 0 && written != file.Size))
        throw EacException(
            QStringLiteral("Obsah souboru \"%1\" neodpovídá velikosti v seznamu.").arg(file.Listed));
    MD5Digest digest;
    MD5Final(md5, digest);
    // For a file without a listed size this is the only proof that the content is complete.
    // Throwing before the commit lets QSaveFile discard its temporary file.
    if (MD5Print(digest).compare(file.Hash, Qt::CaseInsensitive) != 0)
        throw EacException(
            QStringLiteral("Obsah souboru \"%1\" neodpovídá jeho kontrolnímu součtu.").arg(file.Listed));
    QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (IsRunnableContent(head))
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    Step();
    // The rights are set before the rename, so the file appears under its final name with them
    // already in place.
    if (!out.setPermissions(permissions) || !out.commit())
        throw EacException(
            QStringLiteral("Soubor \"%1\" nelze zapsat: %2").arg(file.Name, out.errorString()));
}

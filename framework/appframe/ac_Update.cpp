/*
 * Compares the program's files with those stored in the settings database and puts the differing
 * ones into the "Update" subfolder, from which they are applied separately. SetSettings and
 * SetActive(true) must come first, since they supply the transaction and open the query that
 * Update walks through. A check is all or nothing: one bad file empties the folder again.
 */
#include "ac_Update.h"

#include "ac_DBComponents.h"
#include "ac_Dialogs.h"
#include "ac_Exception.h"
#include "ac_Query.h"
#include "ac_UpdateFiles.h"
#include "ac_WaitCursor.h"
#include "ac_md5.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr char UpdateFailedText[] = "Nastala chyba při kontrole verze aplikace!";

} // namespace

TacUpdate::TacUpdate(QObject* owner)
    : QObject(owner), m_query(std::make_unique<TacQuery>()),
      m_programFolder(QCoreApplication::applicationDirPath() + u'/')
{
    m_query->setObjectName(QStringLiteral("qSetActive"));
    m_query->SetSQL(QStringLiteral("Select * from  P_CLIENT_BINARIES(:ARETURN_CONTENT)"));
}

TacUpdate::~TacUpdate()
{
    OnSplashScreenText = nullptr;
}

void TacUpdate::SetSettings(TacDatabase* settings)
{
    // Setting the same database again keeps a transaction chosen through SetTransaction.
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
    m_programFolder = folder.endsWith(u'/') ? folder : folder + u'/';
}

QString TacUpdate::UpdateFolder() const
{
    return m_programFolder + QStringLiteral("Update/");
}

void TacUpdate::SetActive(bool active)
{
    // Only the flag is cleared and the query may stay open, which is why WriteChangedFiles tests
    // both.
    if (!active) {
        m_active = false;
        return;
    }
    // In the other modes a request to activate is ignored and the flag keeps its value.
    if (m_mode != umInternal)
        return;
    const bool usable = m_settings && m_transaction && m_transaction->DefaultDatabase() &&
                        m_transaction->DefaultDatabase()->IsConnected();
    if (!usable) {
        m_active = false;
        if (m_query->Active())
            m_query->Close();
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Rollback();
        return;
    }
    try {
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        // Closed first, so that a repeated activation runs the query afresh instead of keeping old
        // rows.
        m_query->Close();
        m_query->ParamByName(QStringLiteral("ARETURN_CONTENT")).SetValue(1);
        m_query->Open();
        m_active = true;
    } catch (const std::exception& error) {
        m_active = false;
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        acShowMessage(QStringLiteral("Chyba při načítání dat pro aktualizaci programu!\r%1")
                          .arg(QString::fromUtf8(error.what())));
    }
}

// ok false means the check failed; ok true with updated false means there is nothing to apply;
// both true means files are waiting in the update folder.
void TacUpdate::Update(bool& ok, bool& updated)
{
    ok = true;
    updated = false;
    TacHourGlassCursor cursor;
    const QString updateFolder = UpdateFolder();
    if (!QDir().mkpath(updateFolder)) {
        ok = false;
        return;
    }
    // Files of an earlier check that were never applied go, subfolders included: the updater
    // copies everything below the folder.
    ClearUpdateFolder(updateFolder);
    try {
        WriteChangedFiles(updated);
    } catch (const std::exception& error) {
        ok = false;
        updated = false;
        // Nothing of a failed check may be applied.
        ClearUpdateFolder(updateFolder);
        acShowMessage(QStringLiteral("%1\r%2").arg(QString::fromUtf8(UpdateFailedText),
                                                   QString::fromUtf8(error.what())));
    }
}

void TacUpdate::WriteChangedFiles(bool& updated)
{
    // Without an active query there is nothing to compare, and the check ends as successful with
    // no update.
    if (!m_active || !m_query->Active())
        return;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const QString fileName = m_query->FieldByName(QStringLiteral("File_Name")).AsString();
        const QString hash = m_query->FieldByName(QStringLiteral("Hash")).AsString().trimmed();
        if (IsLocalOnlyFile(fileName))
            continue;
        // The installed file is only compared; the new content goes to the same relative place
        // below the update folder. An empty path means the name is not accepted as lying within
        // the folder, and that aborts the whole check.
        const QString local = ProgramFileTarget(m_programFolder, fileName);
        const QString target = ProgramFileTarget(UpdateFolder(), fileName);
        if (local.isEmpty() || target.isEmpty())
            throw EacException(QStringLiteral("Soubor \"%1\" nepatří do složky programu.").arg(fileName));
        if (FileHasDigest(local, hash))
            continue;
        const QByteArray content = m_query->FieldByName(QStringLiteral("File_Content")).Value().AsBytes();
        // The content is hashed before it is written, so a damaged download never reaches the
        // update folder. Case is ignored because hex digits may be stored in either.
        if (MD5Print(MD5Bytes(content)).compare(hash, Qt::CaseInsensitive) != 0)
            throw EacException(
                QStringLiteral("Obsah souboru \"%1\" neodpovídá jeho kontrolnímu součtu.").arg(fileName));
        if (OnSplashScreenText)
            OnSplashScreenText(QStringLiteral("Aktualizuji soubor: %1").arg(fileName));
        const QString failure = WriteWholeFile(target, content);
        if (!failure.isEmpty())
            throw EacException(QStringLiteral("Soubor \"%1\" nelze zapsat: %2").arg(fileName, failure));
        // Set only after a complete write; if a later file fails, Update resets it and clears the
        // folder.
        updated = true;
    }
}

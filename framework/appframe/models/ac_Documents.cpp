/*
 * Keeps the list of documents attached to one database record and moves their content between
 * database, memory and files. SetReference translates between a table and record and the reference
 * number, then SetActive loads a row of details per document; the content itself is fetched by
 * Value when first asked for and kept. Each document works through the list that made it, using
 * its transaction and reference, so it must not outlive that list. Changes go to the database at
 * once, and the list gains or loses entries only after the procedure has succeeded. Most database
 * failures are shown to the user and reported by the return value, while misuse, such as an
 * inactive list or a bad index, throws EDocumentsError.
 */
#include "ac_Documents.h"

#include "core/BoundedFile.h"

#include "ac_DocumentFile.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/Field.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

using appframeStrings::Text;
using kis::Variant;

namespace {

// -1 for a reference the database does not know.
int ReferenceOf(const Variant& value)
{
    return value.IsEmptyOrNull() ? -1 : value.AsInt();
}

void ShowFailure(const QString& text, const QString& cause, QObject* sender)
{
    // Wrapping the cause in an exception lets file errors use the same display as database errors.
    acShowDatabaseException(EDocumentsError(cause, sender), text, sender);
}

bool WriteFile(const QString& fileName, const QByteArray& content, QFileDevice::Permissions permissions,
               QString* error)
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short
    // write leaves an existing file of that name as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit()) {
        // The permissions are set by name, so this has to wait until commit has put the file
        // there.
        QFile::setPermissions(fileName, permissions);
        return true;
    }
    *error = file.errorString();
    return false;
}

} // namespace

// --- TacDocument ---

const QByteArray* TacDocument::Value()
{
    // Content already fetched needs neither a transaction nor a query. The pointer leads into this
    // document's own copy, so it ends with the document and its content changes with SetValue.
    if (m_value)
        return &*m_value;
    TacDocuments* owner = m_documents;
    if (!IsTransactionActive(owner, owner->m_transaction, QString(), true))
        return nullptr;
    TacSQLWaitCursor cursor;
    try {
        owner->StartTransaction();
        TacSelectProc proc(owner);
        proc.setObjectName(QStringLiteral("spDocumentRead"));
        proc.SetDatabase(owner->m_transaction->DefaultDatabase());
        proc.SetTransaction(owner->m_transaction);
        proc.SetStoredProcName(QStringLiteral("P_SYS$DOCUMENTS_READ"));
        proc.ParamByName(QStringLiteral("AID")).SetValue(m_id);
        proc.Open();
        if (!proc.Eof()) {
            const Variant value = proc.FieldByName(QStringLiteral("VALUE")).Value();
            // A null is taken for real, empty content only when the loaded size is 0. With a size
            // of 120 it stays unread: the caller gets a null pointer, and the next call asks the
            // database again.
            if (!value.IsEmptyOrNull())
                m_value = value.AsBytes();
            else if (m_size == 0)
                m_value = QByteArray(); // stored empty
        }
        proc.Close();
        // This ends the transaction even if StartTransaction found it already running, so other
        // work pending in it is committed too.
        owner->m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly(owner->m_transaction);
        acShowDatabaseException(error, Text(appframeStrings::EDocumentsReadError), owner);
        return nullptr;
    }
    return m_value ? &*m_value : nullptr;
}

bool TacDocument::SetValue(const QByteArray& content)
{
    TacDocuments* owner = m_documents;
    if (!IsTransactionActive(owner, owner->m_transaction, QString(), true))
        return false;
    try {
        // The procedure is not given the document's ID; it gets the reference of the list, the
        // name and the location, just as in Add.
        TacModelProc proc(owner, owner->m_transaction, QStringLiteral("P_SYS$DOCUMENTS_WRITE"));
        proc.Param(QStringLiteral("AMASTER_ID_REFERENCE"), owner->m_idReference)
            .Param(QStringLiteral("ANAME"), m_name)
            .Param(QStringLiteral("ALOCATION"), m_location)
            .Param(QStringLiteral("AVALUE"), content);
        proc.Execute();
        m_hash = proc.Output(QStringLiteral("HASH")).AsString();
        m_size = proc.Output(QStringLiteral("SIZE")).AsInt64();
        m_accessTime = proc.Output(QStringLiteral("ACCESS_TIME")).AsDateTime();
        proc.Commit();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, Text(appframeStrings::EDocumentsWriteError), owner);
        return false;
    }
    // Replaced only after the commit, so that Value answers with the new content without another
    // read and a failed write keeps the old copy.
    m_value = content;
    return true;
}

bool TacDocument::SetName(const QString& name)
{
    // An unchanged name counts as success without touching the database. The comparison is
    // case-sensitive, so a change of case alone is written.
    if (name == m_name)
        return true;
    TacDocuments* owner = m_documents;
    if (!IsTransactionActive(owner, owner->m_transaction, QString(), true))
        return false;
    try {
        TacModelProc proc(owner, owner->m_transaction, QStringLiteral("P_SYS$DOCUMENTS_WRITE_NAME"));
        proc.Param(QStringLiteral("AID"), m_id).Param(QStringLiteral("ANAME"), name);
        proc.Execute();
        proc.Commit();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, Text(appframeStrings::ESettingSavingFailed), owner);
        return false;
    }
    // Follows the commit, so a failed rename leaves the old name in memory.
    m_name = name;
    return true;
}

bool TacDocument::SaveToFile(const QString& fileName)
{
    const QByteArray* content = Value();
    QString error;
    if (!content)
        error = Text(appframeStrings::EDocumentsReadError);
    else if (WriteFile(fileName, *content, QFile::ReadOwner | QFile::WriteOwner, &error))
        return true;
    ShowFailure(Text(appframeStrings::EDocumentsWriteError), error, m_documents);
    return false;
}

bool TacDocument::Open()
{
    const QByteArray* content = Value();
    if (!content)
        return false;
    const QString root = acDocumentsTempFolder();
    // A folder per document ID keeps documents of the same name apart: two files "offer.pdf" with
    // the IDs 5 and 8 go to ".../5/offer.pdf" and ".../8/offer.pdf".
    const QString folder = root + u'/' + QString::number(m_id);
    const QString fileName = folder + u'/' + acSafeDocumentFileName(m_name);
    QString error;
    // The test for an empty root must come first: without a temporary folder the path would be
    // "/5", and mkpath would try to create it at the root of the file system.
    if (root.isEmpty() || !QDir().mkpath(folder))
        error = QDir::tempPath();
    else if (WriteFile(fileName, *content, QFile::ReadOwner | QFile::WriteOwner, &error)) {
        // Asked after the file is written but before it is handed to the desktop; any answer but
        // Yes ends here and the file stays in the temporary folder.
        if (acIsExecutableDocument(m_name, *content) &&
            acMessageDlg(Text(appframeStrings::SDocumentRunConfirmation).arg(m_name), mtConfirmation,
                         {mbYes, mbNo}, 0) != mrYes)
            return false;
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
            return true;
        // Without a program for the file the user at least learns where it lies.
        acMessageDlg(Text(appframeStrings::SDocumentNoViewer).arg(m_name, QDir::toNativeSeparators(fileName)),
                     mtWarning, {mbOK}, 0);
        return false;
    }
    ShowFailure(Text(appframeStrings::EDocumentsWriteError), error, m_documents);
    return false;
}

// --- TacDocuments ---

TacDocuments::TacDocuments(QObject* owner) : QObject(owner) {}

TacDocuments::~TacDocuments() = default;

void TacDocuments::SetTransaction(TacTransaction* transaction)
{
    SwitchTransaction(*this, m_transaction, transaction, m_active);
}

bool TacDocuments::CanUse(const QString& message) const
{
    return IsTransactionActive(const_cast<TacDocuments*>(this), m_transaction, message, false);
}

void TacDocuments::StartTransaction()
{
    // Throws instead of showing a message; callers invoke this inside their try block, so their
    // own handler rolls back and reports it.
    if (!m_transaction)
        throw EDocumentsError(Text(appframeStrings::EDocumentsTransactionNotAssigned), this);
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
}

// Shared frame of both SetReference overloads: `bind` fills in the parameters before the statement
// runs, and `read` takes the result while the query is still open. Both run inside the try block,
// so an exception from either one also rolls back and empties the list.
void TacDocuments::ResolveReference(const QString& statement, const std::function<void(TacSQL&)>& bind,
                                    const std::function<void(TacSQL&)>& read)
{
    TacSQLWaitCursor cursor;
    try {
        StartTransaction();
        TacSQL sql(this);
        sql.setObjectName(QStringLiteral("sqlReference"));
        sql.SetDatabase(m_transaction->DefaultDatabase());
        sql.SetTransaction(m_transaction);
        sql.SetSQL(statement);
        bind(sql);
        sql.ExecQuery();
        read(sql);
        sql.Close();
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        // The list must not go on showing the documents of the record pointed at before.
        m_idReference = -1;
        Clear();
        m_active = false;
        acShowDatabaseException(error, Text(appframeStrings::EDocumentsNotSet), this);
        return;
    }
    // Runs after the lookup has been committed, because the load manages a transaction of its own.
    // It is outside the try block, so an EDocumentsError for an unset reference reaches the caller
    // of SetReference.
    SetActive(true);
}

void TacDocuments::SetReference(const QString& tableName, int recordID)
{
    if (tableName == m_tableName && recordID == m_idRecord)
        return;
    m_tableName = tableName;
    m_idRecord = recordID;
    ResolveReference(
        QStringLiteral("EXECUTE PROCEDURE P_SYS$REFERENCES_GET_ID_REF(:AID_RECORD,:ATABLE_NAME)"),
        [&](TacSQL& sql) {
            sql.SetParam(QStringLiteral("AID_RECORD"), recordID);
            sql.SetParam(QStringLiteral("ATABLE_NAME"), tableName);
        },
        [this](TacSQL& sql) {
            // The load that follows selects by this number, so it has to be stored by the time
            // ResolveReference calls SetActive.
            m_idReference = ReferenceOf(sql.FieldByName(QStringLiteral("ID_REFERENCE")));
        });
}

void TacDocuments::SetReference(int referenceID)
{
    if (referenceID == m_idReference)
        return;
    // Set before the lookup because the procedure returns only the record and the table, while the
    // load needs the number. A failed lookup puts it back to -1, so the same number can be tried
    // again.
    m_idReference = referenceID;
    ResolveReference(
        QStringLiteral("EXECUTE PROCEDURE P_SYS$REFERENCES_GET_ID_TABNAME(:AID_REFERENCE)"),
        [&](TacSQL& sql) { sql.SetParam(QStringLiteral("AID_REFERENCE"), referenceID); },
        [this](TacSQL& sql) {
            const Variant record = sql.FieldByName(QStringLiteral("ID_RECORD"));
            m_idRecord = record.IsEmptyOrNull() ? 0 : record.AsInt();
            m_tableName = sql.FieldByName(QStringLiteral("TABLE_NAME")).AsString();
        });
}

void TacDocuments::SetActive(bool active)
{
    if (!active) {
        Clear();
        m_active = false;
        return;
    }
    if (!CanUse(Text(appframeStrings::EDocumentsTransactionNotAssigned)))
        return;
    // Catches both the -1 left by a failed lookup and the one ReferenceOf makes of a null.
    if (m_idReference < 0)
        throw EDocumentsError(Text(appframeStrings::EDocumentsNotSet), this);
    TacSQLWaitCursor cursor;
    // Activating an active list reloads it: the old entries are destroyed, and pointers obtained
    // from Documents or Add are no longer valid.
    Clear();
    m_active = false;
    try {
        StartTransaction();
        TacSelectProc proc(this);
        proc.setObjectName(QStringLiteral("spDocuments"));
        proc.SetDatabase(m_transaction->DefaultDatabase());
        proc.SetTransaction(m_transaction);
        proc.SetStoredProcName(QStringLiteral("P_SYS$DOCUMENTS_READ_BY_MREF"));
        proc.ParamByName(QStringLiteral("AMASTER_ID_REFERENCE")).SetValue(m_idReference);
        proc.Open();
        // A column the procedure does not return reads as null instead of failing; for
        // ID_REFERENCE that becomes -1.
        const auto value = [&proc](const char* column) {
            const kis::data::Field* field = proc.FindField(QString::fromLatin1(column));
            return field ? field->Value() : Variant();
        };
        for (; !proc.Eof(); proc.Next()) {
            auto document = std::make_unique<TacDocument>(this);
            document->m_id = value("ID").AsInt();
            document->m_idReference = ReferenceOf(value("ID_REFERENCE"));
            document->m_name = value("NAME").AsString();
            document->m_location = value("LOCATION").AsString();
            document->m_hash = value("HASH").AsString();
            document->m_createTime = value("CREATE_TIME").AsDateTime();
            document->m_accessTime = value("ACCESS_TIME").AsDateTime();
            document->m_size = value("SIZE").AsInt64();
            m_documents.push_back(std::move(document));
        }
        proc.Close();
        m_transaction->Commit();
        // Set last, so that Count stays 0 and CheckActive throws unless every row was read and the
        // commit succeeded. The handler also drops rows read before a failure.
        m_active = true;
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        Clear();
        acShowDatabaseException(error, Text(appframeStrings::EDocumentsNotActive), this);
    }
}

int TacDocuments::Count() const
{
    return m_active ? static_cast<int>(m_documents.size()) : 0;
}

void TacDocuments::CheckActive() const
{
    if (!m_active)
        throw EDocumentsError(Text(appframeStrings::EDocumentsNotActive), const_cast<TacDocuments*>(this));
}

void TacDocuments::CheckIndex(int index) const
{
    // With three documents 0 to 2 pass, while -1 and 3 throw. An inactive list has a Count of 0
    // and so refuses every index.
    if (index < 0 || index >= Count())
        throw EDocumentsError(Text(appframeStrings::EDocumentsIndexOutOfRange).arg(index),
                              const_cast<TacDocuments*>(this));
}

TacDocument* TacDocuments::Documents(int index) const
{
    // Goes before the index check, which would otherwise report an inactive list as an index out
    // of range.
    CheckActive();
    CheckIndex(index);
    // The list keeps ownership; the pointer is valid until the entry is deleted, replaced by Add
    // or cleared.
    return m_documents[index].get();
}

int TacDocuments::IndexOf(const QString& name) const
{
    CheckActive();
    // Case is ignored and the first match in list order wins. An inactive list throws, so -1 means
    // only that the name is not listed.
    const auto found = std::find_if(m_documents.begin(), m_documents.end(), [&name](const auto& document) {
        return document->Name().compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == m_documents.end() ? -1 : static_cast<int>(found - m_documents.begin());
}

TacDocument* TacDocuments::Add(const QString& name, const QString& location, const QByteArray& content)
{
    CheckActive();
    if (!CanUse(Text(appframeStrings::EDocumentsTransactionNotAssigned)))
        return nullptr;
    auto document = std::make_unique<TacDocument>(this);
    try {
        TacModelProc proc(this, m_transaction, QStringLiteral("P_SYS$DOCUMENTS_WRITE"));
        proc.Param(QStringLiteral("AMASTER_ID_REFERENCE"), m_idReference)
            .Param(QStringLiteral("ANAME"), name)
            .Param(QStringLiteral("ALOCATION"), location)
            .Param(QStringLiteral("AVALUE"), content);
        proc.Execute();
        // The outputs go into an object not yet in the list, so a failure here or in the commit
        // discards it and leaves the list untouched.
        document->m_id = proc.Output(QStringLiteral("ID")).AsInt();
        document->m_hash = proc.Output(QStringLiteral("HASH")).AsString();
        document->m_createTime = proc.Output(QStringLiteral("CREATE_TIME")).AsDateTime();
        document->m_accessTime = proc.Output(QStringLiteral("ACCESS_TIME")).AsDateTime();
        document->m_size = proc.Output(QStringLiteral("SIZE")).AsInt64();
        document->m_idReference = ReferenceOf(proc.Output(QStringLiteral("ID_REFERENCE")));
        proc.Commit();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, Text(appframeStrings::EDocumentsWriteError), this);
        return nullptr;
    }
    document->m_name = name;
    document->m_location = location;
    document->m_value = content;
    // A name the record had already replaced that document's content in the database.
    const auto listed = std::find_if(m_documents.begin(), m_documents.end(), [&document](const auto& other) {
        return other->ID() == document->ID();
    });
    // With the IDs 4 and 7 listed, a write that returns 7 replaces the second entry and Count
    // stays 2; a pointer held to the old entry becomes invalid. A new ID is appended.
    if (listed != m_documents.end()) {
        *listed = std::move(document);
        return listed->get();
    }
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

TacDocument* TacDocuments::AddFile(const QString& fileName)
{
    CheckActive();
    QString error;
    // The size limit applies while reading, so a file that is too large is refused before anything
    // goes to the database.
    const std::optional<QByteArray> content = kis::ReadFileWithin(fileName, MaxDocumentBytes, error);
    if (!content) {
        ShowFailure(Text(appframeStrings::EDocumentsWriteError),
                    Text(appframeStrings::EDocumentsFileNotRead).arg(fileName, error), this);
        return nullptr;
    }
    const QFileInfo info(fileName);
    // Name and folder are stored separately: "/data/in/report.pdf" gives the name "report.pdf" and
    // the location "/data/in", written with the platform's own separators.
    return Add(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), *content);
}

bool TacDocuments::Delete(int index)
{
    CheckActive();
    if (!CanUse(Text(appframeStrings::EDocumentsTransactionNotAssigned)))
        return false;
    CheckIndex(index);
    try {
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$DOCUMENTS_DELETE"),
                         {{QStringLiteral("AID"), m_documents[index]->ID()}});
    } catch (const std::exception& error) {
        acShowDatabaseException(error, Text(appframeStrings::EDocumentsDeletingFailed), this);
        return false;
    }
    // Later entries move down by one, so after deleting index 1 of three the former index 2 is 1.
    // Code that deletes in a loop should run from the end.
    m_documents.erase(m_documents.begin() + index);
    return true;
}

bool TacDocuments::Delete(const QString& name)
{
    // Ignores case as IndexOf does and deletes only the first match. An unknown name throws,
    // whereas a database failure returns false.
    const int index = IndexOf(name);
    if (index < 0)
        throw EDocumentsError(Text(appframeStrings::EDocumentsIndexOutOfRange).arg(-1), this);
    return Delete(index);
}

void TacDocuments::DeleteAll()
{
    CheckActive();
    if (!CanUse(Text(appframeStrings::EDocumentsTransactionNotAssigned)))
        return;
    // There is no handler here as in Delete: an exception goes on to the caller and skips Clear,
    // so the entries stay listed.
    RaiseAs<EDocumentsError>(Text(appframeStrings::EDocumentsDeletingFailed), [this] {
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$DOCUMENTS_DELETE_BY_MREF"),
                         {{QStringLiteral("AMASTER_ID_REFERENCE"), m_idReference}});
    });
    Clear();
}

void TacDocuments::Clear()
{
    // Drops only the objects in memory. The active mark stays, so after DeleteAll the list is
    // active with a Count of 0 and Add can be used at once.
    m_documents.clear();
}

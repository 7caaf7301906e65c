/*
 * Holds the notations of one record and the list of notation types in two record models and saves
 * edits through stored procedures. SetActive reads the types; SetReference completes the record's
 * address and reads its notations. The add, update and delete methods for single rows change a
 * model, whose OnPost and OnDelete hooks lead back here to the database. Reads and writes share
 * m_transaction, and m_idReference, negative for none, decides whether notations can be read or
 * saved.
 */
#include "ac_Notations.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_RecordsModel.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/Field.h"

using appframeStrings::Text;
using kis::Variant;

namespace {

const QString csID = QStringLiteral("ID");
const QString csIDReference = QStringLiteral("ID_REFERENCE");
const QString csIDRecordRef = QStringLiteral("ID_RECORD_REF");
const QString csIDNotationType = QStringLiteral("ID_NOTATION_TYPE");
const QString csValue = QStringLiteral("VALUE");
const QString csCreateDateTime = QStringLiteral("CREATE_DATE_TIME");
const QString csType = QStringLiteral("TYPE");

// The column names serve three purposes: ReadRows finds the result fields by them, the save hooks
// read the row by them, and some name the procedure's output parameters. Renaming one therefore
// has to agree with the database.
std::unique_ptr<TacRecordsModel> NotationsModel()
{
    return std::make_unique<TacRecordsModel>(std::vector<TacRecordsModel::Column>{
        {csID, {}, false},
        {csIDReference, {}, false},
        {csIDRecordRef, {}, false},
        {csIDNotationType, Text(appframeStrings::csNotationType), true},
        {csValue, Text(appframeStrings::csNotationValue), true},
        {csCreateDateTime, Text(appframeStrings::csNotationCreated), false},
    });
}

std::unique_ptr<TacRecordsModel> NotationTypesModel()
{
    return std::make_unique<TacRecordsModel>(std::vector<TacRecordsModel::Column>{
        {csID, {}, false},
        {csIDReference, {}, false},
        {csType, Text(appframeStrings::csNotationType), true},
    });
}

// Every row of a read statement, one value a column of the model in the model's order.
std::vector<TacRecordsModel::Row> ReadRows(TacQuery& query, const TacRecordsModel& model)
{
    // The fields are looked up once, before the loop. A column that the result lacks keeps a null
    // pointer here and gives Null in every row, so the values stay aligned with the model's
    // columns.
    std::vector<const kis::data::Field*> fields;
    for (int column = 0; column < model.columnCount(); ++column)
        fields.push_back(query.FindField(model.ColumnName(column)));
    std::vector<TacRecordsModel::Row> rows;
    for (; !query.Eof(); query.Next()) {
        TacRecordsModel::Row row;
        for (const kis::data::Field* field : fields)
            row.push_back(field ? field->Value() : Variant::Null());
        rows.push_back(std::move(row));
    }
    return rows;
}

// A type of 0 means none.
Variant NotationType(const Variant& type)
{
    // The null test comes first, so AsInt is not asked of an empty value. A type of 0 is saved as
    // Null, a type of 7 as 7.
    return type.IsEmptyOrNull() || type.AsInt() == 0 ? Variant::Null() : type;
}

int ReferenceOf(const Variant& value)
{
    // A Null identity from the database becomes -1, which HasReference refuses; 0 would pass as a
    // real one.
    return value.IsEmptyOrNull() ? -1 : value.AsInt();
}

} // namespace

TacNotations::TacNotations(QObject* owner)
    : QObject(owner), m_notations(NotationsModel()), m_notationTypes(NotationTypesModel())
{
    m_notations->setObjectName(QStringLiteral("Notations"));
    m_notationTypes->setObjectName(QStringLiteral("NotationTypes"));
    // The lambda captures this and not the flag's value, so both models see the current state
    // whenever they ask.
    const auto active = [this] { return m_active; };
    m_notations->OnCanChange = active;
    m_notations->OnPost = [this](int row) { NotationsAfterPost(row); };
    m_notations->OnDelete = [this](int row) { return NotationsBeforeDelete(row); };
    // The reference is read when a row is created, so new rows belong to the record set at that
    // moment.
    m_notations->OnNewRecord = [this]() -> std::vector<std::pair<QString, Variant>> {
        return {{csIDRecordRef, m_idReference}};
    };
    m_notationTypes->OnCanChange = active;
    m_notationTypes->OnPost = [this](int row) { NotationTypesAfterPost(row); };
    m_notationTypes->OnDelete = [this](int row) { return NotationTypesBeforeDelete(row); };
}

TacNotations::~TacNotations() = default;

void TacNotations::ShowError(const QString& message) const
{
    // The checks that report errors are const, while the exception and the display take a
    // non-const sender.
    auto* self = const_cast<TacNotations*>(this);
    acShowDatabaseException(ENotationsError(message, self), QString(), self);
}

void TacNotations::ShowError(const std::exception& error, const QString& text) const
{
    acShowDatabaseException(error, text, const_cast<TacNotations*>(this));
}

bool TacNotations::CanUse() const
{
    return IsTransactionActive(const_cast<TacNotations*>(this), m_transaction,
                               Text(appframeStrings::ENotationsTransactionNotAssigned), false);
}

// Inactivity is thrown to the caller, whereas a missing reference, a bad index or a database error
// is shown and ends the operation. Callers of the public methods have to expect both kinds.
void TacNotations::CheckActive() const
{
    if (!m_active)
        throw ENotationsError(Text(appframeStrings::ENotationsNotActive), const_cast<TacNotations*>(this));
}

bool TacNotations::HasReference() const
{
    if (m_idReference >= 0)
        return true;
    ShowError(Text(appframeStrings::ENotationsNotSet));
    return false;
}

bool TacNotations::CheckIndex(int index, int count, const char* message) const
{
    // Valid positions run from 0 to count - 1: with three rows, index 2 passes and index 3 is
    // shown in the message and refused.
    if (index >= 0 && index < count)
        return true;
    ShowError(Text(message).arg(index));
    return false;
}

void TacNotations::SetTransaction(TacTransaction* transaction)
{
    SwitchTransaction(*this, m_transaction, transaction, m_active);
}

void TacNotations::SetActive(bool active)
{
    if (!active) {
        // The table name is kept, because the next activation passes it to the procedure that
        // reads the types.
        m_notations->Clear();
        m_notationTypes->Clear();
        m_idReference = -1;
        m_active = false;
        return;
    }
    if (!CanUse())
        return;
    TacSQLWaitCursor cursor;
    try {
        m_notationTypes->Clear();
        // A transaction already running is joined, and the commit below then ends it together with
        // the work it already held.
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        TacQuery query(this);
        query.setObjectName(QStringLiteral("qNotationTypes"));
        query.SetDatabase(m_transaction->DefaultDatabase());
        query.SetTransaction(m_transaction);
        query.SetSQL(QStringLiteral("SELECT * FROM %1(:%2)")
                         .arg(QStringLiteral("P_SYS$NOTATION_TYPE_READ"), QStringLiteral("ATABLE_NAME")));
        // The types are read for the table known at this moment. SetReference does not read them
        // again when it moves to another table.
        query.ParamByName(QStringLiteral("ATABLE_NAME")).SetValue(m_tableName);
        query.Open();
        m_notationTypes->Reset(ReadRows(query, *m_notationTypes));
        query.Close();
        m_transaction->Commit();
        // Set after the commit, so a first activation that fails leaves the component inactive and
        // the models' OnCanChange answers false.
        m_active = true;
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        ShowError(error, QString());
    }
}

// Reads the list for the current m_idReference and table name and commits. Errors are not caught
// here: NotationsRead and ResolveReference both catch them, roll back and show them, and a new
// caller has to do the same. The transaction must have been checked with CanUse beforehand, since
// it is used without a null test.
void TacNotations::ReadNotations()
{
    if (!HasReference())
        return;
    m_notations->Clear();
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
    TacQuery query(this);
    query.setObjectName(QStringLiteral("qNotations"));
    query.SetDatabase(m_transaction->DefaultDatabase());
    query.SetTransaction(m_transaction);
    query.SetSQL(QStringLiteral("SELECT * FROM %1(:%2, :%3)")
                     .arg(QStringLiteral("P_SYS$NOTATIONS_READ"), QStringLiteral("AID_RECORD_REF"),
                          QStringLiteral("ATABLE_NAME")));
    query.ParamByName(QStringLiteral("AID_RECORD_REF")).SetValue(m_idReference);
    query.ParamByName(QStringLiteral("ATABLE_NAME")).SetValue(m_tableName);
    query.Open();
    // ReadRows copies the values into rows of their own, so the query can be closed and the
    // transaction ended afterwards.
    m_notations->Reset(ReadRows(query, *m_notations));
    query.Close();
    if (m_transaction->InTransaction())
        m_transaction->Commit();
}

// Reads the notations again for the record already set, without resolving its address anew.
void TacNotations::NotationsRead()
{
    if (!CanUse())
        return;
    TacSQLWaitCursor cursor;
    try {
        ReadNotations();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        ShowError(error, QString());
    }
}

void TacNotations::Prepare(TacStoredProc& proc, const QString& name) const
{
    proc.setObjectName(QStringLiteral("spReference"));
    proc.SetDatabase(m_transaction->DefaultDatabase());
    proc.SetTransaction(m_transaction);
    proc.SetStoredProcName(name);
}

// The common frame of both SetReference methods. The callback fills in the part of the address the
// caller did not give, and the notations are read after it because ReadNotations binds both the
// reference identity and the table name. An error in either step rolls back and is shown as one
// message.
void TacNotations::ResolveReference(const std::function<void()>& resolve)
{
    TacSQLWaitCursor cursor;
    try {
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        resolve();
        ReadNotations();
        // ReadNotations has already committed when it read the list. The transaction is still open
        // here when it returned early for want of a reference.
        if (m_transaction->InTransaction())
            m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        ShowError(error, Text(appframeStrings::ENotationsNotSet));
    }
}

void TacNotations::SetReference(const QString& tableName, int recordID)
{
    if (tableName == m_tableName && recordID == m_idRecord)
        return;
    // Checked before the new address is stored, so a call refused here can be repeated with the
    // same record and is not dropped by the comparison above.
    if (!CanUse())
        return;
    m_tableName = tableName;
    m_idRecord = recordID;
    ResolveReference([&] {
        TacStoredProc proc(this);
        Prepare(proc, QStringLiteral("P_SYS$REFERENCES_GET_ID_REF"));
        proc.ParamByName(QStringLiteral("AID_RECORD")).SetValue(recordID);
        proc.ParamByName(QStringLiteral("ATABLE_NAME")).SetValue(tableName);
        proc.ExecProc();
        // Has to be set inside the callback, because ReadNotations runs straight after it and
        // binds this value.
        m_idReference = ReferenceOf(proc.ParamByName(csIDReference).Value());
    });
}

void TacNotations::SetReference(int referenceID)
{
    if (referenceID == m_idReference)
        return;
    if (!CanUse())
        return;
    m_idReference = referenceID;
    ResolveReference([&] {
        TacStoredProc proc(this);
        Prepare(proc, QStringLiteral("P_SYS$REFERENCES_GET_ID_TABNAME"));
        proc.ParamByName(QStringLiteral("AID_REFERENCE")).SetValue(referenceID);
        proc.ExecProc();
        const Variant record = proc.ParamByName(QStringLiteral("ID_RECORD")).Value();
        // A missing record ID becomes 0, unlike a missing reference identity, which is -1.
        m_idRecord = record.IsEmptyOrNull() ? 0 : record.AsInt();
        m_tableName = proc.ParamByName(QStringLiteral("TABLE_NAME")).Value().AsString();
    });
}

int TacNotations::Count() const
{
    return m_notations->Count();
}

int TacNotations::TypeCount() const
{
    return m_notationTypes->Count();
}

// Saves a row that was posted in the model. The row's ID goes out as it stands, empty for a new
// notation, and the procedure's outputs are written back into the same row, so a later update or
// delete addresses the stored record.
void TacNotations::NotationsAfterPost(int row)
{
    CheckActive();
    if (!HasReference() || !CanUse())
        return;
    try {
        TacModelProc proc(this, m_transaction, QStringLiteral("P_SYS$NOTATIONS_UPDATE"));
        proc.Param(QStringLiteral("AID"), m_notations->Value(row, csID))
            .Param(QStringLiteral("AID_RECORD_REF"), m_idReference)
            .Param(QStringLiteral("AID_NOTATION_TYPE"),
                   NotationType(m_notations->Value(row, csIDNotationType)))
            .Param(QStringLiteral("AVALUE"), m_notations->Value(row, csValue));
        proc.Execute();
        // A new notation, or one another user deleted meanwhile, has a new identity now.
        m_notations->SetValues(row, {{csID, proc.Output(csID)},
                                     {csIDReference, proc.Output(csIDReference)},
                                     {csIDRecordRef, proc.Output(csIDRecordRef)},
                                     {csCreateDateTime, proc.Output(csCreateDateTime)}});
        // Comes after the row took over its outputs, so an error while doing that skips the
        // commit.
        proc.Commit();
    } catch (const std::exception& error) {
        ShowError(error, Text(appframeStrings::ESettingSavingFailed));
    }
}

// Deletes the stored notation before the model's row goes. It answers true when the row had no ID
// or the procedure succeeded, and false when a check or the procedure failed.
bool TacNotations::NotationsBeforeDelete(int row)
{
    CheckActive();
    const Variant id = m_notations->Value(row, csID);
    if (id.IsEmptyOrNull())
        return true; // never stored
    if (!HasReference() || !CanUse())
        return false;
    try {
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$NOTATIONS_DELETE"),
                         {{QStringLiteral("AID"), id}});
    } catch (const std::exception& error) {
        ShowError(error, Text(appframeStrings::ENotationsDeletingFailed));
        return false;
    }
    return true;
}

// Saves a posted type. Neither the reference nor the table name is sent, so unlike a notation it
// needs no record to be set.
void TacNotations::NotationTypesAfterPost(int row)
{
    CheckActive();
    if (!CanUse())
        return;
    try {
        TacModelProc proc(this, m_transaction, QStringLiteral("P_SYS$NOTATION_TYPE_UPDATE"));
        proc.Param(QStringLiteral("AID"), m_notationTypes->Value(row, csID))
            .Param(QStringLiteral("ATYPE"), m_notationTypes->Value(row, csType));
        proc.Execute();
        m_notationTypes->SetValues(row,
                                   {{csID, proc.Output(csID)}, {csIDReference, proc.Output(csIDReference)}});
        proc.Commit();
    } catch (const std::exception& error) {
        ShowError(error, Text(appframeStrings::ESettingSavingFailed));
    }
}

// Follows the same rule as NotationsBeforeDelete, but asks for no reference because the type is
// addressed by its own ID alone.
bool TacNotations::NotationTypesBeforeDelete(int row)
{
    CheckActive();
    const Variant id = m_notationTypes->Value(row, csID);
    if (id.IsEmptyOrNull())
        return true; // never stored
    if (!CanUse())
        return false;
    try {
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$NOTATION_TYPE_DELETE"),
                         {{QStringLiteral("AID"), id}});
    } catch (const std::exception& error) {
        ShowError(error, Text(appframeStrings::ENotationsDeletingFailed));
        return false;
    }
    return true;
}

void TacNotations::AddNotation(const QString& value, int notationTypeID)
{
    CheckActive();
    if (!HasReference())
        return;
    // The type goes into the row as given, and NotationsAfterPost turns it into the saved value: a
    // notationTypeID of 0 stays 0 in this row but is sent as Null.
    m_notations->Append(
        {{csIDRecordRef, m_idReference}, {csIDNotationType, notationTypeID}, {csValue, value}});
}

void TacNotations::UpdateNotation(int index, const QString& value, int notationTypeID)
{
    // The index is tested before CheckActive. Right after SetActive(false) the list is empty, so
    // any index is refused with a shown message and nothing is thrown.
    if (!CheckIndex(index, Count(), appframeStrings::ENotationsIndexOutOfRange))
        return;
    CheckActive();
    if (!HasReference())
        return;
    m_notations->Post(index, {{csValue, value}, {csIDNotationType, notationTypeID}});
}

void TacNotations::DeleteNotation(int index)
{
    if (!CheckIndex(index, Count(), appframeStrings::ENotationsIndexOutOfRange))
        return;
    CheckActive();
    if (!HasReference())
        return;
    // The database delete happens in NotationsBeforeDelete, which checks the transaction itself,
    // so CanUse is not asked here.
    m_notations->Delete(index);
}

void TacNotations::DeleteAllNotations()
{
    CheckActive();
    if (!HasReference() || !CanUse())
        return;
    // One procedure call removes the record's notations by the reference identity, without passing
    // the rows through NotationsBeforeDelete. The list is emptied after it succeeds, so a failed
    // call leaves the rows visible.
    try {
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$NOTATIONS_DELETE_BY_MREF"),
                         {{QStringLiteral("AID_RECORD_REF"), m_idReference}});
    } catch (const std::exception& error) {
        ShowError(error, Text(appframeStrings::ENotationsDeletingFailed));
        return;
    }
    m_notations->Clear();
}

void TacNotations::AddNotationType(const QString& typeName, int /*dataType*/)
{
    CheckActive();
    // A type can be added only while a record is set, although the new row carries no reference to
    // it.
    if (!HasReference())
        return;
    m_notationTypes->Append({{csType, typeName}});
}

void TacNotations::UpdateNotationType(int index, const QString& typeName, int /*dataType*/)
{
    if (!CheckIndex(index, TypeCount(), appframeStrings::ENotationTypesIndexOutOfRange))
        return;
    CheckActive();
    // The changed text is saved by NotationTypesAfterPost under the ID the row already has.
    m_notationTypes->Post(index, {{csType, typeName}});
}

void TacNotations::DeleteNotationType(int index)
{
    if (!CheckIndex(index, TypeCount(), appframeStrings::ENotationsIndexOutOfRange))
        return;
    CheckActive();
    if (!HasReference())
        return;
    m_notationTypes->Delete(index);
}

// Empties the list and keeps m_idReference, so NotationsRead can fill it again for the same
// record.
void TacNotations::ClearNotations()
{
    m_notations->Clear();
}

// NotationsRead does not bring the types back; SetActive(true) reads them again.
void TacNotations::ClearNotationTypes()
{
    m_notationTypes->Clear();
}

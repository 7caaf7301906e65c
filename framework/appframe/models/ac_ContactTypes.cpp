/*
 * Keeps the contact types in memory in step with the database through stored procedures. Loading
 * reads the rows into a separate vector first and swaps it in only after the commit, while
 * inserts, updates and deletes run their procedure before they touch memory. The list and the
 * contacts share each type by shared_ptr, so a type can outlive the list. Its owner pointer is
 * therefore cleared whenever the list lets go of it, and Update relies on that pointer to reach
 * the transaction.
 */
#include "ac_ContactTypes.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"

#include <algorithm>

using appframeStrings::Text;

// --- TacContactType ---

TacContactType::TacContactType(TacContactTypes* owner, int id, QString typeName, QString personName)
    : m_owner(owner), m_id(id), m_typeName(std::move(typeName)), m_personName(std::move(personName))
{}

bool TacContactType::Update(const QString& typeName, const QString& personName)
{
    // A type the list has dropped has no owner, and so no transaction to write with.
    TacTransaction* transaction = m_owner ? m_owner->Transaction() : nullptr;
    const QString failure = Text(appframeStrings::EContactTypeUpdateError);
    if (!IsTransactionActive(m_owner, transaction, failure, false))
        return false;
    RaiseAs<EContactTypeException>(failure, [&] {
        ExecuteModelProc(m_owner, transaction, QStringLiteral("PCONTACT_TYPES_UPDATE"),
                         {{"AID", m_id}, {"ATYPE_NAME", typeName}, {"APERSON_NAME", personName}});
    });
    // Reached only when the procedure went through, so a refused update leaves the old texts in
    // memory.
    m_typeName = typeName;
    m_personName = personName;
    return true;
}

// --- TacContactTypes ---

TacContactTypes::TacContactTypes(QObject* owner) : QObject(owner) {}

// Types still held elsewhere outlive the list; Clear takes their owner pointer away so that it
// does not dangle.
TacContactTypes::~TacContactTypes()
{
    Clear();
}

void TacContactTypes::SetActive(bool active)
{
    // Asking an active list to activate again does not reload it; it has to be set inactive first.
    if (active == m_active)
        return;
    if (!active) {
        Clear();
        m_active = false;
        return;
    }
    const QString failure = Text(appframeStrings::EContactTypeActivateError);
    if (!IsTransactionActive(this, m_transaction, failure, false))
        return;
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    TacSQLWaitCursor cursor;
    // Filled apart from m_types, so a failure halfway through the rows leaves the previous list
    // and m_active as they were.
    std::vector<std::shared_ptr<TacContactType>> types;
    try {
        TacSelectProc reader(this);
        reader.setObjectName(QStringLiteral("spContactTypesRead"));
        reader.SetTransaction(m_transaction);
        reader.SetDatabase(m_transaction->DefaultDatabase());
        // A transaction that is already open is joined, and the commit below ends that one too.
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        reader.SetProcName(QStringLiteral("PCONTACT_TYPES_READ"));
        reader.ParamByName(QStringLiteral("AID")).SetValue(kis::Variant::Null());
        for (reader.Open(); !reader.Eof(); reader.Next())
            types.push_back(std::make_shared<TacContactType>(
                this, reader.FieldByName(QStringLiteral("ID")).AsInteger(),
                reader.FieldByName(QStringLiteral("TYPE_NAME")).AsString(),
                reader.FieldByName(QStringLiteral("PERSON_NAME")).AsString()));
        reader.Close();
        m_transaction->Commit();
    } catch (const std::exception& error) {
        // A failing rollback is swallowed here, so the error reported is the one that stopped the
        // reading.
        try {
            if (m_transaction->InTransaction())
                m_transaction->Rollback();
        } catch (...) {
        }
        throw EContactTypeException(FailureMessage(failure, error));
    }
    // Types may have been added while the list was inactive; they lose their owner here before the
    // loaded ones take their place.
    Clear();
    m_types = std::move(types);
    m_active = true;
}

TacContactType* TacContactTypes::GetContactType(int index) const
{
    // With three types, index 2 is the last one accepted; 3 and -1 both raise.
    if (index < 0 || index >= GetCount())
        throw EContactTypeException(Text(appframeStrings::EContactTypeUpdateError) + u'\r' +
                                    QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_types[index].get();
}

TacContactType* TacContactTypes::ContactTypeByID(int id) const
{
    // Yields the first match or null. The pointer does not share ownership, so it is good only
    // while the list or a contact holds the type.
    const auto found =
        std::find_if(m_types.begin(), m_types.end(), [id](const auto& type) { return type->ID() == id; });
    return found == m_types.end() ? nullptr : found->get();
}

bool TacContactTypes::NewContactType(const QString& typeName, const QString& personName)
{
    const QString failure = Text(appframeStrings::EContactTypeInsertError);
    if (!IsTransactionActive(this, m_transaction, failure, false))
        return false;
    // The procedure's result is the new ID, which is why the object can be built only after the
    // insert.
    const int id = RaiseAs<EContactTypeException>(failure, [&] {
        return ExecuteModelProc(this, m_transaction, QStringLiteral("PCONTACT_TYPES_INSERT"),
                                {{"ATYPE_NAME", typeName}, {"APERSON_NAME", personName}})
            .AsInt();
    });
    AddContactType(std::make_shared<TacContactType>(this, id, typeName, personName));
    return true;
}

bool TacContactTypes::DeleteContactType(int id)
{
    const QString failure = Text(appframeStrings::EContactTypeDeleteError);
    if (!IsTransactionActive(this, m_transaction, failure, false))
        return false;
    RaiseAs<EContactTypeException>(failure, [&] {
        ExecuteModelProc(this, m_transaction, QStringLiteral("PCONTACT_TYPES_DELETE"), {{"AID", id}});
    });
    // An ID that is not in the list has still been sent to the database, and the method returns
    // true for it.
    const auto found =
        std::find_if(m_types.begin(), m_types.end(), [id](const auto& type) { return type->ID() == id; });
    if (found != m_types.end())
        Remove(found);
    return true;
}

int TacContactTypes::AddContactType(std::shared_ptr<TacContactType> type)
{
    // The type must not be null. Duplicate IDs are not checked, and the returned index holds only
    // until an earlier type is removed.
    type->m_owner = this;
    m_types.push_back(std::move(type));
    return GetCount() - 1;
}

void TacContactTypes::Remove(std::vector<std::shared_ptr<TacContactType>>::iterator at)
{
    (*at)->m_owner = nullptr;
    // The owner is cleared before this call because erasing may destroy the type, and the iterator
    // is invalid afterwards.
    m_types.erase(at);
}

// Detaches the types before releasing them. It leaves m_active alone; SetActive sets the flag
// itself.
void TacContactTypes::Clear()
{
    for (const auto& type : m_types)
        type->m_owner = nullptr;
    m_types.clear();
}

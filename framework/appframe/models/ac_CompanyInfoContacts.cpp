/*
 * Keeps the phone, mail and fax of each contact of a company information in step with the
 * database. The three kinds of item differ only in a descriptor of procedure names, value
 * parameter and error texts, so shared helpers do the inserting, updating and deleting. A write
 * climbs from the item through contact, contact list and information to the model, which supplies
 * the transaction, and memory changes only after the procedure has succeeded. The Add methods skip
 * the database and take over objects already built.
 */
#include "ac_Companies.h"
#include "ac_CompanyInfos.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_ModelProc.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

// The procedures and texts of one kind of contact item.
struct TacContactItemKind
{
    // The stored procedures run by NewItem, UpdateItem and DeleteItem in turn.
    QString Insert;
    QString Update;
    QString Delete;
    // The parameter of the item's own value.
    QString ValueParam;
    // Whether insert and update also pass ANATIONAL_NUMBER; when false, a given national number is
    // dropped.
    bool HasNationalNumber;
    // Kept as plain pointers and turned into a QString by Text() at each use.
    const char* InsertError;
    const char* UpdateError;
    const char* DeleteError;
    // Thrown when the contact already holds an item of this kind.
    const char* ExistError;
    // Thrown when there is no item of this kind to delete.
    const char* NotFoundError;
};

using appframeStrings::Text;

namespace {

const TacContactItemKind PhoneKind{QStringLiteral("PPHONES_INSERT"),
                                   QStringLiteral("PPHONES_UPDATE"),
                                   QStringLiteral("PPHONES_DELETE"),
                                   QStringLiteral("APHONE_NUMBER"),
                                   true,
                                   appframeStrings::ECompanyInfoPhoneInsertError,
                                   appframeStrings::ECompanyInfoPhoneUpdateError,
                                   appframeStrings::ECompanyInfoPhoneDeleteError,
                                   appframeStrings::ECompanyInfoPhoneExistError,
                                   appframeStrings::ECompanyInfoPhoneNotFoundError};

// Mail is the one kind without a national number, which NewItem also respects when it picks the
// constructor.
const TacContactItemKind MailKind{QStringLiteral("PMAILS_INSERT"),
                                  QStringLiteral("PMAILS_UPDATE"),
                                  QStringLiteral("PMAILS_DELETE"),
                                  QStringLiteral("AMAIL_ADDRESS"),
                                  false,
                                  appframeStrings::ECompanyInfoMailInsertError,
                                  appframeStrings::ECompanyInfoMailUpdateError,
                                  appframeStrings::ECompanyInfoMailDeleteError,
                                  appframeStrings::ECompanyInfoMailExistError,
                                  appframeStrings::ECompanyInfoMailNotFoundError};

const TacContactItemKind FaxKind{QStringLiteral("PFAXES_INSERT"),
                                 QStringLiteral("PFAXES_UPDATE"),
                                 QStringLiteral("PFAXES_DELETE"),
                                 QStringLiteral("AFAX_NUMBER"),
                                 true,
                                 appframeStrings::ECompanyInfoFaxInsertError,
                                 appframeStrings::ECompanyInfoFaxUpdateError,
                                 appframeStrings::ECompanyInfoFaxDeleteError,
                                 appframeStrings::ECompanyInfoFaxExistError,
                                 appframeStrings::ECompanyInfoFaxNotFoundError};

// The parameters insert and update have in common; each caller puts its ids in front. For a phone
// the result is APHONE_NUMBER and ANATIONAL_NUMBER, for a mail just AMAIL_ADDRESS.
TacProcParams ItemValues(const TacContactItemKind& kind, const QString& value, const QString& nationalNumber)
{
    TacProcParams params{{kind.ValueParam, value}};
    if (kind.HasNationalNumber)
        params.emplace_back(QStringLiteral("ANATIONAL_NUMBER"), nationalNumber);
    return params;
}

// Stores the new value of an item; False when the transaction is not usable.
bool UpdateItem(const TacCompanyInfoContact* contact, const TacContactItemKind& kind, int id,
                const QString& value, const QString& nationalNumber = {})
{
    // An item without a contact, or a contact outside a model, gives a null model here, and
    // CanWrite has to judge it before anything uses it.
    TacCompanyInfos* model = contact ? contact->Model() : nullptr;
    if (!CanWrite(model, Text(kind.UpdateError)))
        return false;
    TacProcParams params = ItemValues(kind, value, nationalNumber);
    params.emplace(params.begin(), QStringLiteral("AID"), id);
    // A failed procedure leaves as ECompanyInfoException, so the calling Update never reaches its
    // assignments.
    RaiseAs<ECompanyInfoException>(
        Text(kind.UpdateError), [&] { ExecuteModelProc(model, TransactionOf(model), kind.Update, params); });
    return true;
}

// The space is put in even when one part is empty: "420" and "123456" give "420 123456", but an
// empty national number gives " 123456".
QString Joined(const QString& nationalNumber, const QString& number)
{
    return nationalNumber + u' ' + number;
}

} // namespace

// --- items ---

TacCompanyInfoPhone::TacCompanyInfoPhone(TacCompanyInfoContact* owner, int id, QString phoneNumber,
                                         QString nationalNumber)
    : m_owner(owner), m_id(id), m_phoneNumber(std::move(phoneNumber)),
      m_nationalNumber(std::move(nationalNumber))
{}

bool TacCompanyInfoPhone::Update(const QString& phoneNumber, const QString& nationalNumber)
{
    // The members are assigned only after the database has taken the values, so a refusal or an
    // exception leaves the old ones in place.
    if (!UpdateItem(m_owner, PhoneKind, m_id, phoneNumber, nationalNumber))
        return false;
    m_phoneNumber = phoneNumber;
    m_nationalNumber = nationalNumber;
    return true;
}

TacCompanyInfoMail::TacCompanyInfoMail(TacCompanyInfoContact* owner, int id, QString mailAddress)
    : m_owner(owner), m_id(id), m_mailAddress(std::move(mailAddress))
{}

bool TacCompanyInfoMail::Update(const QString& mailAddress)
{
    // No national number is passed; the default is ignored for mail.
    if (!UpdateItem(m_owner, MailKind, m_id, mailAddress))
        return false;
    m_mailAddress = mailAddress;
    return true;
}

TacCompanyInfoFax::TacCompanyInfoFax(TacCompanyInfoContact* owner, int id, QString faxNumber,
                                     QString nationalNumber)
    : m_owner(owner), m_id(id), m_faxNumber(std::move(faxNumber)), m_nationalNumber(std::move(nationalNumber))
{}

bool TacCompanyInfoFax::Update(const QString& faxNumber, const QString& nationalNumber)
{
    // Same order as for a phone: database first, then the members.
    if (!UpdateItem(m_owner, FaxKind, m_id, faxNumber, nationalNumber))
        return false;
    m_faxNumber = faxNumber;
    m_nationalNumber = nationalNumber;
    return true;
}

// --- TacCompanyInfoContact ---

TacCompanyInfoContact::TacCompanyInfoContact(TacCompanyInfoContacts* owner,
                                             std::shared_ptr<TacContactType> contactType)
    : m_owner(owner), m_contactType(std::move(contactType))
{}

TacCompanyInfoContact::~TacCompanyInfoContact() = default;

TacCompanyInfo* TacCompanyInfoContact::Info() const
{
    return m_owner ? m_owner->Info() : nullptr;
}

// Null as soon as any link of the chain contact, list, information, model is missing.
TacCompanyInfos* TacCompanyInfoContact::Model() const
{
    const TacCompanyInfo* info = Info();
    return info ? info->Owner() : nullptr;
}

int TacCompanyInfoContact::GetTypeID() const
{
    // -1 stands for a contact without a type, which loading creates when the type id of a row is
    // not known.
    return m_contactType ? m_contactType->ID() : -1;
}

QString TacCompanyInfoContact::GetTypeName() const
{
    return m_contactType ? m_contactType->TypeName() : QString();
}

QString TacCompanyInfoContact::GetPersonName() const
{
    return m_contactType ? m_contactType->PersonName() : QString();
}

QString TacCompanyInfoContact::GetPhoneNumber() const
{
    // Without a phone the result is a null string, not the lone space Joined would make.
    return m_phone ? Joined(m_phone->NationalNumber(), m_phone->PhoneNumber()) : QString();
}

QString TacCompanyInfoContact::GetFaxNumber() const
{
    return m_fax ? Joined(m_fax->NationalNumber(), m_fax->FaxNumber()) : QString();
}

QString TacCompanyInfoContact::GetMailAddress() const
{
    return m_mail ? m_mail->MailAddress() : QString();
}

// Inserts an item and puts it in its slot. The item type is deduced from the slot, so slot and
// kind must belong together: nothing checks that a phone slot comes with PhoneKind. The returned
// pointer stays owned by the slot and is valid until the item is deleted or replaced.
template <class Item>
Item* TacCompanyInfoContact::NewItem(std::unique_ptr<Item>& slot, const TacContactItemKind& kind,
                                     const QString& value, const QString& nationalNumber)
{
    // A contact holds at most one item of each kind. This is tested before the right to write, and
    // throws ECompanyException, not the ECompanyInfoException of a failed procedure.
    if (slot)
        throw ECompanyException(Text(kind.ExistError));
    TacCompanyInfos* model = Model();
    if (!CanWrite(model, Text(kind.InsertError)))
        return nullptr;
    TacProcParams params = ItemValues(kind, value, nationalNumber);
    // Info() is not null whenever Model() is not, as the model is reached through it. A contact
    // without a type sends -1 as its type id.
    params.insert(params.begin(), {{QStringLiteral("AID_COMPANY_INFO"), Info()->ID()},
                                   {QStringLiteral("AID_CONTACT_TYPE"), GetTypeID()}});
    // The insert procedure returns the id of the new row, which later updates and deletes need.
    const int id = RaiseAs<ECompanyInfoException>(Text(kind.InsertError), [&] {
        return ExecuteModelProc(model, TransactionOf(model), kind.Insert, params).AsInt();
    });
    // The mail constructor takes no national number, so the choice has to be made at compile time;
    // an ordinary `if` would not compile.
    if constexpr (std::is_same_v<Item, TacCompanyInfoMail>)
        slot = std::make_unique<Item>(this, id, value);
    else
        slot = std::make_unique<Item>(this, id, value, nationalNumber);
    return slot.get();
}

// Deletes the row first and the object second, so a failed procedure leaves the item in its slot.
template <class Item>
bool TacCompanyInfoContact::DeleteItem(std::unique_ptr<Item>& slot, const TacContactItemKind& kind)
{
    TacCompanyInfos* model = Model();
    // Here the right to write is tested before the slot, the reverse of NewItem: on an unusable
    // transaction a missing item is not reported.
    if (!CanWrite(model, Text(kind.DeleteError)))
        return false;
    // Must come before the call below, which reads the id through the slot.
    if (!slot)
        throw ECompanyException(Text(kind.NotFoundError));
    RaiseAs<ECompanyInfoException>(Text(kind.DeleteError), [&] {
        ExecuteModelProc(model, TransactionOf(model), kind.Delete, {{QStringLiteral("AID"), slot->ID()}});
    });
    // Pointers handed out earlier for this item dangle from here on.
    slot.reset();
    return true;
}

TacCompanyInfoPhone* TacCompanyInfoContact::NewPhone(const QString& phoneNumber,
                                                     const QString& nationalNumber)
{
    return NewItem(m_phone, PhoneKind, phoneNumber, nationalNumber);
}

TacCompanyInfoMail* TacCompanyInfoContact::NewMail(const QString& mailAddress)
{
    // The empty national number only fills the common signature; MailKind keeps it out of the
    // parameters.
    return NewItem(m_mail, MailKind, mailAddress, {});
}

TacCompanyInfoFax* TacCompanyInfoContact::NewFax(const QString& faxNumber, const QString& nationalNumber)
{
    return NewItem(m_fax, FaxKind, faxNumber, nationalNumber);
}

bool TacCompanyInfoContact::DeletePhone()
{
    return DeleteItem(m_phone, PhoneKind);
}

bool TacCompanyInfoContact::DeleteMail()
{
    return DeleteItem(m_mail, MailKind);
}

bool TacCompanyInfoContact::DeleteFax()
{
    return DeleteItem(m_fax, FaxKind);
}

// Puts a loaded item in its slot without writing to the database. An item already there is
// destroyed, with no ExistError, and the owner is not set here: the item must have been
// constructed with this contact.
void TacCompanyInfoContact::AddPhone(std::unique_ptr<TacCompanyInfoPhone> phone)
{
    m_phone = std::move(phone);
}

void TacCompanyInfoContact::AddMail(std::unique_ptr<TacCompanyInfoMail> mail)
{
    m_mail = std::move(mail);
}

void TacCompanyInfoContact::AddFax(std::unique_ptr<TacCompanyInfoFax> fax)
{
    m_fax = std::move(fax);
}

// --- TacCompanyInfoContacts ---

TacCompanyInfoContacts::~TacCompanyInfoContacts() = default;

TacCompanyInfoContact* TacCompanyInfoContacts::GetContact(int index) const
{
    // A bad index throws, whereas the searches below answer with null.
    if (index < 0 || index >= GetContactsCount())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return m_contacts[index].get();
}

// The first match wins if several contacts share a type. Searching for -1 finds the first contact
// without a type.
TacCompanyInfoContact* TacCompanyInfoContacts::ContactByTypeID(int typeID) const
{
    const auto found = std::find_if(m_contacts.begin(), m_contacts.end(),
                                    [typeID](const auto& contact) { return contact->GetTypeID() == typeID; });
    return found == m_contacts.end() ? nullptr : found->get();
}

// Makes the contact in memory only. The database hears of it when NewPhone, NewMail or NewFax
// sends the information's id along with the contact type's.
TacCompanyInfoContact* TacCompanyInfoContacts::NewContact(TacContactType* contactType)
{
    if (!contactType)
        throw ECompanyInfoException(Text(appframeStrings::ECompanyInfoInsertError));
    // shared_from_this needs a type already held by a shared_ptr; the contact then shares its
    // ownership.
    AddContact(std::make_unique<TacCompanyInfoContact>(this, contactType->shared_from_this()));
    return m_contacts.back().get();
}

// Takes ownership, points the contact at this list and returns its index. The contact must not be
// null.
int TacCompanyInfoContacts::AddContact(std::unique_ptr<TacCompanyInfoContact> contact)
{
    contact->m_owner = this;
    m_contacts.push_back(std::move(contact));
    return GetContactsCount() - 1;
}

// Empties the list in memory, leaving the database alone; pointers to its contacts and their items
// become invalid.
void TacCompanyInfoContacts::Clear()
{
    m_contacts.clear();
}

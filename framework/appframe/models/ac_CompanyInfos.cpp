/*
 * Loads the company informations of one database, with their contacts and logos, and writes
 * changes to them back. Activation opens three readers in one transaction and, for each
 * information, picks its rows out of the contact and logo readers; the model counts as active only
 * once that transaction is committed. Changes made later run a stored procedure first and touch
 * the objects in memory after it. The transaction has to be set before activation, and contact
 * types are activated before the contacts that refer to them.
 */
#include "ac_CompanyInfos.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"

#include <algorithm>
#include <stdexcept>

using kis::Variant;

using appframeStrings::Text;

namespace {

// The database keeps the day only.
QDateTime DayOf(const QDateTime& moment)
{
    // 5 March 17:45 becomes 5 March 0:00; an invalid moment stays invalid.
    return moment.isValid() ? QDateTime(moment.date(), QTime(0, 0)) : QDateTime();
}

// The parameters insert and update have in common; the callers put AID_DATABASE or AID in front.
TacProcParams InfoParams(const TacCompanyInfoRec& values)
{
    // An invalid date goes to the database as NULL.
    const QDate validFrom = values.ValidFrom.date();
    return {{QStringLiteral("ABUSINESS_NAME"), values.BusinessName},
            {QStringLiteral("ABUSINESS_NAME_2"), values.BusinessName2},
            {QStringLiteral("AADDRESS"), values.Address},
            {QStringLiteral("APOSTCODE"), values.PostCode},
            {QStringLiteral("ACITY"), values.City},
            {QStringLiteral("AICO"), values.ICO},
            {QStringLiteral("ADIC"), values.DIC},
            {QStringLiteral("AWWW"), values.WWW},
            {QStringLiteral("ACOMMENT"), values.Comment},
            {QStringLiteral("APRINT_TEXT"), values.PrintText},
            {QStringLiteral("AVALID_FROM"), validFrom.isValid() ? Variant(validFrom) : Variant::Null()}};
}

// Cuts the date as the database does, so that the values in memory match those a reload would
// bring.
TacCompanyInfoRec StoredValues(TacCompanyInfoRec values)
{
    values.ValidFrom = DayOf(values.ValidFrom);
    return values;
}

QString Column(const TacSelectProc& reader, const char* name)
{
    return reader.FieldByName(QString::fromLatin1(name)).AsString();
}

bool IsNull(const TacSelectProc& reader, const char* name)
{
    return reader.FieldByName(QString::fromLatin1(name)).IsNull();
}

int IntColumn(const TacSelectProc& reader, const char* name)
{
    return reader.FieldByName(QString::fromLatin1(name)).AsInteger();
}

// Rows are fetched as they are read, so that a row the database cannot give fails where it
// stands and the rows before it are kept.
void OpenReader(TacSelectProc& reader, const char* name, TacTransaction* transaction, const QString& procName,
                int databaseID)
{
    reader.setObjectName(QString::fromLatin1(name));
    reader.SetBufferChunks(1);
    reader.SetTransaction(transaction);
    // Taken from the transaction itself, so that the two belong together.
    reader.SetDatabase(transaction->DefaultDatabase());
    reader.SetProcName(procName);
    // Null because no single information is asked for; AID_DATABASE chooses the rows. Both
    // parameters must be set before Open.
    reader.ParamByName(QStringLiteral("AID")).SetValue(Variant::Null());
    reader.ParamByName(QStringLiteral("AID_DATABASE")).SetValue(databaseID);
    reader.Open();
}

TacCompanyInfoRec InfoValues(const TacSelectProc& reader)
{
    TacCompanyInfoRec values;
    values.Address = Column(reader, "ADDRESS");
    values.BusinessName = Column(reader, "BUSINESS_NAME");
    values.BusinessName2 = Column(reader, "BUSINESS_NAME_2");
    values.City = Column(reader, "CITY");
    values.Comment = Column(reader, "COMMENT");
    values.DIC = Column(reader, "DIC");
    values.ICO = Column(reader, "ICO");
    values.PostCode = Column(reader, "POSTCODE");
    values.PrintText = Column(reader, "PRINT_TEXT");
    values.ValidFrom = reader.FieldByName(QStringLiteral("VALID_FROM")).AsDateTime();
    values.WWW = Column(reader, "WWW");
    return values;
}

// Whether the reader stands on a row of the information; false at the end.
bool OnRowOf(TacSelectProc& reader, const TacCompanyInfo& info)
{
    // Tests the current row before moving on, so the caller must call Next after using one. Rows
    // of one information need not be adjacent: with ids 1, 2, 1 and information 1 it stops at the
    // first and third rows, then reports the end.
    for (; !reader.Eof(); reader.Next())
        if (IntColumn(reader, "ID_COMPANY_INFO") == info.ID())
            return true;
    return false;
}

// A contact that cannot be read is shown; the information keeps the contacts read before it.
void ReadContacts(TacSelectProc& reader, TacCompanyInfo& info, TacContactTypes& types, QObject* sender)
{
    try {
        TacCompanyInfoContacts& contacts = info.Contacts();
        // Starts again from the first row for every information, so the contact rows need not come
        // in the order of the informations. The price is a pass over all contact rows for each of
        // them.
        for (reader.First(); OnRowOf(reader, info); reader.Next()) {
            // An unknown type id does not drop the row: the contact is kept without a type and
            // reports -1.
            TacContactType* type = types.ContactTypeByID(IntColumn(reader, "CONTACT_ID_CONTACT_TYPE"));
            auto contact =
                std::make_unique<TacCompanyInfoContact>(&contacts, type ? type->shared_from_this() : nullptr);
            // A null id means the contact has no item of that kind; the same test guards the mail
            // and the fax.
            if (!IsNull(reader, "PHONE_ID"))
                contact->AddPhone(std::make_unique<TacCompanyInfoPhone>(
                    contact.get(), IntColumn(reader, "PHONE_ID"), Column(reader, "PHONE_NUMBER"),
                    Column(reader, "PHONE_NATIONAL_NUMBER")));
            if (!IsNull(reader, "MAIL_ID"))
                contact->AddMail(std::make_unique<TacCompanyInfoMail>(
                    contact.get(), IntColumn(reader, "MAIL_ID"), Column(reader, "MAIL_ADDRESS")));
            if (!IsNull(reader, "FAX_ID"))
                contact->AddFax(std::make_unique<TacCompanyInfoFax>(
                    contact.get(), IntColumn(reader, "FAX_ID"), Column(reader, "FAX_NUMBER"),
                    Column(reader, "FAX_NATIONAL_NUMBER")));
            // Added only when complete, so an error in the middle of a row leaves no half-read
            // contact in the list.
            contacts.AddContact(std::move(contact));
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), sender);
    }
}

// A logo that cannot be read ends the loading (ECompanyInfoException).
void ReadLogos(TacSelectProc& reader, TacCompanyInfo& info)
{
    // Unlike a failed contact, the exception leaves Load and ends the activation, so the
    // informations that follow are not read.
    RaiseAs<ECompanyInfoException>(Text(appframeStrings::ECompanyInfoLogoAddError), [&] {
        TacCompanyInfoLogos& logos = info.Logos();
        // Rewound for every information, as with the contacts.
        for (reader.First(); OnRowOf(reader, info); reader.Next()) {
            // A logo without a picture is not loaded.
            if (IsNull(reader, "VALUE"))
                continue;
            logos.AddLogo(std::make_unique<TacCompanyInfoLogo>(
                &logos, IntColumn(reader, "ID"), Column(reader, "NAME"),
                reader.FieldByName(QStringLiteral("VALUE")).Value().AsBytes()));
        }
    });
}

} // namespace

// --- TacCompanyInfo ---

TacCompanyInfo::TacCompanyInfo(TacCompanyInfos* owner, int id, const TacCompanyInfoRec& values)
    : m_owner(owner), m_id(id), m_values(StoredValues(values)),
      m_contacts(std::make_unique<TacCompanyInfoContacts>(this)),
      m_logos(std::make_unique<TacCompanyInfoLogos>(this))
{}

TacCompanyInfo::~TacCompanyInfo() = default;

bool TacCompanyInfo::Update(const TacCompanyInfoRec& values)
{
    const QString failure = Text(appframeStrings::ECompanyInfoUpdateError);
    // Also guards m_owner, which is dereferenced below to get the transaction.
    if (!CanWrite(m_owner, failure))
        return false;
    TacProcParams params = InfoParams(values);
    params.emplace(params.begin(), QStringLiteral("AID"), m_id);
    RaiseAs<ECompanyInfoException>(failure, [&] {
        ExecuteModelProc(m_owner, m_owner->Transaction(), QStringLiteral("PCOMPANY_INFO_UPDATE"), params);
    });
    // Not reached when the procedure fails, so the old values stay. The date is cut to the day, as
    // on construction.
    m_values = StoredValues(values);
    return true;
}

// --- TacCompanyInfos ---

TacCompanyInfos::TacCompanyInfos(QObject* owner, int databaseID)
    : QObject(owner), m_contactTypes(new TacContactTypes(this)), m_databaseID(databaseID)
{
    m_contactTypes->setObjectName(QStringLiteral("ContactTypes"));
}

TacCompanyInfos::~TacCompanyInfos()
{
    // The informations go while the model's other members still exist.
    Clear();
}

void TacCompanyInfos::SetTransaction(TacTransaction* transaction)
{
    m_transaction = transaction;
    // The contact types are read through the same transaction, so both must change together.
    m_contactTypes->SetTransaction(transaction);
}

void TacCompanyInfos::SetDatabaseID(int id)
{
    if (id == m_databaseID)
        return;
    // Remembered before SetActive(false) clears it. An inactive model only takes the new id; an
    // active one is emptied and loaded again, and ends up inactive if that loading fails.
    const bool wasActive = m_active;
    SetActive(false);
    m_databaseID = id;
    SetActive(wasActive);
}

// Loads or empties the model. A failed loading is not thrown to the caller, who has to look at the
// active state to learn of it.
void TacCompanyInfos::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (!active) {
        // Switching off works in memory only and needs no transaction.
        Clear();
        m_active = false;
        return;
    }
    const QString failure = Text(appframeStrings::ECompanyInfoActivateError);
    // Asked although nothing is written: the steps below use m_transaction without a test of their
    // own.
    if (!CanWrite(this, failure))
        return;
    // First, because ReadContacts looks the types up, and outside the try block, so an exception
    // from it does reach the caller.
    m_contactTypes->SetActive(true);
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    TacSQLWaitCursor cursor;
    // What an earlier failed activation left goes first.
    Clear();
    try {
        // A transaction already running is used as it is, but is still committed or rolled back
        // below, along with any work the caller had begun in it.
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        Load();
        m_transaction->Commit();
        // Set after the commit: a failure in loading or committing leaves the model inactive, and
        // a later activation tries again.
        m_active = true;
    } catch (const std::exception& error) {
        // An error of the rollback is swallowed so that the first one, the cause, is the one
        // logged.
        try {
            if (m_transaction->InTransaction())
                m_transaction->Rollback();
        } catch (...) {
        }
        // Not shown: the informations only serve printing; those read so far stay. A framework
        // exception was logged when created, anything else is logged here.
        if (!dynamic_cast<const EacException*>(&error))
            ECompanyInfoException(FailureMessage(failure, error));
    }
}

// Reads everything into m_infos. The readers are locals, so they are gone before SetActive commits
// the transaction they use.
void TacCompanyInfos::Load()
{
    TacSelectProc infoReader(this);
    TacSelectProc contactReader(this);
    TacSelectProc logoReader(this);
    OpenReader(infoReader, "spCompanyInfoRead", m_transaction, QStringLiteral("PCOMPANY_INFO_READ"),
               m_databaseID);
    OpenReader(contactReader, "spCompanyInfoContactsRead", m_transaction,
               QStringLiteral("PCOMPANY_INFO_CONTACTS_READ"), m_databaseID);
    OpenReader(logoReader, "spCompanyInfoLogosRead", m_transaction,
               QStringLiteral("PCOMPANY_INFO_LOGOS_READ"), m_databaseID);
    for (; !infoReader.Eof(); infoReader.Next()) {
        // Added before its contacts and logos are read, so an information whose logos fail stays
        // in the list with what it has got so far.
        AddInfo(std::make_unique<TacCompanyInfo>(this, IntColumn(infoReader, "ID"), InfoValues(infoReader)));
        TacCompanyInfo& info = *m_infos.back();
        ReadContacts(contactReader, info, *m_contactTypes, this);
        ReadLogos(logoReader, info);
    }
}

TacCompanyInfo* TacCompanyInfos::GetInfo(int index) const
{
    // A bad index throws; the two searches below return null instead.
    if (index < 0 || index >= GetCount())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return m_infos[index].get();
}

TacCompanyInfo* TacCompanyInfos::CompanyInfoByID(int id) const
{
    const auto found =
        std::find_if(m_infos.begin(), m_infos.end(), [id](const auto& info) { return info->ID() == id; });
    return found == m_infos.end() ? nullptr : found->get();
}

// Finds the information in force at a moment: the one with the latest start not after it. With
// starts on 1 January 2020 and 1 January 2022, 30 June 2021 gives the first, and a day in 2019
// gives null. Of equal starts the one earlier in the list wins.
TacCompanyInfo* TacCompanyInfos::CompanyInfoByDate(const QDateTime& moment) const
{
    TacCompanyInfo* valid = nullptr;
    for (const auto& info : m_infos)
        if (info->ValidFrom() <= moment && (!valid || info->ValidFrom() > valid->ValidFrom()))
            valid = info.get();
    return valid;
}

TacCompanyInfo* TacCompanyInfos::NewInfo(const TacCompanyInfoRec& values)
{
    const QString failure = Text(appframeStrings::ECompanyInfoInsertError);
    if (!CanWrite(this, failure))
        return nullptr;
    TacProcParams params = InfoParams(values);
    // The new information belongs to the database the model is set to, not to one the caller
    // names.
    params.emplace(params.begin(), QStringLiteral("AID_DATABASE"), m_databaseID);
    const int id = RaiseAs<ECompanyInfoException>(failure, [&] {
        return ExecuteModelProc(this, m_transaction, QStringLiteral("PCOMPANY_INFO_INSERT"), params).AsInt();
    });
    // It starts without contacts and logos, and its date is cut to the day by the constructor.
    AddInfo(std::make_unique<TacCompanyInfo>(this, id, values));
    return m_infos.back().get();
}

bool TacCompanyInfos::DeleteInfo(int id)
{
    const QString failure = Text(appframeStrings::ECompanyInfoDeleteError);
    if (!CanWrite(this, failure))
        return false;
    // Runs for any id, whether loaded or not; true means the procedure succeeded, not that
    // something was removed from the list.
    RaiseAs<ECompanyInfoException>(failure, [&] {
        ExecuteModelProc(this, m_transaction, QStringLiteral("PCOMPANY_INFO_DELETE"),
                         {{QStringLiteral("AID"), id}});
    });
    const auto found =
        std::find_if(m_infos.begin(), m_infos.end(), [id](const auto& info) { return info->ID() == id; });
    if (found != m_infos.end())
        m_infos.erase(found);
    // Erasing the information has destroyed its contacts and logos too, so no pointer to them may
    // be used after this.
    return true;
}

// Takes ownership, makes this model the owner and returns the index. Callers fetch the new
// information from the back of the list, so it has to be appended.
int TacCompanyInfos::AddInfo(std::unique_ptr<TacCompanyInfo> info)
{
    info->m_owner = this;
    m_infos.push_back(std::move(info));
    return GetCount() - 1;
}

// Leaves m_active as it is; SetActive has to reset that itself.
void TacCompanyInfos::Clear()
{
    m_infos.clear();
}

#pragma once

#include "ac_ContactTypes.h"
#include "appframe/runtime/ac_Exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TacCompanyInfo;
class TacCompanyInfoContact;
class TacCompanyInfoContacts;
class TacCompanyInfoLogos;
class TacCompanyInfos;
class TacTransaction;
struct TacContactItemKind;

class ECompanyInfoException : public EacException
{
public:
    explicit ECompanyInfoException(const QString& message) : EacException(message) {}
};

// The letterhead values of one company information.
struct TacCompanyInfoRec
{
    QString Address;
    QString BusinessName;
    QString BusinessName2;
    QString City;
    QString Comment;
    QString DIC; // tax identification number
    QString ICO; // company registration number
    QString PostCode;
    QString PrintText;
    QDateTime ValidFrom; // stored as a date
    QString WWW;
};

class TacCompanyInfoPhone
{
public:
    TacCompanyInfoPhone(TacCompanyInfoContact* owner, int id, QString phoneNumber, QString nationalNumber);

    TacCompanyInfoContact* Owner() const { return m_owner; }
    int ID() const { return m_id; }
    // The national calling prefix.
    const QString& NationalNumber() const { return m_nationalNumber; }
    const QString& PhoneNumber() const { return m_phoneNumber; }
    // False when the transaction is not usable (shown); ECompanyInfoException when the database refuses.
    bool Update(const QString& phoneNumber, const QString& nationalNumber);

private:
    TacCompanyInfoContact* m_owner;
    int m_id;
    QString m_phoneNumber;
    QString m_nationalNumber;
};

class TacCompanyInfoMail
{
public:
    TacCompanyInfoMail(TacCompanyInfoContact* owner, int id, QString mailAddress);

    TacCompanyInfoContact* Owner() const { return m_owner; }
    int ID() const { return m_id; }
    const QString& MailAddress() const { return m_mailAddress; }
    bool Update(const QString& mailAddress);

private:
    TacCompanyInfoContact* m_owner;
    int m_id;
    QString m_mailAddress;
};

class TacCompanyInfoFax
{
public:
    TacCompanyInfoFax(TacCompanyInfoContact* owner, int id, QString faxNumber, QString nationalNumber);

    TacCompanyInfoContact* Owner() const { return m_owner; }
    int ID() const { return m_id; }
    const QString& FaxNumber() const { return m_faxNumber; }
    const QString& NationalNumber() const { return m_nationalNumber; }
    bool Update(const QString& faxNumber, const QString& nationalNumber);

private:
    TacCompanyInfoContact* m_owner;
    int m_id;
    QString m_faxNumber;
    QString m_nationalNumber;
};

// A contact of an information: a contact type with at most one phone, one mail and one fax.
class TacCompanyInfoContact
{
public:
    TacCompanyInfoContact(TacCompanyInfoContacts* owner, std::shared_ptr<TacContactType> contactType);
    ~TacCompanyInfoContact();
    TacCompanyInfoContact(const TacCompanyInfoContact&) = delete;
    TacCompanyInfoContact& operator=(const TacCompanyInfoContact&) = delete;

    TacCompanyInfoContacts* Owner() const { return m_owner; }
    // None when the type was not loaded.
    TacContactType* ContactType() const { return m_contactType.get(); }
    TacCompanyInfoFax* Fax() const { return m_fax.get(); }
    TacCompanyInfoMail* Mail() const { return m_mail.get(); }
    TacCompanyInfoPhone* Phone() const { return m_phone.get(); }

    // Of its type: -1 and empty texts without one.
    int GetTypeID() const;
    QString GetTypeName() const;
    QString GetPersonName() const;
    // The national number, one blank and the number; empty without a phone or fax.
    QString GetPhoneNumber() const;
    QString GetFaxNumber() const;
    QString GetMailAddress() const;

    // Each None when the transaction is not usable (shown); ECompanyException when the contact
    // has one already; ECompanyInfoException when the database refuses.
    TacCompanyInfoPhone* NewPhone(const QString& phoneNumber, const QString& nationalNumber);
    TacCompanyInfoMail* NewMail(const QString& mailAddress);
    TacCompanyInfoFax* NewFax(const QString& faxNumber, const QString& nationalNumber);
    // Each False when the transaction is not usable; ECompanyException when the contact has
    // none; ECompanyInfoException when the database refuses.
    bool DeletePhone();
    bool DeleteMail();
    bool DeleteFax();
    // Without any database call.
    void AddPhone(std::unique_ptr<TacCompanyInfoPhone> phone);
    void AddMail(std::unique_ptr<TacCompanyInfoMail> mail);
    void AddFax(std::unique_ptr<TacCompanyInfoFax> fax);

    // The information the contact belongs to, and its model.
    TacCompanyInfo* Info() const;
    TacCompanyInfos* Model() const;

private:
    template <class Item>
    Item* NewItem(std::unique_ptr<Item>& slot, const TacContactItemKind& kind, const QString& value,
                  const QString& nationalNumber);
    template <class Item> bool DeleteItem(std::unique_ptr<Item>& slot, const TacContactItemKind& kind);

    friend class TacCompanyInfoContacts;

    TacCompanyInfoContacts* m_owner;
    std::shared_ptr<TacContactType> m_contactType;
    std::unique_ptr<TacCompanyInfoFax> m_fax;
    std::unique_ptr<TacCompanyInfoMail> m_mail;
    std::unique_ptr<TacCompanyInfoPhone> m_phone;
};

class TacCompanyInfoContacts
{
public:
    explicit TacCompanyInfoContacts(TacCompanyInfo* info) : m_info(info) {}
    ~TacCompanyInfoContacts();
    TacCompanyInfoContacts(const TacCompanyInfoContacts&) = delete;
    TacCompanyInfoContacts& operator=(const TacCompanyInfoContacts&) = delete;

    TacCompanyInfo* Info() const { return m_info; }
    int GetContactsCount() const { return static_cast<int>(m_contacts.size()); }
    // std::out_of_range outside the list.
    TacCompanyInfoContact* GetContact(int index) const;
    TacCompanyInfoContact* ContactByTypeID(int typeID) const;
    // A contact of the type in memory only, until a phone, mail or fax is stored for it;
    // ECompanyInfoException without a type.
    TacCompanyInfoContact* NewContact(TacContactType* contactType);
    int AddContact(std::unique_ptr<TacCompanyInfoContact> contact);
    void Clear();

private:
    TacCompanyInfo* m_info;
    std::vector<std::unique_ptr<TacCompanyInfoContact>> m_contacts;
};

class TacCompanyInfoLogo
{
public:
    TacCompanyInfoLogo(TacCompanyInfoLogos* owner, int id, QString name, QByteArray picture);

    TacCompanyInfoLogos* Owner() const { return m_owner; }
    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    // The picture file's bytes as stored.
    const QByteArray& Picture() const { return m_picture; }
    // Replaces the picture (the name stays). False when the transaction is not usable (shown);
    // ECompanyInfoException when the database refuses.
    bool Update(const QByteArray& picture);

private:
    friend class TacCompanyInfoLogos;

    TacCompanyInfoLogos* m_owner;
    int m_id;
    QString m_name;
    QByteArray m_picture;
};

class TacCompanyInfoLogos
{
public:
    explicit TacCompanyInfoLogos(TacCompanyInfo* info) : m_info(info) {}
    ~TacCompanyInfoLogos();
    TacCompanyInfoLogos(const TacCompanyInfoLogos&) = delete;
    TacCompanyInfoLogos& operator=(const TacCompanyInfoLogos&) = delete;

    TacCompanyInfo* Info() const { return m_info; }
    int GetCount() const { return static_cast<int>(m_logos.size()); }
    // None outside the list.
    TacCompanyInfoLogo* GetLogo(int index) const;
    TacCompanyInfoLogo* LogoByID(int id) const;
    // None when the transaction is not usable (shown); ECompanyInfoException when the database
    // refuses, "Název loga již existuje!" alone for a name the information has already.
    TacCompanyInfoLogo* NewLogo(const QString& name, const QByteArray& picture);
    // False when the transaction is not usable; an ID not loaded removes nothing here.
    bool DeleteLogo(int id);
    int AddLogo(std::unique_ptr<TacCompanyInfoLogo> logo);
    void Clear();

private:
    TacCompanyInfo* m_info;
    std::vector<std::unique_ptr<TacCompanyInfoLogo>> m_logos;
};

// One dated letterhead record of a company database, with its contacts and logos.
class TacCompanyInfo
{
public:
    TacCompanyInfo(TacCompanyInfos* owner, int id, const TacCompanyInfoRec& values);
    ~TacCompanyInfo();
    TacCompanyInfo(const TacCompanyInfo&) = delete;
    TacCompanyInfo& operator=(const TacCompanyInfo&) = delete;

    TacCompanyInfos* Owner() const { return m_owner; }
    int ID() const { return m_id; }
    const TacCompanyInfoRec& Values() const { return m_values; }
    const QString& Address() const { return m_values.Address; }
    const QString& BusinessName() const { return m_values.BusinessName; }
    const QString& BusinessName2() const { return m_values.BusinessName2; }
    const QString& City() const { return m_values.City; }
    const QString& Comment() const { return m_values.Comment; }
    const QString& DIC() const { return m_values.DIC; }
    const QString& ICO() const { return m_values.ICO; }
    const QString& PostCode() const { return m_values.PostCode; }
    const QString& PrintText() const { return m_values.PrintText; }
    const QDateTime& ValidFrom() const { return m_values.ValidFrom; }
    const QString& WWW() const { return m_values.WWW; }
    TacCompanyInfoContacts& Contacts() const { return *m_contacts; }
    TacCompanyInfoLogos& Logos() const { return *m_logos; }

    // False when the transaction is not usable (shown); ECompanyInfoException when the database
    // refuses.
    bool Update(const TacCompanyInfoRec& values);

private:
    friend class TacCompanyInfos;

    TacCompanyInfos* m_owner;
    int m_id;
    TacCompanyInfoRec m_values;
    std::unique_ptr<TacCompanyInfoContacts> m_contacts;
    std::unique_ptr<TacCompanyInfoLogos> m_logos;
};

// The company informations of one company database with their contacts and logos, and the
// contact types, loaded whole when activated. Writes run one procedure each and are committed
// at once.
class TacCompanyInfos : public QObject
{
    Q_OBJECT
public:
    TacCompanyInfos(QObject* owner, int databaseID);
    ~TacCompanyInfos() override;

    bool Active() const { return m_active; }
    // True loads the contact types (EContactTypeException when that fails) and the
    // informations. A contact that cannot be read is shown and loading goes on; any other
    // failure leaves the model inactive with the informations read before it, logged but not
    // shown. Nothing but the error dialog when the transaction is not usable. False empties the
    // informations; the contact types stay.
    void SetActive(bool active);
    TacContactTypes& ContactTypes() const { return *m_contactTypes; }
    int DatabaseID() const { return m_databaseID; }
    // Another ID reloads an active model.
    void SetDatabaseID(int id);
    TacTransaction* Transaction() const { return m_transaction; }
    // Also the contact types' transaction.
    void SetTransaction(TacTransaction* transaction);

    int GetCount() const { return static_cast<int>(m_infos.size()); }
    // std::out_of_range outside the list.
    TacCompanyInfo* GetInfo(int index) const;
    TacCompanyInfo* CompanyInfoByID(int id) const;
    // The information valid at the moment: the latest ValidFrom not after it, the first of equal
    // ones; none when every information starts later.
    TacCompanyInfo* CompanyInfoByDate(const QDateTime& moment) const;
    // None when the transaction is not usable (shown); ECompanyInfoException when the database
    // refuses.
    TacCompanyInfo* NewInfo(const TacCompanyInfoRec& values);
    // False when the transaction is not usable; an ID not loaded removes nothing here.
    bool DeleteInfo(int id);
    int AddInfo(std::unique_ptr<TacCompanyInfo> info);
    void Clear();

private:
    void Load();

    bool m_active = false;
    std::vector<std::unique_ptr<TacCompanyInfo>> m_infos;
    TacContactTypes* m_contactTypes;
    int m_databaseID;
    QPointer<TacTransaction> m_transaction;
};

#pragma once

#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Exception.h"

#include "core/Variant.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The kind of a node of the resource tree, as stored in its TYPE (NULL reads as ntUnknown).
enum TacNodeType
{
    ntUnknown = 0,
    ntModule = 1,
    ntPackage = 2,
    ntClass = 3,
    ntMenu = 4,
    ntAction = 5,
    ntXML = 6,
    ntFile = 7,
    ntActionCategory = 8,
    ntSecurityTag = 9
};

class EResourcesError : public EacException
{
public:
    explicit EResourcesError(const QString& message) : EacException(message) {}
};

// One node of the resource tree. Name is the dotted path of the node; Level its depth below the
// domain (0 for the domain's top nodes).
class TacResource
{
public:
    QString Description;
    QString Name;
    qint64 Rights = 0;
    QString Hash;
    TacNodeType NodeType = ntUnknown;
    int IDReference = 0;
    int Level = 0;

    // The node's bytes; none when it has no value or the value was not read.
    const std::optional<QByteArray>& Value() const { return m_value; }
    // Appends the bytes (creating the value when missing); none changes nothing.
    void SetValue(const std::optional<QByteArray>& bytes);

private:
    std::optional<QByteArray> m_value;
};

// The nodes of a domain read or a search, in the order the database returned them.
class TacResourceList
{
public:
    explicit TacResourceList(QString domainName) : m_domainName(std::move(domainName)) {}

    const QString& DomainName() const { return m_domainName; }
    int Count() const { return static_cast<int>(m_resources.size()); }
    // std::out_of_range for an index outside the list.
    TacResource& Resources(int index) const { return *m_resources.at(static_cast<std::size_t>(index)); }
    const QString& Names(int index) const { return Resources(index).Name; }
    qint64 Rights(int index) const { return Resources(index).Rights; }
    // The first node of that name without regard to case, -1 when none.
    int IndexOf(const QString& name) const;
    // The value of the named node; EResourcesError when no node has that name.
    const std::optional<QByteArray>& Values(const QString& name) const;

    void Add(std::unique_ptr<TacResource> resource) { m_resources.push_back(std::move(resource)); }

private:
    QString m_domainName;
    std::vector<std::unique_ptr<TacResource>> m_resources;
};

// Reader and writer of the company database's resource tree. What a user may see is decided by
// the procedures; the reader passes them its flags. A read the database refuses with an exception
// of its own shows "not found" once; results handed out belong to the caller.
class TacResources : public QObject
{
    Q_OBJECT
public:
    explicit TacResources(QObject* owner = nullptr);
    ~TacResources() override;

    bool AdminMode() const { return m_adminMode; }
    void SetAdminMode(bool value) { m_adminMode = value; }
    // Kept equal to the centre's company.
    int CompanyID() const { return m_companyID; }
    void SetCompanyID(int value) { m_companyID = value; }
    bool ReadSubnodes() const { return m_readSubnodes; }
    void SetReadSubnodes(bool value) { m_readSubnodes = value; }
    bool ReadValues() const { return m_readValues; }
    void SetReadValues(bool value) { m_readValues = value; }
    int FindDepth() const { return m_findDepth; }
    void SetFindDepth(int value) { m_findDepth = value; }
    TacTransaction* Transaction() const { return m_transaction; }
    // The transaction must be given and its database connected (EResourcesError otherwise).
    void SetTransaction(TacTransaction* transaction);

    // The nodes of the domain (names in lower case); none when the read could not start.
    std::unique_ptr<TacResourceList> ReadDomain(const QString& domain);
    // The nodes of the domain whose names end with NodeName, of that type unless ntUnknown, with
    // their subnodes. Database errors pass to the caller.
    std::unique_ptr<TacResourceList> Find(const QString& domain, const QString& nodeName,
                                          TacNodeType nodeType);
    // One node (name in lower case), or none.
    std::unique_ptr<TacResource> ReadResource(const QString& name);
    // The node's value, always read.
    std::optional<QByteArray> Read(const QString& name);
    // The node's value as ReadValues asks, and its rights (0 when it cannot be read).
    std::optional<QByteArray> Read(const QString& name, qint64& rights);
    // Database errors pass to the caller.
    void Write(const QString& name, const QString& description, const std::optional<QByteArray>& value,
               TacNodeType nodeType);
    void Delete(const QString& name);

private:
    // Reads P_SYS$RESOURCES_READ_DOMAIN into `list`, made once the procedure is open, so that a
    // failure leaves the rows read before it.
    void ReadDomainRows(const QString& domain, const kis::Variant& nodeName, const kis::Variant& nodeType,
                        bool readSubnodes, bool lowerCaseNames, std::unique_ptr<TacResourceList>& list);
    std::unique_ptr<TacResource> ReadNode(const QString& name, bool readValues);

    bool m_adminMode = false;
    int m_companyID = -1;
    bool m_readSubnodes = false;
    bool m_readValues = true;
    int m_findDepth = 0;
    QPointer<TacTransaction> m_transaction;
};

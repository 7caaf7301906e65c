/*
 * Calls the issue tracker's SOAP operations and turns the replies into plain structures and ids.
 * The enumerating methods share ReadRefs, while adding an issue or an attachment goes through
 * ReturnedId, which insists on a number in the reply. Each call creates its own client from the
 * stored endpoint, so the object holds only the endpoint and the account between calls. An
 * attachment needs the id that IssueAdd returned.
 */
#include "ac_MantisConnect.h"

#include "soap/SoapClient.h"
#include "soap/SoapEnvelope.h"

using kis::soap::Element;

namespace {

const QString ServiceNamespace = QStringLiteral("http://futureware.biz/mantisconnect");
const QString XsdString = QStringLiteral("xsd:string");
const QString XsdInteger = QStringLiteral("xsd:integer");

// Sends id and name together, as a structure of the service's type ObjectRef under the given field
// name.
Element Ref(const QString& name, const TacMantisObjectRef& ref)
{
    return Element::Struct(name, QStringLiteral("ObjectRef"),
                           {Element::Value(QStringLiteral("id"), XsdInteger, QString::number(ref.Id)),
                            Element::Value(QStringLiteral("name"), XsdString, ref.Name)});
}

// Reads the id from the "return" element; " 17 " gives 17. A missing, empty or non-numeric text
// raises SoapError, so that a reply without an id does not count as success. Negative numbers pass
// and are left to the caller.
qint64 ReturnedId(const Element& response)
{
    bool ok = false;
    const qint64 id = response.ChildText(QStringLiteral("return")).trimmed().toLongLong(&ok);
    if (!ok)
        throw kis::soap::SoapError(QStringLiteral("Služba nevrátila číslo záznamu."));
    return id;
}

} // namespace

TacMantisConnect::TacMantisConnect(const QString& endpoint, const QString& user, const QString& password)
    : m_endpoint(endpoint), m_user(user), m_password(password)
{}

// Shared by the listing operations, which differ only in the operation name and take just the
// account as arguments.
std::vector<TacMantisObjectRef> TacMantisConnect::ReadRefs(const QString& operation) const
{
    const kis::soap::Client client(m_endpoint, ServiceNamespace);
    const Element response =
        client.Call(operation, {Element::Value(QStringLiteral("username"), XsdString, m_user),
                                Element::Value(QStringLiteral("password"), XsdString, m_password)});
    std::vector<TacMantisObjectRef> refs;
    // A reply without "return" gives an empty list, not an error. An id that is not a number
    // becomes 0, because toLongLong yields 0 on failure.
    if (const Element* items = response.Child(QStringLiteral("return"))) {
        for (const Element& item : items->Children)
            refs.push_back(
                {item.ChildText(QStringLiteral("id")).toLongLong(), item.ChildText(QStringLiteral("name"))});
    }
    return refs;
}

std::vector<TacMantisObjectRef> TacMantisConnect::ProjectsGetUserAccessible() const
{
    return ReadRefs(QStringLiteral("mc_projects_get_user_accessible"));
}

std::vector<TacMantisObjectRef> TacMantisConnect::EnumPriorities() const
{
    return ReadRefs(QStringLiteral("mc_enum_priorities"));
}

std::vector<TacMantisObjectRef> TacMantisConnect::EnumSeverities() const
{
    return ReadRefs(QStringLiteral("mc_enum_severities"));
}

std::vector<TacMantisObjectRef> TacMantisConnect::EnumReproducibilities() const
{
    return ReadRefs(QStringLiteral("mc_enum_reproducibilities"));
}

// Project, summary, description and reporter are sent in each case. Priority, severity and
// reproducibility are left out of the request when they are not set, instead of being sent empty.
qint64 TacMantisConnect::IssueAdd(const TacMantisIssue& issue) const
{
    std::vector<Element> fields{Ref(QStringLiteral("project"), issue.Project)};
    if (issue.Priority)
        fields.push_back(Ref(QStringLiteral("priority"), *issue.Priority));
    if (issue.Severity)
        fields.push_back(Ref(QStringLiteral("severity"), *issue.Severity));
    if (issue.Reproducibility)
        fields.push_back(Ref(QStringLiteral("reproducibility"), *issue.Reproducibility));
    fields.push_back(Element::Value(QStringLiteral("summary"), XsdString, issue.Summary));
    fields.push_back(Element::Value(QStringLiteral("description"), XsdString, issue.Description));
    fields.push_back(
        Element::Struct(QStringLiteral("reporter"), QStringLiteral("AccountData"),
                        {Element::Value(QStringLiteral("name"), XsdString, issue.ReporterName)}));

    const kis::soap::Client client(m_endpoint, ServiceNamespace);
    // The fields are moved into the request, so the vector must not be used after this call.
    return ReturnedId(client.Call(
        QStringLiteral("mc_issue_add"),
        {Element::Value(QStringLiteral("username"), XsdString, m_user),
         Element::Value(QStringLiteral("password"), XsdString, m_password),
         Element::Struct(QStringLiteral("issue"), QStringLiteral("IssueData"), std::move(fields))}));
}

// Returns the id of the attachment, not of the issue. The content travels inside the XML as
// base64, which makes 4 characters of each 3 bytes: 3000 bytes become 4000 characters.
qint64 TacMantisConnect::IssueAttachmentAdd(qint64 issueId, const QString& fileName, const QString& fileType,
                                            const QByteArray& content) const
{
    const kis::soap::Client client(m_endpoint, ServiceNamespace);
    return ReturnedId(
        client.Call(QStringLiteral("mc_issue_attachment_add"),
                    {Element::Value(QStringLiteral("username"), XsdString, m_user),
                     Element::Value(QStringLiteral("password"), XsdString, m_password),
                     Element::Value(QStringLiteral("issue_id"), XsdInteger, QString::number(issueId)),
                     Element::Value(QStringLiteral("name"), XsdString, fileName),
                     Element::Value(QStringLiteral("file_type"), XsdString, fileType),
                     Element::Value(QStringLiteral("content"), QStringLiteral("xsd:base64Binary"),
                                    QString::fromLatin1(content.toBase64()))}));
}

std::optional<TacMantisObjectRef> PreferredRef(const std::vector<TacMantisObjectRef>& refs,
                                               const QString& name)
{
    if (refs.empty())
        return std::nullopt;
    // The whole list is searched before the fallback applies. With "minor" and "Major" listed,
    // "major" finds the second entry; with "minor" and "crash" it falls back to "minor".
    for (const TacMantisObjectRef& ref : refs) {
        if (ref.Name.compare(name, Qt::CaseInsensitive) == 0)
            return ref;
    }
    return refs.front();
}

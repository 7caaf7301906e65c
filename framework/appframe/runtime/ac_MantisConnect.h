#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// An id with its name, as the issue tracker lists projects, priorities and the like.
struct TacMantisObjectRef
{
    qint64 Id = 0;
    QString Name;
};

struct TacMantisIssue
{
    TacMantisObjectRef Project;
    std::optional<TacMantisObjectRef> Priority;
    std::optional<TacMantisObjectRef> Severity;
    std::optional<TacMantisObjectRef> Reproducibility;
    QString Summary;
    QString Description;
    QString ReporterName;
};

// The operations of the issue tracker's MantisConnect SOAP service that problem reports use.
// Each call passes the account first and raises kis::soap::SoapError when it fails.
class TacMantisConnect
{
public:
    TacMantisConnect(const QString& endpoint, const QString& user, const QString& password);

    std::vector<TacMantisObjectRef> ProjectsGetUserAccessible() const;
    std::vector<TacMantisObjectRef> EnumPriorities() const;
    std::vector<TacMantisObjectRef> EnumSeverities() const;
    std::vector<TacMantisObjectRef> EnumReproducibilities() const;
    qint64 IssueAdd(const TacMantisIssue& issue) const;
    qint64 IssueAttachmentAdd(qint64 issueId, const QString& fileName, const QString& fileType,
                              const QByteArray& content) const;

private:
    std::vector<TacMantisObjectRef> ReadRefs(const QString& operation) const;

    QString m_endpoint;
    QString m_user;
    QString m_password;
};

// The entry of the list whose name equals `name` without regard to case, else the first entry;
// nullopt for an empty list.
std::optional<TacMantisObjectRef> PreferredRef(const std::vector<TacMantisObjectRef>& refs,
                                               const QString& name);

#pragma once

#include "repository/admin/rps_AdminObject.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TacTransaction;

// A record of the company database that carries rights, as the rights tree lists it.
struct TaoReferenceChild
{
    int ID = 0;
    int IDReference = -1;
    QString Name;
    QString Description;
};

// The records right below a reference (-1: the sections at the top), read in a transaction of its
// own on the branch's database and with its parameters: the branch's transaction is left alone.
std::vector<TaoReferenceChild> AdmReadReferenceChildren(const TacTransaction& branch, int idReference);

// A node of the rights branch of a company database's tree: the record it stands for and its
// reference. The branch shares one transaction, owned by its top node. Shown by the reference
// rights frame.
class TaoReferenceRights : public TrpsAdminObject, public IaoFrameView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoReferenceRights(TrpsAdminObject* parent = nullptr);

    int ID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    int IDReference() const { return m_idReference; }
    void SetIDReference(int id) { m_idReference = id; }
    TacTransaction* Transaction() const { return m_transaction; }
    QString GetFrameClassName() const override { return QStringLiteral("TAdmFraReferenceRights"); }

protected:
    void SetTransaction(TacTransaction* transaction) { m_transaction = transaction; }
    // Frees the children and makes one node of the class per record below this one that the
    // filter takes; a failure is shown, an exception the database raised with exceptionText when
    // one is given. The children refresh when their node is expanded.
    template <class Child>
    void BuildChildren(bool (*take)(const TaoReferenceChild&) = nullptr, const QString& exceptionText = {});

private:
    int m_id = 0;
    int m_idReference = -1;
    QPointer<TacTransaction> m_transaction;
};

// The top of the rights branch: the sections of the database (modules, reports, units).
class TaoReferencesRights : public TaoReferenceRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoReferencesRights(TrpsAdminObject* parent = nullptr);
    ~TaoReferencesRights() override;

    void Refresh() override;
};

class TaoModulesRights : public TaoReferenceRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoModulesRights(TrpsAdminObject* parent = nullptr);
    void Refresh() override;
};

class TaoModuleRights : public TaoReferenceRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoModuleRights(TrpsAdminObject* parent = nullptr);
    const QString& ModuleName() const { return LevelID(); }
};

class TaoReportsRights : public TaoReferenceRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoReportsRights(TrpsAdminObject* parent = nullptr);
    void Refresh() override;
};

class TaoReportFolderRights : public TaoReferenceRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoReportFolderRights(TrpsAdminObject* parent = nullptr);
    void Refresh() override;
};

class TaoUnitsRights : public TaoReferenceRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoUnitsRights(TrpsAdminObject* parent = nullptr);
    void Refresh() override;
};

class TaoUnitRights : public TaoReferenceRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoUnitRights(TrpsAdminObject* parent = nullptr);
};

#pragma once

#include "repository/admin/rps_AdminObject.h"

#include <QDateTime>

class TacCompanyInfo;
class TacCompanyInfos;
class TacTransaction;
class TaoDatabase;
class TaoServer;

// The dated company information of one company database, kept in the settings database and read
// and written through the server's administrator connection.
class TaoInfos : public TrpsAdminObject,
                 public IaoRefresh,
                 public IaoIcon,
                 public IaoActions,
                 public IaoGridView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoInfos(TrpsAdminObject* parent = nullptr);
    ~TaoInfos() override;

    int GetImageIndex() const override { return 105; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TaoDatabase* DatabaseNode() const;
    // None without a database node and a server node.
    TacCompanyInfos* Infos() const { return m_infos; }
    // The child of the information; none when there is none.
    TrpsAdminObject* InfoNode(int infoID) const;
    // The program working in this company database reads its information anew.
    void ReloadApplicationInfos();

private:
    TacCompanyInfos* m_infos = nullptr;
    TacTransaction* m_transaction = nullptr;
};

// One version of the company information, valid from its date.
class TaoInfo : public TrpsAdminObject, public IaoRefresh, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoInfo(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 105; }
    void Refresh() override;

    int InfoID() const { return m_infoID; }
    void SetInfoID(int id) { m_infoID = id; }
    TaoInfos* InfosNode() const;
    // The version in the parent's list; none when it is not there.
    TacCompanyInfo* Info() const;

    const QString& BusinessName() const { return m_businessName; }
    const QString& BusinessName2() const { return m_businessName2; }
    const QDateTime& ValidFrom() const { return m_validFrom; }
    const QString& Address() const { return m_address; }
    const QString& PostCode() const { return m_postCode; }
    const QString& City() const { return m_city; }
    const QString& ICO() const { return m_ico; }
    const QString& DIC() const { return m_dic; }
    const QString& WWW() const { return m_www; }
    const QString& Comment() const { return m_comment; }
    const QString& PrintText() const { return m_printText; }

private:
    void Delete();
    void ShowProperties();

    int m_infoID = -1;
    QString m_businessName;
    QString m_businessName2;
    QDateTime m_validFrom;
    QString m_address;
    QString m_postCode;
    QString m_city;
    QString m_ico;
    QString m_dic;
    QString m_www;
    QString m_comment;
    QString m_printText;
};

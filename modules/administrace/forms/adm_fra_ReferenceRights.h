#pragma once

#include "repository/admin/rps_AdminFrame.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class TacReferenceRights;
class TacReferenceRightsItem;
class TacTransaction;
class TaoReferenceRights;

class EfraReferenceRights : public EacException
{
public:
    explicit EfraReferenceRights(const QString& message) : EacException(message) {}
};

// The rights on the records below a node of the rights branch: the records (left), the users and
// groups holding rights on the focused one, and its named bits as allow and deny. What the record
// inherits from its parent shows grey and cannot be changed here. Every change is written at once.
class TAdmFraReferenceRights : public TrpsAdminFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmFraReferenceRights(QWidget* parent = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
    ~TAdmFraReferenceRights() override;

    // The reference whose holders and bits are shown (-1: none).
    int FocusedReference() const;
    void RefreshRights();
    void RefreshUsersRoles();
    void RefreshInherit();
    void SaveChanges();
    void StartChanging() { ++m_changing; }
    void StopChanging() { m_changing = m_changing > 0 ? m_changing - 1 : 0; }

protected:
    void AdminObjectChanged() override;

private:
    void ChildFocused();
    void HolderFocused();
    void RightChanged(QStandardItem* item);
    void InheritChanged();
    void AddHolders();
    void RemoveHolder();
    TaoReferenceRights* Node() const;
    TacReferenceRightsItem* FocusedItem() const;
    void SetControlsEnabled(bool enabled);

    QStandardItemModel* m_childs;
    QTableView* m_grChilds;
    QStandardItemModel* m_holders;
    QTableView* m_grUsersRoles;
    QStandardItemModel* m_bits;
    QTableView* m_grRights;
    QLabel* m_lblPermissions;
    QPushButton* m_btnAdd;
    QPushButton* m_btnRemove;
    QCheckBox* m_cbInherit;
    // The branch's transaction, owned by the top node of the branch.
    QPointer<TacTransaction> m_transaction;
    std::unique_ptr<TacReferenceRights> m_rights;
    int m_lastType = -1;
    QString m_lastName;
    int m_changing = 0;
    bool m_loadingInherit = false;
    bool m_loadingBits = false;
};

#pragma once

#include "repository/forms/rps_Frame.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QStandardItemModel;
class TacDatabase;
class TacSelectProc;
class TacTransaction;
class TaoPersons;

namespace kis::data {
class DataSetModel;
}

namespace Ui {
class TAdmFraOsobyUzivatele;
}

class EfraOsobyUzivatele : public EacException
{
public:
    explicit EfraOsobyUzivatele(const QString& message) : EacException(message) {}
};

// The persons of a company database and the logins that no person has yet: a login is given to the
// focused person or taken from it; persons are added, edited and deleted. The frame works in the
// company database with a connection of its own as the logged-in user (role USERS); its object
// says which logins there are.
class TAdmFraOsobyUzivatele : public TrpsFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmFraOsobyUzivatele(QWidget* parent = nullptr,
                                               const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TAdmFraOsobyUzivatele() override;

    void AfterCreate() override;

    TacDatabase* Connection() const { return m_database; }
    TacSelectProc* Persons() const { return m_osoby; }
    // The users no person has, in the order shown.
    QStringList FreeUsers() const;
    // Gives the user to the person (an empty name takes the person's user away); false when the
    // database refused (shown).
    bool Save(int personID, const QString& userName);

    QAction* actAddPerson() const { return m_actAddPerson; }
    QAction* actEditPerson() const { return m_actEditPerson; }
    QAction* actDeletePerson() const { return m_actDeletePerson; }
    QAction* actAssignUser() const { return m_actAssignUser; }
    QAction* actUnassignUser() const { return m_actUnassignUser; }

private:
    struct ServerUser
    {
        QString Name;
        bool Used = false;
    };

    void CreateActions();
    void Open();
    void ReadUsers();
    void ComputeUsed();
    void ShowFreeUsers(const QString& focusedUser = {});
    void ReopenPersons(int focusedPersonID);
    void UpdateActions();
    int FocusedPersonID() const;
    QString FocusedPersonField(const QString& fieldName) const;
    QString SelectedFreeUser() const;
    void AssignUser();
    void UnassignUser();
    void EditPerson(bool isNew);
    void DeletePerson();

    std::unique_ptr<Ui::TAdmFraOsobyUzivatele> m_ui;
    QPointer<TaoPersons> m_node;
    TacDatabase* m_database;
    TacTransaction* m_transaction;
    TacSelectProc* m_osoby;
    kis::data::DataSetModel* m_osobyModel;
    std::vector<ServerUser> m_users;
    QStandardItemModel* m_freeUsers;
    QMenu* m_popup;
    QAction* m_actAddPerson;
    QAction* m_actEditPerson;
    QAction* m_actDeletePerson;
    QAction* m_actAssignUser;
    QAction* m_actUnassignUser;
};

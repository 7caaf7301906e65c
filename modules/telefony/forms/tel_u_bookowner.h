#pragma once

#include "core/Variant.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QComboBox;
class TacQuery;
class TacTransaction;
class TrpsGridForm;
class TVarList;

// The owner of the phone book a list of the user's own numbers or contacts shows. Who acts for
// others (bit 32 of the module's rights) chooses the user in a "Uživatel: " combo; anybody else
// works on his own book, and the database gives nobody else's.
class TTelBookOwner : public QObject
{
    Q_OBJECT
public:
    explicit TTelBookOwner(TrpsGridForm& form);
    ~TTelBookOwner() override;

    // The combo with the users, only for who may act for others and only when the window was not
    // opened for one person ("ID_OSOBY"); a change reopens the list.
    void BuildCombo();
    QComboBox* Combo() const;
    // The person ID and user name of the chosen book; null when none is known (the procedures then
    // read the connected user's book).
    kis::Variant PersonId() const;
    kis::Variant UserName() const;
    // "ID_OSOBY" for an editor the list opens.
    void PassOwner(TVarList& parameters) const;

private:
    // Reads the users once; throws when the database refuses.
    void OpenUsers() const;
    // The row of qUsers for the chosen book; -1 when none.
    int OwnerRow() const;
    kis::Variant ValueAt(int row, const QString& field) const;

    TrpsGridForm& m_form;
    TacTransaction* m_transaction;
    std::unique_ptr<TacQuery> m_users;
    QPointer<QComboBox> m_combo;
    bool m_building = false;
};

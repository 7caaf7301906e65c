#pragma once

#include "glo_u_detail.h"

#include <QObject>

#include <memory>

class TGloLookupList;
class TrpsEditForm;
class TrpsMDEditForm;

namespace Ui {
class TGloEditKontaktyOsoby;
}

// The firms and persons an assignment of a person to a firm chooses from.
class TGloContactLists : public QObject
{
    Q_OBJECT
public:
    TGloContactLists(TrpsEditForm& form, Ui::TGloEditKontaktyOsoby& controls);

    // Reads both lists; throws when the database refuses.
    void Open();

private:
    TGloLookupList* m_firms;
    TGloLookupList* m_persons;
};

// The assignments of persons to firms as a detail of the firm editor (its contact persons) or of
// the person editor (the firms the person is a contact of): edited in place beside their grid, or
// each in the assignment editor.
class TGloContactAssignments : public QObject
{
    Q_OBJECT
public:
    enum TSide
    {
        FirmContacts,
        PersonFirms
    };
    TGloContactAssignments(TrpsMDEditForm& form, TSide side);
    ~TGloContactAssignments() override;

    const TGloDetailParts& Parts() const { return m_parts; }
    void Open() { m_lists->Open(); }

private:
    std::unique_ptr<Ui::TGloEditKontaktyOsoby> m_panel;
    TGloContactLists* m_lists = nullptr;
    TGloDetailParts m_parts;
};

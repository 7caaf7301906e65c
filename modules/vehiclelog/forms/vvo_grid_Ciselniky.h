#pragma once

#include "agenda/agd_GridForm.h"

// Vehicle kinds: data of the database, shown only; nothing can be deleted.
class TVvoGridDruhyVozidel : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridDruhyVozidel(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);

protected:
    bool OnDeleteRecordUpdate() override { return false; }
};

// Vehicle activities: the rows that carry a system value (what the fuel-card import books to)
// can be neither changed nor deleted; new ones can be added.
class TVvoGridAktivityVozidel : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridAktivityVozidel(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);

protected:
    bool OnEditRecordUpdate() override;
    bool OnDeleteRecordUpdate() override;

private:
    bool FocusedIsSystem() const;
};

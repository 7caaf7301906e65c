#pragma once

#include "repository/editors/rps_MDEditForm.h"

#include "core/Variant.h"

#include <memory>

namespace Ui {
class TGloEditFirmy;
}

class TGloContactAssignments;
class TGloEmailField;
class TGloLookupList;
class TGloSubjectAddresses;
class TGloSubjectPhones;

// The firm editor: number, names, IČ (eight digits), DIČ (upper case), firm type, the three
// e-mails behind one edit, web, logo and note. A new firm is of the type "s.r.o." when there is
// one and is offered the next firm number from the database, which it takes afresh when it is
// saved with that number. Its addresses, contact persons and phone numbers are details, stored
// together with the firm by one save.
class TGloEditFirmy : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditFirmy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
    ~TGloEditFirmy() override;

    Ui::TGloEditFirmy& Form() const { return *m_ui; }
    TGloEmailField& Email() const { return *m_email; }
    TGloSubjectAddresses& Addresses() const { return *m_addresses; }
    TGloContactAssignments& Contacts() const { return *m_contacts; }
    TGloSubjectPhones& Phones() const { return *m_phones; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    void AfterInit();
    void NewRecord(kis::data::DataSet& dataSet);
    void MainQueryBeforePost(kis::data::DataSet& dataSet);
    // The greatest firm number + 1 (1 when it cannot be read).
    kis::Variant NextFirmNumber() const;
    // Opens the firm types; failing, the editor reports it and closes.
    bool OpenFirmTypes();

    std::unique_ptr<Ui::TGloEditFirmy> m_ui;
    TGloEmailField* m_email = nullptr;
    TGloLookupList* m_firmTypes = nullptr;
    TGloSubjectAddresses* m_addresses = nullptr;
    TGloContactAssignments* m_contacts = nullptr;
    TGloSubjectPhones* m_phones = nullptr;
    // The number a new firm was offered.
    kis::Variant m_offeredNumber;
};

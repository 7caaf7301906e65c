#pragma once

#include "repository/editors/rps_MDEditForm.h"

#include <memory>

namespace Ui {
class TGloEditCustomOsoby;
class TGloEditCustomOsobyPodrobnosti;
} // namespace Ui

class TGloEmailField;
class TGloLookupList;
class TGloSubjectAddresses;
class TGloSubjectPhones;

// The base person editor: the personal data on "Obecné" (titles, names, the three e-mails behind
// one edit, messaging, web, photo, "Nezobrazovat v seznamech", note) and "Podrobnosti". The
// persons register and the telephony module's own contacts derive from it. The person's phone
// numbers are a detail stored together with the person by one save; each address is edited and
// stored in the address editor's own window.
class TGloEditCustomOsoby : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditCustomOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
    ~TGloEditCustomOsoby() override;

    Ui::TGloEditCustomOsoby& Form() const { return *m_ui; }
    Ui::TGloEditCustomOsobyPodrobnosti& Details() const { return *m_details; }
    TGloEmailField& Email() const { return *m_email; }
    TGloSubjectAddresses& Addresses() const { return *m_addresses; }
    TGloSubjectPhones& Phones() const { return *m_phones; }

protected:
    // The columns the insert and the update write, in the order of GLO_OSOBY.
    static QStringList PersonColumns();
    // Opens the lookups after the window is built; false (reported, the form closes) on failure.
    virtual bool OpenLookups();

private:
    void EditPropertiesMainDataSetDeleteError(const std::exception& error, bool& handled);

    std::unique_ptr<Ui::TGloEditCustomOsoby> m_ui;
    std::unique_ptr<Ui::TGloEditCustomOsobyPodrobnosti> m_details;
    TGloEmailField* m_email = nullptr;
    TGloLookupList* m_titles = nullptr;
    TGloSubjectAddresses* m_addresses = nullptr;
    TGloSubjectPhones* m_phones = nullptr;
};

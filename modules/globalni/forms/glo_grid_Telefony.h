#pragma once

#include "repository/lists/rps_GridForm.h"

// The company's phone numbers with the subject each is assigned to now. The telephony module
// derives its own number lists from it, with their own procedure, table and editor.
class TGloGridCustomTelefony : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridCustomTelefony(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
};

// The phone numbers of the register, with the phone lists among its reports.
class TGloGridTelefony : public TGloGridCustomTelefony
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridTelefony(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);

protected:
    void BuildMenu() override;
};

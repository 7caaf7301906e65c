#pragma once

#include "GloWindowsFixture.h"

namespace kis::test {

// The demo company as an ordinary user sees it: the centre connected as NOVAK (role USERS, the
// known person "Novák Petr") with the help pages the build puts beside the program. Novák has a
// company phone number and pays for his calls: a payment of January 2024 counts two of them.
class GloUserFixture : public GloWindowsFixture
{
protected:
    void SetUp() override;

    static constexpr char NovakNumber[] = "+420603111222";
    static constexpr char CalledNumber[] = "+420777000111";
    static constexpr char PaymentNumber[] = "TP-2024/01";
};

} // namespace kis::test

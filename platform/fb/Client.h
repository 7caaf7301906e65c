#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
} // namespace Firebird

namespace kis::fb {

// Access to the client library. The first call prepares the environment (below) when the
// program has not done so itself.
class Client
{
public:
    static Firebird::IMaster* Master();
    static Firebird::IProvider* Provider();
    static Firebird::IUtil* Util();

    // Points the engine at the private Firebird root in the program folder and at the shared lock
    // folder, unless FIREBIRD or FIREBIRD_LOCK are set already. Must run before the first
    // attachment of the process; later calls change nothing.
    static void PrepareEnvironment(const QString& programDir);
    // The lock folder shared by every process of this user that opens the same embedded files.
    static QString DefaultLockDir();
};

} // namespace kis::fb

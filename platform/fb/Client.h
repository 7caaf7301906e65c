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

    // Points the engine at the private Firebird root in the program folder (unless FIREBIRD is
    // set already) and at the installation's lock folder, made safe first. Must run before the
    // first attachment of the process; later calls change nothing.
    static void PrepareEnvironment(const QString& programDir);
    // The lock folder of an installation. Every process that opens an embedded database file
    // (the program, the service, the time clock, tools, tests) takes it from the program folder,
    // never from its own temporary folder: processes with different lock folders do not see each
    // other's locks and corrupt a database they share.
    static QString LockDir(const QString& programDir);
    // Throws Error when this process may not open embedded databases (its lock folder is not
    // safe); the message says why.
    static void RequireEmbeddedEngine();
};

} // namespace kis::fb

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
    // set already) and at the lock folder of the data folder, made safe first. Must run before the
    // first attachment of the process; later calls change nothing.
    static void PrepareEnvironment(const QString& programDir,
                                   const QString& dataFolder = DefaultDataFolder());
    // Where this user's embedded databases live: "Kestrovan/KestrovanIS" in the user's data folder
    // ($XDG_DATA_HOME, else ~/.local/share).
    static QString DefaultDataFolder();
    // The lock folder of the databases of a data folder: "firebird-lock" in it. Every process that
    // opens an embedded database file (the program from any program folder, the service, the time
    // clock, tools, gbak) must use the same one, whatever its program folder or temporary folder:
    // processes with different lock folders do not see each other's locks and corrupt a database
    // they share.
    static QString LockDir(const QString& dataFolder);
    // Throws Error when this process may not open embedded databases (its lock folder is not
    // safe); the message says why.
    static void RequireEmbeddedEngine();
};

} // namespace kis::fb

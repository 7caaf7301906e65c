/*
 * Turns a password into libsodium's text hash and checks a password against one; both start the
 * library first and answer with an empty string or false when that fails.
 */
#include "obv_u_password.h"

#include <sodium.h>

namespace {

bool SodiumReady()
{
    // sodium_init returns 1 when already initialised, so only a negative result is failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString ObvPasswordHash(const QString& password)
{
    if (!SodiumReady())
        return {};
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool ObvPasswordMatches(const QString& password, const QString& hash)
{
    if (!SodiumReady())
        return false;
    const QByteArray bytes = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

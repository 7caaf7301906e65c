#pragma once

#include <QString>

// A customer's password as stored: libsodium's salted slow hash (crypto_pwhash_str, interactive
// limits) in its text form; empty when hashing fails (out of memory).
QString ObvPasswordHash(const QString& password);
// Whether the password matches a stored hash.
bool ObvPasswordMatches(const QString& password, const QString& hash);

// The stored form of a dashboard's open and edit passwords: never the password itself but a
// salted PBKDF2-HMAC-SHA256 hash, "$pbkdf2-sha256$<iterations>$<salt>$<hash>" with the salt
// and hash in base64. An empty stored value means no password; a value without the marker
// was written in the clear by an earlier version and is compared as exact text.
#ifndef ORV_VECTOR_CORE_VECTOR_PASSWORD_H
#define ORV_VECTOR_CORE_VECTOR_PASSWORD_H

#include <cstdint>

#include "base/base_string.h"

// The iterations of a new stored form; a stored form asking for more than ten times as many
// never matches, so that no file can hold the GUI thread in the hash.
constexpr uint32_t kZandelPasswordIterations = 100000;
constexpr uint32_t kZandelPasswordMaxIterations = 10 * kZandelPasswordIterations;

// The stored form of a typed password with a fresh random salt; empty for an empty text (no
// password), and empty too when no random salt could be had.
BaseString ZandelHashPassword(const BaseString& typed);
// True when the stored value carries the hash marker (well formed or not).
bool ZandelIsHashedPassword(const BaseString& stored);
// The stored value as it is when it is empty or hashed, otherwise the plain value's hash.
BaseString ZandelStoredPasswordForm(const BaseString& stored);
// Whether the entry opens a non-empty stored value: a hash is recomputed with the stored salt
// and count and compared exactly; a plain value is compared as exact text. A malformed hash or
// a count above the limit never matches.
bool ZandelPasswordMatches(const BaseString& stored, const BaseString& entry);

#endif

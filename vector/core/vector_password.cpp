/*
 * Turns typed passwords into salted hash text and checks entries against stored text.
 * ZandelHashPassword draws a salt, derives the hash and joins the marker, count, salt and hash
 * with dollar signs. ZandelPasswordMatches takes that text apart through PasswordParse and derives
 * again with the stored salt and count, so both directions must agree on the layout and on
 * PasswordDerive.
 */
#include "vector/core/vector_password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/codec.h"

namespace {

constexpr char kPasswordMarker[] = "$pbkdf2-sha256$";
constexpr int kPasswordSaltBytes = 16;
// PasswordParse demands exactly this size, so changing it makes existing stored hashes stop
// matching. The salt size can vary up to the limit below, since each stored form carries its own
// salt.
constexpr int kPasswordHashBytes = 32;
// Longest salt a stored form may carry; anything longer is malformed.
constexpr size_t kPasswordMaxSaltBytes = 64;

std::string PasswordBase64(const std::vector<uint8_t>& bytes) {
    uint8_t* out = nullptr;
    uint32_t length = 0;
    if (!Base64Encode(bytes.data(), static_cast<uint32_t>(bytes.size()), &out, &length)) return "";
    std::string text(reinterpret_cast<const char*>(out), length);
    FreeCodecBuffer(out);
    return text;
}

bool PasswordFromBase64(const std::string& text, std::vector<uint8_t>& bytes) {
    // An empty part counts as malformed, so a form lacking its salt or hash is refused.
    if (text.empty()) return false;
    uint8_t* out = nullptr;
    uint32_t length = 0;
    if (!Base64Decode(reinterpret_cast<const uint8_t*>(text.data()),
                      static_cast<uint32_t>(text.size()), &out, &length)) {
        return false;
    }
    bytes.assign(out, out + length);
    FreeCodecBuffer(out);
    return true;
}

bool PasswordDerive(const BaseString& password, const std::vector<uint8_t>& salt,
                    uint32_t iterations, std::vector<uint8_t>& hash) {
    hash.assign(kPasswordHashBytes, 0);
    return PKCS5_PBKDF2_HMAC(password.c_str(), password.Length(), salt.data(),
                             static_cast<int>(salt.size()), static_cast<int>(iterations),
                             EVP_sha256(), kPasswordHashBytes, hash.data()) == 1;
}

// The parts of a stored form; false for a malformed one or a count out of bounds.
bool PasswordParse(const BaseString& stored, uint32_t& iterations, std::vector<uint8_t>& salt,
                   std::vector<uint8_t>& hash) {
    std::string text(stored.c_str(), static_cast<size_t>(stored.Length()));
    const size_t markerLength = std::strlen(kPasswordMarker);
    if (text.compare(0, markerLength, kPasswordMarker) != 0) return false;
    std::string rest = text.substr(markerLength);
    // After the marker, "100000$salt$hash" has its first dollar at index 6, so the count is the
    // first six characters and the salt starts at index 7.
    size_t first = rest.find('$');
    if (first == std::string::npos) return false;
    size_t second = rest.find('$', first + 1);
    if (second == std::string::npos) return false;
    std::string count = rest.substr(0, first);
    // Ten digits can exceed 32 bits but fit easily in the 64-bit sum, so the loop cannot overflow.
    // The limit is then checked before the value is narrowed.
    if (count.empty() || count.size() > 10) return false;
    uint64_t value = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value == 0 || value > kZandelPasswordMaxIterations) return false;
    iterations = static_cast<uint32_t>(value);
    if (!PasswordFromBase64(rest.substr(first + 1, second - first - 1), salt)) return false;
    if (!PasswordFromBase64(rest.substr(second + 1), hash)) return false;
    return !salt.empty() && salt.size() <= kPasswordMaxSaltBytes &&
           hash.size() == static_cast<size_t>(kPasswordHashBytes);
}

}  // namespace

BaseString ZandelHashPassword(const BaseString& typed) {
    if (typed.IsEmpty()) return BaseString();
    std::vector<uint8_t> salt(kPasswordSaltBytes);
    if (RAND_bytes(salt.data(), kPasswordSaltBytes) != 1) return BaseString();
    std::vector<uint8_t> hash;
    if (!PasswordDerive(typed, salt, kZandelPasswordIterations, hash)) return BaseString();
    std::string form = kPasswordMarker + std::to_string(kZandelPasswordIterations) + "$" +
                       PasswordBase64(salt) + "$" + PasswordBase64(hash);
    return BaseString(form.c_str());
}

bool ZandelIsHashedPassword(const BaseString& stored) {
    return stored.StartsWithText(kPasswordMarker);
}

// Applying this twice changes nothing more, because a marked value is returned untouched. Hashing
// the same plain value on two occasions gives different text, as each call draws a new salt.
BaseString ZandelStoredPasswordForm(const BaseString& stored) {
    if (stored.IsEmpty() || ZandelIsHashedPassword(stored)) return stored;
    return ZandelHashPassword(stored);
}

bool ZandelPasswordMatches(const BaseString& stored, const BaseString& entry) {
    // Only a value without the marker is compared as text; a marked but malformed one goes on to
    // PasswordParse and fails there.
    if (!ZandelIsHashedPassword(stored)) return stored.Compare(entry.c_str()) == 0;
    uint32_t iterations = 0;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> expected;
    if (!PasswordParse(stored, iterations, salt, expected)) return false;
    std::vector<uint8_t> actual;
    if (!PasswordDerive(entry, salt, iterations, actual)) return false;
    // Both buffers hold 32 bytes here, one sized by PasswordDerive and the other checked by
    // PasswordParse. CRYPTO_memcmp takes a time that does not depend on where the bytes differ,
    // unlike memcmp.
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

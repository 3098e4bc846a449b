#pragma once
// The robot's secrets and fingerprints, through libsodium: the SHA-256 of a submission's bytes,
// an entrant's link token (random bits from the system's generator) and the hash under which the
// store keeps it, so that a copy of the database opens no entrant's page.
#include <string>
#include <string_view>

#include "base/text.h"

namespace vdx::robot {

// Lower-case hex of the SHA-256 of the bytes.
Text Sha256Hex(std::string_view bytes);
// The SHA-256 in base64, as a Content-Security-Policy names an inline script by its hash.
Text Sha256Base64(std::string_view bytes);
// 32 random bytes as 64 hex digits (256 bits); for link tokens, session ids and CSRF tokens.
Text NewSecret();
// What the store keeps of a token: its SHA-256.
inline Text TokenHash(std::string_view token) { return Sha256Hex(token); }
// A token as NewSecret makes it: 64 hex digits, nothing else (checked before any look-up).
bool IsSecretForm(std::string_view token);
// Compares in time independent of where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

// An Argon2id hash of a password for the store (crypto_pwhash_str), and its check.
Text PasswordHash(std::string_view password);
bool PasswordMatches(std::string_view hash, std::string_view password);

}  // namespace vdx::robot

#pragma once
// The server's small set of keyed hashes and random texts, all on OpenSSL: salted password hashes
// (PBKDF2 with SHA-256), token digests, and the HMAC-SHA256 signature of blob-storage requests.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ServerCrypto {

// Random bytes as lower-case hex, 2 characters per byte.
std::string RandomHex(size_t bytes);
// A random number in [0, bound).
uint32_t RandomBelow(uint32_t bound);

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>": never the password itself.
std::string HashPassword(std::string_view password, int iterations);
bool VerifyPassword(std::string_view password, std::string_view stored);

// SHA-256 of a text as lower-case hex: how tokens and registration codes are kept.
std::string Sha256Hex(std::string_view text);

std::string Base64Encode(std::string_view bytes);
// Nothing when the text is not Base64.
std::optional<std::string> Base64Decode(std::string_view text);

// Base64 of HMAC-SHA256(key, text): the Shared Key signature of a storage request.
std::string HmacSha256Base64(std::string_view key_bytes, std::string_view text);

}  // namespace ServerCrypto

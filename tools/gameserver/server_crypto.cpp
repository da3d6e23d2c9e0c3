/*
 * Provides the random values, password hashes, digests and encodings the server needs, built on
 * OpenSSL. HashPassword packs scheme, iterations, salt and hash into one text, and VerifyPassword
 * takes it apart and repeats the derivation with those values. Malformed input is answered with
 * false or an empty optional, while a failing random source or key derivation throws. No state is
 * kept between calls.
 */
#include "server_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace ServerCrypto {
namespace detail {

std::string ToHex(const unsigned char* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 15]);
  }
  return out;
}

// The reverse of ToHex, so it takes lower-case digits only. An odd length or any other character
// gives nothing; empty text gives an empty vector.
std::optional<std::vector<unsigned char>> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      char c = hex[i * 2 + k];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return std::nullopt;
      // For "3c" the value goes from 3 to 3 * 16 + 12 = 60.
      value = value * 16 + digit;
    }
    out[i] = static_cast<unsigned char>(value);
  }
  return out;
}

// The 32-byte result is also the length VerifyPassword demands of a stored hash; change both
// together.
std::vector<unsigned char> Pbkdf2(std::string_view password, const std::vector<unsigned char>& salt, int iterations) {
  std::vector<unsigned char> out(32);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}

}  // namespace detail

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
  return detail::ToHex(buffer.data(), bytes);
}

uint32_t RandomBelow(uint32_t bound) {
  uint32_t value = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) throw std::runtime_error("no random");
  // A bound of 0 gives 0 instead of a division by zero. The remainder is exactly even when the
  // bound divides 2^32, as the 32 characters of NewPassword do.
  return bound == 0 ? 0 : value % bound;
}

// The fresh salt gives equal passwords different texts. Storing the iterations keeps old hashes
// valid when the setting changes.
std::string HashPassword(std::string_view password, int iterations) {
  std::vector<unsigned char> salt(16);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random bytes");
  auto hash = detail::Pbkdf2(password, salt, iterations);
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + detail::ToHex(salt.data(), salt.size()) + "$" +
         detail::ToHex(hash.data(), hash.size());
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
  constexpr std::string_view kScheme = "pbkdf2-sha256$";
  if (stored.substr(0, kScheme.size()) != kScheme) return false;
  std::string_view rest = stored.substr(kScheme.size());
  size_t a = rest.find('$');
  // If the first separator is missing, b takes the same "not found" value, so the one check below
  // covers both.
  size_t b = a == std::string_view::npos ? a : rest.find('$', a + 1);
  if (b == std::string_view::npos) return false;
  int iterations = 0;
  for (char c : rest.substr(0, a)) {
    // The test comes before the multiplication: at most 10,000,000 * 10 + 9 is reached, which fits
    // an int.
    if (c < '0' || c > '9' || iterations > 10'000'000) return false;
    iterations = iterations * 10 + (c - '0');
  }
  auto salt = detail::FromHex(rest.substr(a + 1, b - a - 1));
  auto expected = detail::FromHex(rest.substr(b + 1));
  // An empty iteration field leaves 0 and is refused here. The length check keeps the comparison
  // below from reading past the stored hash.
  if (!salt || !expected || iterations < 1 || expected->size() != 32) return false;
  auto hash = detail::Pbkdf2(password, *salt, iterations);
  // Takes the same time wherever the bytes differ, unlike memcmp.
  return CRYPTO_memcmp(hash.data(), expected->data(), hash.size()) == 0;
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return detail::ToHex(digest, sizeof digest);
}

std::string Base64Encode(std::string_view bytes) {
  // The extra byte holds the closing zero that EVP_EncodeBlock writes; the resize below cuts it
  // off. For 32 bytes that is 44 + 1.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(written));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3 + 1, '\0');
  int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  size_t size = static_cast<size_t>(written);
  // EVP_DecodeBlock keeps the zero bytes that the padding stands for.
  if (!text.empty() && text.back() == '=') --size;
  // "QQ==" decodes to three bytes; the two padding signs take off two, leaving "A".
  if (text.size() > 1 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// Expects the raw key, so a key kept as Base64 must be decoded first, as Authorise does.
std::string HmacSha256Base64(std::string_view key_bytes, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key_bytes.data(), static_cast<int>(key_bytes.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size);
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), size));
}

}  // namespace ServerCrypto

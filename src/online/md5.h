#pragma once
// The MD5 message digest (RFC 1321), used to compare and publish file contents: content-update
// files against their version list, public records before upload, save files for the cloud copy.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MD5 {
 public:
  static constexpr int HashSize = 128;  // bits

  MD5() { Initialize(); }
  static std::unique_ptr<MD5> Create() { return std::make_unique<MD5>(); }

  // Digest of the whole input, or of `count` bytes from `offset`; each call starts afresh.
  std::vector<uint8_t> ComputeHash(const std::vector<uint8_t>& data);
  std::vector<uint8_t> ComputeHash(const uint8_t* data, int offset, int count);
  std::vector<uint8_t> ComputeHash(std::string_view text);

  void Initialize();
  // The digest of the text in Base64, as version lists and the translation replies carry it.
  static std::string Base64Digest(std::string_view text);
  static std::string Base64(const std::array<uint8_t, 16>& digest);
  // Adds bytes to the running digest.
  void HashCore(const uint8_t* data, int offset, int count);
  // Pads, appends the length and returns the digest; the object is then ready for a new message.
  std::array<uint8_t, 16> HashFinal();
  // The digest of the last ComputeHash or HashFinal.
  const std::array<uint8_t, 16>& Hash() const { return hash_; }

  void Dispose() {}
  void Dispose(bool disposing) {
    if (!disposing) Initialize();
  }

 private:
  static uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
  static uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
  static uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
  static uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
  static uint32_t ROTATE_LEFT(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
  void Transform(const uint8_t* block);
  static void Encode(uint8_t* output, const uint32_t* input, int length);
  static void Decode(uint32_t* output, const uint8_t* input, int length);

  std::array<uint32_t, 4> state_{};
  std::array<uint32_t, 2> count_{};  // bits, low word first
  std::array<uint8_t, 64> buffer_{};
  std::array<uint8_t, 16> hash_{};
};

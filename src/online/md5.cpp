/*
 * Computes MD5 digests by collecting input in a 64-byte buffer and folding each full block into
 * four 32-bit state words. ComputeHash runs the whole order of calls, Initialize, HashCore and
 * HashFinal; longer input can also be fed through repeated HashCore calls before one HashFinal.
 * These calls share state_, count_ and buffer_, so one object handles one message at a time. The
 * finished digest stays in hash_, where Base64Digest picks it up.
 */
#include "online/md5.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace MD5Detail {

// 0x80 and then zeros: the padding of the last block.
constexpr std::array<uint8_t, 64> kPadding = {0x80};

// Shift amounts per round and the sine-derived constants of RFC 1321, step by step.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

}  // namespace MD5Detail

// Leaves buffer_ and hash_ alone: with a zero count, HashCore writes the buffer from its start
// again, and Hash() still gives the previous digest.
void MD5::Initialize() {
  state_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
  count_ = {0, 0};
}

std::vector<uint8_t> MD5::ComputeHash(const std::vector<uint8_t>& data) {
  return ComputeHash(data.data(), 0, static_cast<int>(data.size()));
}

std::vector<uint8_t> MD5::ComputeHash(std::string_view text) {
  return ComputeHash(reinterpret_cast<const uint8_t*>(text.data()), 0, static_cast<int>(text.size()));
}

std::vector<uint8_t> MD5::ComputeHash(const uint8_t* data, int offset, int count) {
  Initialize();
  HashCore(data, offset, count);
  HashFinal();
  return std::vector<uint8_t>(hash_.begin(), hash_.end());
}

void MD5::HashCore(const uint8_t* data, int offset, int count) {
  if (count <= 0) return;
  const uint8_t* input = data + offset;
  uint32_t length = static_cast<uint32_t>(count);
  // The count is in bits, so the shift gives bytes and the mask the place in the block: after 70
  // bytes, 560 >> 3 is 70 and the index is 6.
  uint32_t index = (count_[0] >> 3) & 0x3F;
  uint32_t added = length << 3;
  count_[0] += added;
  // A sum smaller than what was added means the low word wrapped, so one is carried. The next line
  // adds the bits that length << 3 pushed out.
  if (count_[0] < added) ++count_[1];
  count_[1] += length >> 29;
  uint32_t part = 64 - index;
  uint32_t i = 0;
  // With index 6 and 130 new bytes, 58 complete the buffer, 64 are hashed straight from the input
  // and the last 8 start the buffer anew.
  if (length >= part) {
    std::memcpy(&buffer_[index], input, part);
    Transform(buffer_.data());
    for (i = part; i + 63 < length; i += 64) Transform(input + i);
    index = 0;
  }
  std::memcpy(&buffer_[index], input + i, length - i);
}

std::array<uint8_t, 16> MD5::HashFinal() {
  uint8_t bits[8];
  // The length must be encoded before the padding goes in, because HashCore counts the padding
  // too.
  Encode(bits, count_.data(), 8);
  uint32_t index = (count_[0] >> 3) & 0x3F;
  // Leaves exactly 8 bytes of a block for the length: index 3 pads 53 bytes, index 60 pads 60 and
  // spills into a second block. The result is 1 to 64, so the 0x80 byte is never left out.
  uint32_t pad = index < 56 ? 56 - index : 120 - index;
  HashCore(MD5Detail::kPadding.data(), 0, static_cast<int>(pad));
  HashCore(bits, 0, 8);
  Encode(hash_.data(), state_.data(), 16);
  state_ = {};
  count_ = {};
  buffer_ = {};
  Initialize();
  return hash_;
}

void MD5::Transform(const uint8_t* block) {
  uint32_t x[16];
  Decode(x, block, 64);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int step = 0; step < 64; ++step) {
    int round = step / 16;
    uint32_t f = 0;
    int k = 0;
    switch (round) {
      case 0:  // FF
        f = F(b, c, d);
        k = step;
        break;
      case 1:  // GG
        f = G(b, c, d);
        k = (5 * step + 1) % 16;
        break;
      case 2:  // HH
        f = H(b, c, d);
        k = (3 * step + 5) % 16;
        break;
      default:  // II
        f = I(b, c, d);
        k = (7 * step) % 16;
        break;
    }
    // Step 17, for example, is in round 1: it takes word (5 * 17 + 1) % 16 = 6 and rotates by 9.
    uint32_t rotated = ROTATE_LEFT(a + f + x[k] + MD5Detail::kSine[step], MD5Detail::kShift[round][step % 4]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  // Adding to the old state, rather than replacing it, chains this block to the ones before.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

// The length is in bytes and a multiple of 4. Shifting makes the low byte come first on any host:
// 0x67452301 becomes 01 23 45 67.
void MD5::Encode(uint8_t* output, const uint32_t* input, int length) {
  for (int i = 0, j = 0; j < length; ++i, j += 4) {
    output[j] = static_cast<uint8_t>(input[i] & 0xFF);
    output[j + 1] = static_cast<uint8_t>((input[i] >> 8) & 0xFF);
    output[j + 2] = static_cast<uint8_t>((input[i] >> 16) & 0xFF);
    output[j + 3] = static_cast<uint8_t>((input[i] >> 24) & 0xFF);
  }
}

void MD5::Decode(uint32_t* output, const uint8_t* input, int length) {
  for (int i = 0, j = 0; j < length; ++i, j += 4) {
    output[i] = uint32_t(input[j]) | (uint32_t(input[j + 1]) << 8) | (uint32_t(input[j + 2]) << 16) |
                (uint32_t(input[j + 3]) << 24);
  }
}

std::string MD5::Base64Digest(std::string_view text) {
  MD5 md5;
  md5.ComputeHash(text);
  return Base64(md5.Hash());
}

std::string MD5::Base64(const std::array<uint8_t, 16>& digest) {
  unsigned char encoded[32] = {};
  // 16 bytes become 24 characters and a terminating zero, which fits the 32; the returned size
  // leaves out the zero.
  const int size = EVP_EncodeBlock(encoded, digest.data(), static_cast<int>(digest.size()));
  return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(std::max(size, 0)));
}

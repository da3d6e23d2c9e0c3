/*
 * Compares the MD5 class with fixed digests of known texts and with OpenSSL's results for
 * generated data. The generated data is hashed whole, hashed again with the same object, and fed
 * in pieces through Initialize, HashCore and HashFinal. All of these must give the same digest.
 */
#include "online/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

namespace Md5Test {

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Holds two hex digits and the terminating zero.
  char cell[3];
  for (uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02x", b);
    out += cell;
  }
  return out;
}

std::vector<uint8_t> OpenSslMd5(const std::string& text) {
  // The buffer has room for OpenSSL's largest digest and is then cut to the size it reports.
  std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), out.data(), &size, EVP_md5(), nullptr);
  out.resize(size);
  return out;
}

}  // namespace Md5Test

TEST(MD5, MatchesTheRfc1321TestSuite) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"}};
  auto md5 = MD5::Create();
  for (const auto& [input, digest] : cases) EXPECT_EQ(Md5Test::Hex(md5->ComputeHash(input)), digest) << input;
}

TEST(MD5, AgreesWithOpenSslAcrossPaddingPathsAndChunkedInput) {
  MD5 md5;
  // Padding adds at least nine bytes to blocks of 64, so 55 bytes still fit one block and 56 need
  // a second; 119 and 120 repeat this one block later.
  for (int size : {1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 65537}) {
    std::string data(size_t(size), '\0');
    for (int i = 0; i < size; ++i) data[size_t(i)] = static_cast<char>((i * 131 + 7) & 0xFF);
    auto whole = md5.ComputeHash(data);
    EXPECT_EQ(whole, Md5Test::OpenSslMd5(data)) << size;
    // The same object again gives the same digest, and feeding it in odd pieces changes nothing.
    EXPECT_EQ(md5.ComputeHash(data), whole) << size;
    md5.Initialize();
    auto bytes = reinterpret_cast<const uint8_t*>(data.data());
    // For 65 bytes this passes 37 and then 28.
    for (int at = 0; at < size; at += 37) md5.HashCore(bytes, at, std::min(37, size - at));
    auto pieces = md5.HashFinal();
    EXPECT_EQ(std::vector<uint8_t>(pieces.begin(), pieces.end()), whole) << size;
  }
}

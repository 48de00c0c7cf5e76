/*
 * Computes a SHA-256 digest entirely within the header. Sha256Hex pads a copy of the input to
 * whole 64-byte blocks and feeds each block, in order, to Compress. Compress expands the block
 * into 64 words with ScheduleOf and mixes them into the running eight-word hash. The only state
 * carried from block to block is that Hash, passed by reference, and its eight words are finally
 * printed as hexadecimal.
 */
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace lullbrook::test_support {

namespace sha256_detail {

// One constant per round: round i of Compress adds kRounds[i] together with schedule word i.
constexpr std::array<uint32_t, 64> kRounds = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

using Hash = std::array<uint32_t, 8>;

// The 64 words of the message schedule of one 64-byte block.
inline std::array<uint32_t, 64> ScheduleOf(const char* block) {
  std::array<uint32_t, 64> w;
  for (int i = 0; i < 16; ++i) {
    w[i] = 0;
    // Reads four bytes big-endian, so 0x01 0x02 0x03 0x04 gives 0x01020304. The uint8_t cast stops
    // a negative char from filling the high bits with ones.
    for (int b = 0; b < 4; ++b) w[i] = w[i] << 8 | static_cast<uint8_t>(block[4 * i + b]);
  }
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    // uint32_t arithmetic wraps modulo 2^32, which this sum relies on.
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  return w;
}

// `hash` moved on by one 64-byte block.
inline void Compress(Hash& hash, const char* block) {
  const std::array<uint32_t, 64> w = ScheduleOf(block);
  // Works on copies, so the block's result can be added onto the hash it started from.
  auto [a, b, c, d, e, f, g, h] = hash;
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                        ((e & f) ^ (~e & g)) + kRounds[i] + w[i];
    const uint32_t t2 =
        (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const Hash worked = {a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) hash[i] += worked[i];
}

}  // namespace sha256_detail

// The SHA-256 digest of `bytes` in lower-case hexadecimal, as sha256sum
// prints it (FIPS 180-4).
inline std::string Sha256Hex(std::string_view bytes) {
  sha256_detail::Hash hash = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // The message, a one bit, zeros to 56 bytes mod 64, and the length in bits.
  std::string padded(bytes);
  padded.push_back('\x80');
  while (padded.size() % 64 != 56) padded.push_back('\0');
  const uint64_t bits = uint64_t{bytes.size()} * 8;
  // The bit count goes most significant byte first.
  for (int shift = 56; shift >= 0; shift -= 8) padded.push_back(static_cast<char>(bits >> shift));
  for (size_t block = 0; block < padded.size(); block += 64)
    sha256_detail::Compress(hash, padded.data() + block);
  std::string hex;
  for (const uint32_t word : hash) {
    char eight[9];
    // Nine bytes hold eight digits and the null that snprintf writes.
    std::snprintf(eight, sizeof eight, "%08x", word);
    hex += eight;
  }
  return hex;
}

}  // namespace lullbrook::test_support

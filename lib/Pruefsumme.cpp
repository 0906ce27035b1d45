/*
 * Computes SHA-256 over data that arrives in pieces of any size. Dazu cuts the input into 64-byte
 * blocks, holding an incomplete one in puffer_, and Block folds each full block into zustand_.
 * Ende sends the padding through Dazu as well, which leaves the buffer empty and zustand_ ready to
 * be written out as the digest. The hex and file functions are built on this sequence.
 */
#include "lib/Pruefsumme.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ordalis {

namespace {

constexpr std::uint32_t kRunden[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Rotates right; n must stay within 1 to 31, since 0 would shift by the full 32 bits, which is
// undefined.
constexpr std::uint32_t Drehen(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256()
    : zustand_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Block(const std::uint8_t* block) {
  std::uint32_t w[64];
  // Big-endian whatever the host: bytes 61 62 63 80 give 0x61626380. The casts come before the
  // shifts because a byte would otherwise be promoted to signed int.
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
           std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Drehen(w[i - 15], 7) ^ Drehen(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Drehen(w[i - 2], 17) ^ Drehen(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = zustand_[0], b = zustand_[1], c = zustand_[2], d = zustand_[3];
  std::uint32_t e = zustand_[4], f = zustand_[5], g = zustand_[6], h = zustand_[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 = h + (Drehen(e, 6) ^ Drehen(e, 11) ^ Drehen(e, 25)) + ((e & f) ^ (~e & g)) + kRunden[i] + w[i];
    const std::uint32_t t2 = (Drehen(a, 2) ^ Drehen(a, 13) ^ Drehen(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Added to the old state, not assigned, so the digest depends on all earlier blocks; sums wrap
  // modulo 2^32.
  zustand_[0] += a;
  zustand_[1] += b;
  zustand_[2] += c;
  zustand_[3] += d;
  zustand_[4] += e;
  zustand_[5] += f;
  zustand_[6] += g;
  zustand_[7] += h;
}

void Sha256::Dazu(std::string_view bytes) {
  const auto* daten = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t rest = bytes.size();
  laenge_ += rest;
  if (imPuffer_ > 0) {
    const std::size_t n = std::min(rest, puffer_.size() - imPuffer_);
    std::memcpy(puffer_.data() + imPuffer_, daten, n);
    imPuffer_ += n;
    daten += n;
    rest -= n;
    // Still short of a block: the bytes wait for the next call.
    if (imPuffer_ < puffer_.size()) return;
    Block(puffer_.data());
    imPuffer_ = 0;
  }
  for (; rest >= 64; daten += 64, rest -= 64) Block(daten);
  // At most 63 bytes are left here and the buffer is empty, so they fit at its start.
  std::memcpy(puffer_.data(), daten, rest);
  imPuffer_ = rest;
}

std::array<std::uint8_t, 32> Sha256::Ende() {
  // Taken before the padding goes through Dazu, which raises laenge_ too.
  const std::uint64_t bits = laenge_ * 8;
  // 0x80, zeros up to 56 bytes in the block, then the length in bits, big-endian.
  std::uint8_t schluss[72] = {0x80};
  // Counts the 0x80 byte: 3 buffered bytes give 53, plus 8 for the length makes 64. With 60
  // buffered the length no longer fits, so 60 + 8 more bytes fill two blocks.
  const std::size_t fuellung = (imPuffer_ < 56 ? 56 : 120) - imPuffer_;
  for (int i = 0; i < 8; ++i) schluss[fuellung + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Dazu(std::string_view(reinterpret_cast<const char*>(schluss), fuellung + 8));
  std::array<std::uint8_t, 32> digest{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(zustand_[i] >> (24 - 8 * j));
  return digest;
}

std::string AlsHex(const std::array<std::uint8_t, 32>& digest) {
  static constexpr char kZiffern[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (std::uint8_t b : digest) {
    hex += kZiffern[b >> 4];
    hex += kZiffern[b & 15];
  }
  return hex;
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 s;
  s.Dazu(bytes);
  return AlsHex(s.Ende());
}

std::optional<Dateipruefsumme> DateiPruefsumme(int fd) {
  Sha256 s;
  char puffer[1 << 16];
  std::int64_t stelle = 0;
  for (;;) {
    // A short read is harmless: the next one starts at stelle, and only 0 ends the loop.
    const ssize_t n = ::pread(fd, puffer, sizeof puffer, static_cast<off_t>(stelle));
    if (n == 0) break;
    if (n < 0) {
      // Interrupted before anything was read, so the same position is tried again.
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    s.Dazu(std::string_view(puffer, static_cast<std::size_t>(n)));
    stelle += n;
  }
  return Dateipruefsumme{AlsHex(s.Ende()), stelle};
}

}  // namespace ordalis

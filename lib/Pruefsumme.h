// Pruefsumme: SHA-256 (FIPS 180-4) of bytes and of open files, so that a record can tell whether a
// file still holds exactly the bytes it was made with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ordalis {

// The digest built up piece by piece: Dazu any number of times, then Ende once.
// Sha256 s; s.Dazu("ab"); s.Dazu("c"); s.Ende() -> the digest of "abc" (ba7816bf...).
class Sha256 {
 public:
  Sha256();
  void Dazu(std::string_view bytes);
  std::array<std::uint8_t, 32> Ende();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> zustand_;
  std::array<std::uint8_t, 64> puffer_{};
  std::size_t imPuffer_ = 0;
  std::uint64_t laenge_ = 0;  // bytes taken so far
};

// The digest in 64 lower-case hex digits: Sha256Hex("") -> "e3b0c442...b855".
std::string Sha256Hex(std::string_view bytes);
std::string AlsHex(const std::array<std::uint8_t, 32>& digest);

// The digest of the whole content of the open file, read with pread from its start (the file's
// offset is not moved, so several threads may share the descriptor), with the number of bytes read;
// nothing with errno set when reading fails.
struct Dateipruefsumme {
  std::string hex;
  std::int64_t groesse = 0;
};
std::optional<Dateipruefsumme> DateiPruefsumme(int fd);

}  // namespace ordalis

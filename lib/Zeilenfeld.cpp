/*
 * Turns a name into one output field, quoted the shell's way where needed. A first pass looks for
 * a reason to quote and returns the bytes as they are if it finds none; a second pass writes the
 * escaped form. Both use the same two tests, so whatever triggers quoting by its content is also
 * escaped.
 */
#include "lib/Zeilenfeld.h"

#include "lib/Namenszeichen.h"

namespace ordalis {

namespace {

bool IstC0(unsigned char b) { return b < 0x20 || b == 0x7F; }

// The length of the UTF-8 sequence at i when it encodes a character that shows nothing (the C1
// characters among them), else 0.
std::size_t Unsichtbar(std::string_view bytes, std::size_t i) {
  const auto b = [&](std::size_t j) { return static_cast<unsigned char>(bytes[j]); };
  const unsigned char erstes = b(i);
  const std::size_t laenge = erstes >= 0xF0 ? 4 : erstes >= 0xE0 ? 3 : erstes >= 0xC2 ? 2 : 0;
  if (laenge == 0 || erstes > 0xF4 || i + laenge > bytes.size()) return 0;
  // The mask keeps the lead byte's value bits: for length 3 it is 0x0F, so E2 80 8B gives 2, then
  // 0x80, then 0x200B.
  Zeichen c = erstes & (0x7F >> laenge);
  for (std::size_t j = 1; j < laenge; ++j) {
    if ((b(i + j) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i + j) & 0x3F);
  }
  // Overlong forms and surrogates are no character; AusUtf8 keeps them as bytes.
  const Zeichen kleinstes = laenge == 2 ? 0x80 : laenge == 3 ? 0x800 : 0x10000;
  if (c < kleinstes || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return IstUnsichtbar(c) ? laenge : 0;
}

void Hex(std::string& aus, unsigned char b) {
  constexpr char kZiffern[] = "0123456789ABCDEF";
  // Two digits are written even for small values, so a digit that follows in the name is not read
  // as part of the escape.
  aus += "\\x";
  aus += kZiffern[b >> 4];
  aus += kZiffern[b & 0xF];
}

}  // namespace

std::string AlsZeilenfeld(std::string_view bytes) {
  // A plain name that begins like the quoted form has to be quoted, or a reader would take it for
  // one.
  bool quoten = bytes.substr(0, 2) == "$'";
  for (std::size_t i = 0; i < bytes.size() && !quoten; ++i)
    quoten = IstC0(static_cast<unsigned char>(bytes[i])) || Unsichtbar(bytes, i) > 0;
  if (!quoten) return std::string(bytes);

  std::string aus = "$'";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    switch (b) {
      case '\t': aus += "\\t"; break;
      case '\n': aus += "\\n"; break;
      case '\r': aus += "\\r"; break;
      case '\\': aus += "\\\\"; break;
      case '\'': aus += "\\'"; break;
      default:
        if (const std::size_t laenge = Unsichtbar(bytes, i)) {
          for (std::size_t j = 0; j < laenge; ++j) Hex(aus, static_cast<unsigned char>(bytes[i + j]));
          // The loop's own ++i steps over the last byte of the sequence.
          i += laenge - 1;
        } else if (IstC0(b)) {
          Hex(aus, b);
        } else {
          aus += static_cast<char>(b);
        }
    }
  }
  return aus += '\'';
}

}  // namespace ordalis

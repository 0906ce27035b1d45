#include "lib/Zeilenfeld.h"

namespace ordalis {

namespace {

bool IstC0(unsigned char b) { return b < 0x20 || b == 0x7F; }

// Whether a C1 character (C2 80 to C2 9F) starts at i.
bool IstC1(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]) == 0xC2 && i + 1 < bytes.size() &&
         static_cast<unsigned char>(bytes[i + 1]) >= 0x80 && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
}

void Hex(std::string& aus, unsigned char b) {
  constexpr char kZiffern[] = "0123456789ABCDEF";
  aus += "\\x";
  aus += kZiffern[b >> 4];
  aus += kZiffern[b & 0xF];
}

}  // namespace

std::string AlsZeilenfeld(std::string_view bytes) {
  bool quoten = bytes.substr(0, 2) == "$'";
  for (std::size_t i = 0; i < bytes.size() && !quoten; ++i)
    quoten = IstC0(static_cast<unsigned char>(bytes[i])) || IstC1(bytes, i);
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
        if (IstC1(bytes, i)) {
          Hex(aus, b);
          Hex(aus, static_cast<unsigned char>(bytes[++i]));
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

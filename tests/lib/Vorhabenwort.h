// Wort: a line's outcome as the word --vorschau prints for it, for comparing in tests.
#pragma once

#include "lib/Herstellungsplan.h"

namespace ordalis::test {

inline const char* Wort(Vorhaben v) {
  switch (v) {
    case Vorhaben::Leer: return "leer";
    case Vorhaben::Neu: return "neu";
    case Vorhaben::Bereinigt: return "bereinigt";
    case Vorhaben::Vorhanden: return "vorhanden";
    case Vorhaben::Doppelt: return "doppelt";
    case Vorhaben::Ungueltig: return "ungueltig";
  }
  return "?";
}

}  // namespace ordalis::test

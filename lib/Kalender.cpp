/*
 * Builds lists of date texts for one year, with month lengths and week counts reckoned from the
 * Gregorian rules. The four series functions share one path: a year refused by JahrGilt gives an
 * empty list, otherwise Ziffern pads the numbers and each line is framed by davor and dahinter. No
 * state is kept between calls. The helpers for single values leave the year unchecked, so that
 * check rests with the series functions.
 */
#include "lib/Kalender.h"

#include <array>
#include <cstdio>
#include <string>

namespace ordalis {

namespace {

constexpr std::array<std::u32string_view, 12> kMonatsnamen{
    U"Januar", U"Februar", U"März", U"April", U"Mai", U"Juni",
    U"Juli", U"August", U"September", U"Oktober", U"November", U"Dezember"};

bool JahrGilt(int jahr) { return jahr >= 1 && jahr <= 9999; }

// Four-digit year, two-digit numbers: Ziffern(2027, 4) -> "2027", Ziffern(3, 2) -> "03".
Text Ziffern(int zahl, int stellen) {
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "%0*d", stellen, zahl);
  return AusUtf8(puffer);
}

// Day of the week of 1 January, 0 = Monday ... 6 = Sunday (Gauss's rule).
int WochentagNeujahr(int jahr) {
  // Counts from the year before, whose leap day is past by 1 January. For 2027: 2026 + 506 - 20 +
  // 5 = 2517, and 2517 % 7 = 4, a Friday.
  const int y = jahr - 1;
  return (y + y / 4 - y / 100 + y / 400) % 7;
}

}  // namespace

Text Monatsname(int monat) { return monat >= 1 && monat <= 12 ? Text(kMonatsnamen[monat - 1]) : Text(); }

bool IstSchaltjahr(int jahr) { return jahr % 4 == 0 && (jahr % 100 != 0 || jahr % 400 == 0); }

int TageImMonat(int jahr, int monat) {
  constexpr std::array<int, 12> kTage{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (monat < 1 || monat > 12) return 0;
  return kTage[monat - 1] + (monat == 2 && IstSchaltjahr(jahr) ? 1 : 0);
}

int KalenderwochenImJahr(int jahr) {
  const int neujahr = WochentagNeujahr(jahr);
  // 31 December lies 364 days after 1 January, or 365 in a leap year. As 364 is 52 * 7, a common
  // year ends on the weekday it began: 2026 gives 3 and 3, so 53 weeks.
  const int silvester = (neujahr + (IstSchaltjahr(jahr) ? 365 : 364)) % 7;
  return neujahr == 3 || silvester == 3 ? 53 : 52;
}

std::vector<Text> Monate(int jahr, Monatsform form, const Text& davor, const Text& dahinter) {
  std::vector<Text> aus;
  if (!JahrGilt(jahr)) return aus;
  const Text j = Ziffern(jahr, 4);
  for (int m = 1; m <= 12; ++m) {
    const Text nummer = Ziffern(m, 2);
    const Text name = Monatsname(m);
    Text mitte;
    switch (form) {
      case Monatsform::NummerName: mitte = nummer + U' ' + name; break;
      case Monatsform::JahrNummer: mitte = j + U'-' + nummer; break;
      case Monatsform::NameJahr: mitte = name + U' ' + j; break;
      case Monatsform::JahrNummerName: mitte = j + U'-' + nummer + U' ' + name; break;
    }
    aus.push_back(davor + mitte + dahinter);
  }
  return aus;
}

std::vector<Text> Quartale(int jahr, Quartalsform form, const Text& davor, const Text& dahinter) {
  std::vector<Text> aus;
  if (!JahrGilt(jahr)) return aus;
  const Text j = Ziffern(jahr, 4);
  for (int q = 1; q <= 4; ++q) {
    const Text quartal = U"Q" + Ziffern(q, 1);
    aus.push_back(davor + (form == Quartalsform::QuartalJahr ? quartal + U' ' + j : j + U' ' + quartal) + dahinter);
  }
  return aus;
}

std::vector<Text> Kalenderwochen(int jahr, const Text& davor, const Text& dahinter) {
  std::vector<Text> aus;
  if (!JahrGilt(jahr)) return aus;
  for (int w = 1; w <= KalenderwochenImJahr(jahr); ++w) aus.push_back(davor + U"KW " + Ziffern(w, 2) + dahinter);
  return aus;
}

std::vector<Text> TageDesMonats(int jahr, int monat, const Text& davor, const Text& dahinter) {
  std::vector<Text> aus;
  if (!JahrGilt(jahr)) return aus;
  // A month outside 1-12 still yields this prefix, but TageImMonat then returns 0, so the loop
  // does not run and the list stays empty.
  const Text jm = Ziffern(jahr, 4) + U'-' + Ziffern(monat, 2) + U'-';
  for (int t = 1; t <= TageImMonat(jahr, monat); ++t) aus.push_back(davor + jm + Ziffern(t, 2) + dahinter);
  return aus;
}

}  // namespace ordalis

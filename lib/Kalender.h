// Kalender: series of months, quarters, calendar weeks and days as lines for the editor.
// Years run from 1 to 9999 (proleptic Gregorian calendar); outside, a series is empty.
// Every line is davor + the date text + dahinter.
#pragma once

#include <vector>

#include "lib/Text.h"

namespace ordalis {

// The German name of a month 1-12: Monatsname(3) -> "März"; empty outside.
Text Monatsname(int monat);

bool IstSchaltjahr(int jahr);         // divisible by 4, but not by 100 unless by 400: 2000 yes, 1900 no
int TageImMonat(int jahr, int monat);  // TageImMonat(2024, 2) -> 29; 0 for a month outside 1-12

// The number of ISO 8601 weeks of a year: 53 when it begins or ends on a Thursday, else 52.
// 2026 -> 53, 2027 -> 52.
int KalenderwochenImJahr(int jahr);

enum class Monatsform {
  NummerName,      // "01 Januar"
  JahrNummer,      // "2027-01"
  NameJahr,        // "Januar 2027"
  JahrNummerName,  // "2027-01 Januar"
};

// The twelve months of the year: Monate(2027, Monatsform::JahrNummer, U"", U"") -> "2027-01" ... "2027-12".
std::vector<Text> Monate(int jahr, Monatsform form, const Text& davor, const Text& dahinter);

enum class Quartalsform {
  QuartalJahr,  // "Q1 2027"
  JahrQuartal,  // "2027 Q1"
};

// The four quarters: Quartale(2027, Quartalsform::JahrQuartal, U"", U"") -> "2027 Q1" ... "2027 Q4".
std::vector<Text> Quartale(int jahr, Quartalsform form, const Text& davor, const Text& dahinter);

// The ISO weeks of the year, two digits: Kalenderwochen(2026, U"", U"") -> "KW 01" ... "KW 53".
std::vector<Text> Kalenderwochen(int jahr, const Text& davor, const Text& dahinter);

// The days of a month as ISO dates: TageDesMonats(2024, 2, U"", U"") -> "2024-02-01" ... "2024-02-29".
std::vector<Text> TageDesMonats(int jahr, int monat, const Text& davor, const Text& dahinter);

}  // namespace ordalis

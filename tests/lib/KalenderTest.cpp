// Kalender: month, quarter, week and day series; leap years and week 53 checked against the C
// library's own calendar over whole centuries.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "lib/Kalender.h"

namespace ordalis {
namespace {

// Turns a whole series into UTF-8 strings, so the tests can compare it with ordinary literals,
// umlauts included.
std::vector<std::string> U8(const std::vector<Text>& zeilen) {
  std::vector<std::string> aus;
  for (const Text& z : zeilen) aus.push_back(NachUtf8(z));
  return aus;
}

TEST(KalenderTest, MonthNames) {
  const std::vector<std::string> namen{"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                       "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  // Months count from 1 and the vector from 0, so month 3 is compared with namen[2], "März".
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(NachUtf8(Monatsname(m)), namen[m - 1]) << m;
  // 0 and 13 lie just outside the range on either side; both give an empty text.
  EXPECT_EQ(Monatsname(0), Text());
  EXPECT_EQ(Monatsname(13), Text());
}

TEST(KalenderTest, MonthForms) {
  struct Fall {
    Monatsform form;
    const char *davor, *dahinter, *erster, *dritter, *letzter;
  };
  for (const Fall& f : {Fall{Monatsform::NummerName, "", "", "01 Januar", "03 März", "12 Dezember"},
                        Fall{Monatsform::JahrNummer, "", "", "2027-01", "2027-03", "2027-12"},
                        Fall{Monatsform::NameJahr, "", "", "Januar 2027", "März 2027", "Dezember 2027"},
                        Fall{Monatsform::JahrNummerName, "", "", "2027-01 Januar", "2027-03 März", "2027-12 Dezember"},
                        Fall{Monatsform::JahrNummer, "Ablage/", " Belege", "Ablage/2027-01 Belege",
                             "Ablage/2027-03 Belege", "Ablage/2027-12 Belege"}}) {
    SCOPED_TRACE(f.erster);
    const auto m = U8(Monate(2027, f.form, AusUtf8(f.davor), AusUtf8(f.dahinter)));
    // Has to stop the test on a mismatch, because m[11] below would otherwise read past the end of
    // a shorter series.
    ASSERT_EQ(m.size(), 12u);
    EXPECT_EQ(m[0], f.erster);
    EXPECT_EQ(m[2], f.dritter);
    EXPECT_EQ(m[11], f.letzter);
  }
  // The year is padded with zeros to four digits, so 33 becomes "0033".
  EXPECT_EQ(U8(Monate(33, Monatsform::JahrNummer, U"", U""))[0], "0033-01");
}

TEST(KalenderTest, Quarters) {
  EXPECT_EQ(U8(Quartale(2027, Quartalsform::QuartalJahr, U"", U"")),
            (std::vector<std::string>{"Q1 2027", "Q2 2027", "Q3 2027", "Q4 2027"}));
  EXPECT_EQ(U8(Quartale(2027, Quartalsform::JahrQuartal, U"Bilanz ", U"/")),
            (std::vector<std::string>{"Bilanz 2027 Q1/", "Bilanz 2027 Q2/", "Bilanz 2027 Q3/", "Bilanz 2027 Q4/"}));
}

TEST(KalenderTest, YearsOutsideGiveNothing) {
  for (int jahr : {0, -1, 10000}) {
    SCOPED_TRACE(jahr);
    EXPECT_TRUE(Monate(jahr, Monatsform::NameJahr, U"", U"").empty());
    EXPECT_TRUE(Quartale(jahr, Quartalsform::QuartalJahr, U"", U"").empty());
    EXPECT_TRUE(Kalenderwochen(jahr, U"", U"").empty());
    // Month 1 is valid, so the empty result can only come from the year; the two checks after the
    // loop turn this round, with a good year and a bad month.
    EXPECT_TRUE(TageDesMonats(jahr, 1, U"", U"").empty());
  }
  EXPECT_TRUE(TageDesMonats(2027, 0, U"", U"").empty());
  EXPECT_TRUE(TageDesMonats(2027, 13, U"", U"").empty());
}

TEST(KalenderTest, WeeksOfAYear) {
  struct Fall {
    int jahr, wochen;
  };
  // An ISO year has 53 weeks when 1 January is a Thursday, as in 2026, or when a leap year begins
  // on a Wednesday, as 2020 does. 2027 begins on a Friday and has 52.
  for (const Fall& f : {Fall{2020, 53}, Fall{2026, 53}, Fall{2027, 52}, Fall{2032, 53}, Fall{2021, 52},
                        Fall{2015, 53}, Fall{2000, 52}, Fall{2004, 53}}) {
    SCOPED_TRACE(f.jahr);
    EXPECT_EQ(KalenderwochenImJahr(f.jahr), f.wochen);
    const auto w = U8(Kalenderwochen(f.jahr, U"", U""));
    ASSERT_EQ(w.size(), static_cast<std::size_t>(f.wochen));
    EXPECT_EQ(w.front(), "KW 01");
    // Index 8 is the ninth week, the last one that needs a leading zero.
    EXPECT_EQ(w[8], "KW 09");
    EXPECT_EQ(w.back(), "KW " + std::to_string(f.wochen));
  }
  EXPECT_EQ(NachUtf8(Kalenderwochen(2027, U"Woche/", U" erledigt")[0]), "Woche/KW 01 erledigt");
}

// 28 December always lies in the last ISO week of its year; strftime's %V knows that week.
TEST(KalenderTest, WeekCountsAgreeWithTheCLibrary) {
  for (int jahr = 1902; jahr <= 2199; ++jahr) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 11 below means December.
    tm.tm_year = jahr - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 28;
    tm.tm_hour = 12;
    const std::time_t t = ::timegm(&tm);
    // %V is worked out from the weekday and the day of the year, which are not set by hand above;
    // gmtime_r fills them in, and stays in UTC as timegm does.
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char woche[8];
    // strftime returns 0 when the text does not fit, and the buffer must not be read then.
    ASSERT_GT(std::strftime(woche, sizeof woche, "%V", &utc), 0u);
    EXPECT_EQ(KalenderwochenImJahr(jahr), std::stoi(woche)) << jahr;
  }
}

TEST(KalenderTest, DaysOfAMonthAndLeapYears) {
  struct Fall {
    int jahr, monat;
    bool schaltjahr;
    const char* letzter;
  };
  // Century years are leap years only when divisible by 400: 2000 is one, 1900 and 2100 are not.
  // January 2024 shows that a leap year leaves other months alone.
  for (const Fall& f : {Fall{1900, 2, false, "1900-02-28"}, Fall{2000, 2, true, "2000-02-29"},
                        Fall{2024, 2, true, "2024-02-29"}, Fall{2100, 2, false, "2100-02-28"},
                        Fall{2027, 2, false, "2027-02-28"}, Fall{2027, 4, false, "2027-04-30"},
                        Fall{2027, 12, false, "2027-12-31"}, Fall{2024, 1, true, "2024-01-31"}}) {
    SCOPED_TRACE(f.letzter);
    EXPECT_EQ(IstSchaltjahr(f.jahr), f.schaltjahr);
    const auto t = U8(TageDesMonats(f.jahr, f.monat, U"", U""));
    ASSERT_FALSE(t.empty());
    // The first eight characters are year and month with their hyphens, so "2024-02-29" gives
    // "2024-02-" and the expected first day "2024-02-01".
    EXPECT_EQ(t.front(), std::string(f.letzter).substr(0, 8) + "01");
    EXPECT_EQ(t.back(), f.letzter);
    EXPECT_EQ(t.size(), static_cast<std::size_t>(TageImMonat(f.jahr, f.monat)));
  }
  EXPECT_EQ(NachUtf8(TageDesMonats(2027, 2, U"Tag ", U"/")[0]), "Tag 2027-02-01/");
}

// Every month length against the C library: the day after the last is the first of the next month.
TEST(KalenderTest, MonthLengthsAgreeWithTheCLibrary) {
  // Spans more than the 400 years after which the Gregorian leap year pattern repeats.
  for (int jahr = 1900; jahr <= 2400; ++jahr) {
    for (int monat = 1; monat <= 12; ++monat) {
      std::tm tm{};
      tm.tm_year = jahr - 1900;
      tm.tm_mon = monat - 1;
      // May name a day that does not exist, which timegm carries over into the next month. For
      // February 2027, 28 + 1 is 29 February and becomes 1 March; a wrong length of 29 would give
      // 2 March, and 27 would give 28 February.
      tm.tm_mday = TageImMonat(jahr, monat) + 1;
      tm.tm_hour = 12;
      const std::time_t t = ::timegm(&tm);
      std::tm utc{};
      ::gmtime_r(&t, &utc);
      EXPECT_EQ(utc.tm_mday, 1) << jahr << '-' << monat;
    }
  }
}

}  // namespace
}  // namespace ordalis

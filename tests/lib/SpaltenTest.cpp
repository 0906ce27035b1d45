// Spalten: TAB-separated lines and CSV/TSV tables as folder levels; quoting, doubled quotes,
// separators, line ends, empty cells and the choice of columns, and the tables it refuses.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lib/Spalten.h"
#include "tests/lib/TextZeigen.h"

namespace ordalis {
namespace {

using test::Zeigen;
using Liste = std::vector<std::string>;

std::vector<Text> Texte(const Liste& zeilen) {
  std::vector<Text> aus;
  for (const std::string& z : zeilen) aus.push_back(AusUtf8(z));
  return aus;
}

// Paths go through Zeigen, so a control character or a byte that is not UTF-8 appears in the
// expected strings as an escape: "\\xD" there stands for one carriage return in the path.
Liste Pfade(const Spaltenergebnis& e) {
  Liste aus;
  for (const Text& p : e.pfade) aus.push_back(Zeigen(p));
  return aus;
}

// A refused table: no path, and the reason.
void Abgelehnt(const Spaltenergebnis& e, const std::string& fehler) {
  // A refusal covers the whole table: rows read before the fault must not leave paths behind.
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(e.pfade.empty());
  EXPECT_EQ(NachUtf8(e.fehler), fehler);
}

// The rows of a table as "zeile:zelle|zelle".
Liste Zeilen(const Tabelle& t) {
  Liste aus;
  for (const Tabellenzeile& z : t.zeilen) {
    std::string zeile = std::to_string(z.zeile) + ":";
    // The bar goes between cells, so empty ones stay countable: "1:a||c|" is four cells, the
    // second and fourth empty. A row without cells and a row with one empty cell both come out as
    // just the number and colon.
    for (std::size_t i = 0; i < z.zellen.size(); ++i) zeile += (i ? "|" : "") + Zeigen(z.zellen[i]);
    aus.push_back(zeile);
  }
  return aus;
}

TEST(SpaltenAlsEbenenTest, CellsBecomeLevels) {
  struct Fall {
    const char* name;
    Liste zeilen;
    Spaltenwahl wahl;
    Liste erwartet;
  };
  // An empty choice takes all columns in their order; otherwise the numbers count from 1 and set
  // the order of the levels, so {3, 1} turns "1 2 3 4" into "3/1". A chosen column the row lacks
  // counts as an empty cell, which is dropped at the end of a path. An empty column that is not
  // chosen does no harm. Empty rows yield empty paths, so path i still belongs to row i.
  for (const Fall& f : {
           Fall{"two columns", {"Kunde A\tProjekt 1", "Kunde B\tProjekt 2"}, {}, {"Kunde A/Projekt 1", "Kunde B/Projekt 2"}},
           Fall{"one column stays", {"Kunde A", "Kunde B/Akten"}, {}, {"Kunde A", "Kunde B/Akten"}},
           Fall{"empty trailing cells dropped", {"a\tb\t\t", "a\t\t", "a\t \t"}, {}, {"a/b", "a", "a"}},
           Fall{"blank lines and rows of empty cells stay empty", {"", "\t\t", " ", "a"}, {}, {"", "", "", "a"}},
           Fall{"blanks around a cell dropped", {" Kunde A \t  Projekt 1 "}, {}, {"Kunde A/Projekt 1"}},
           Fall{"a slash in a cell is one more level", {"Kunde\t2027/Q1"}, {}, {"Kunde/2027/Q1"}},
           Fall{"other controls stay", {"a\x7f\tb\r"}, {}, {"a\x7f/b\\xD"}},
           Fall{"no-break space is no blank", {"a\t\u00a0"}, {}, {"a/\u00a0"}},
           Fall{"choice and order", {"1\t2\t3\t4"}, {3, 1}, {"3/1"}},
           Fall{"choice of a column the row lacks", {"1\t2", "1\t2\t3"}, {2, 3}, {"2", "2/3"}},
           Fall{"same column twice", {"a\tb"}, {2, 2}, {"b/b"}},
           Fall{"chosen columns around an empty one", {"a\t\tc"}, {1, 3}, {"a/c"}},
           Fall{"empty list", {}, {}, {}},
       }) {
    SCOPED_TRACE(f.name);
    const Spaltenergebnis e = SpaltenAlsEbenen(Texte(f.zeilen), f.wahl);
    EXPECT_TRUE(e.ok) << NachUtf8(e.fehler);
    EXPECT_TRUE(e.fehler.empty());
    EXPECT_EQ(Pfade(e), f.erwartet);
  }
}

TEST(SpaltenAlsEbenenTest, AnEmptyCellBeforeAFilledOneIsRefused) {
  struct Fall {
    const char* name;
    Liste zeilen;
    Spaltenwahl wahl;
    std::string fehler;
  };
  // The message names the first empty cell and the next filled one, by their column in the table
  // and not by their place in the choice: {2, 3} reports 2 and 3, not 1 and 2. The order of the
  // choice decides what comes before, so with {3, 1} the missing column 3 stands before column 1.
  // In the inner case the row above has a filled column 2, but it is not repeated, because column
  // 1 is filled.
  for (const Fall& f : {
           Fall{"inner", {"a\tb", "Kunde A\t\tProjekt"}, {}, "Zeile 2: Spalte 2 ist leer, Spalte 3 nicht."},
           Fall{"first", {"", "\tProjekt"}, {}, "Zeile 2: Spalte 1 ist leer, Spalte 2 nicht."},
           Fall{"blanks only", {"a\t  \t\tb"}, {}, "Zeile 1: Spalte 2 ist leer, Spalte 4 nicht."},
           Fall{"named by the chosen columns", {"a\t\tc"}, {2, 3}, "Zeile 1: Spalte 2 ist leer, Spalte 3 nicht."},
           Fall{"a missing column before", {"a\tb"}, {3, 1}, "Zeile 1: Spalte 3 ist leer, Spalte 1 nicht."},
           Fall{"the first refused row counts", {"\ta", "\tb"}, {}, "Zeile 1: Spalte 1 ist leer, Spalte 2 nicht."},
       }) {
    SCOPED_TRACE(f.name);
    Abgelehnt(SpaltenAlsEbenen(Texte(f.zeilen), f.wahl), f.fehler);
  }
}

TEST(TabelleZerlegenTest, Rfc4180) {
  struct Fall {
    const char* name;
    std::string_view inhalt;
    char trenner;
    Liste erwartet;
  };
  for (const Fall& f : {
           Fall{"plain, LF", "Kunde,Projekt\nA,B\n", ',', {"1:Kunde|Projekt", "2:A|B"}},
           Fall{"CR LF", "Kunde,Projekt\r\nA,B\r\n", ',', {"1:Kunde|Projekt", "2:A|B"}},
           Fall{"no line end at the end", "a,b\nc", ',', {"1:a|b", "2:c"}},
           Fall{"empty lines are rows", "a\n\r\n\nb\n", ',', {"1:a", "2:", "3:", "4:b"}},
           Fall{"empty text", "", ',', {}},
           Fall{"separator in quotes", "\"Müller, Hans\",x\n", ',', {"1:Müller, Hans|x"}},
           Fall{"doubled quotes", "\"sagt \"\"Hallo\"\"\",\"\"\"\"\n", ',', {"1:sagt \"Hallo\"|\""}},
           Fall{"empty quoted cell", "\"\",a,\"\"\n", ',', {"1:|a|"}},
           Fall{"line break in quotes, later lines counted on", "\"zwei\nZeilen\",x\r\ny\n\"drei\r\n\n\"\nz",
                ',', {"1:zwei\\xAZeilen|x", "3:y", "4:drei\\xD\\xA\\xA", "7:z"}},
           Fall{"empty cells", "a,,c,\n,\n", ',', {"1:a||c|", "2:|"}},
           Fall{"blanks and TABs around unquoted cells", " a , b\t,\tc \r\n", ',', {"1:a|b|c"}},
           Fall{"blanks in quotes kept, around quotes dropped", " \" a \" ,b\n", ',', {"1: a |b"}},
           Fall{"semicolon", "Kunde;Projekt\n\"A;1\";2,5\n", ';', {"1:Kunde|Projekt", "2:A;1|2,5"}},
           Fall{"tab", "Kunde\tProjekt\n\"A\tB\"\t \n\t\tc\n", '\t', {"1:Kunde|Projekt", "2:A\\x9B|", "3:||c"}},
           Fall{"pipe, comma is text", "a,b|c\n", '|', {"1:a,b|c"}},
           Fall{"UTF-8 and bytes that are not", "Größe,\xff\n", ',', {"1:Größe|\\xDCFF"}},
           Fall{"lone CR ends a line", "a\rb,c\r\rd\n\re", ',', {"1:a", "2:b|c", "3:", "4:d", "5:", "6:e"}},
           Fall{"lone CR in quotes counts as a line", "\"a\rb\"\nc", ',', {"1:a\\xDb", "3:c"}},
       }) {
    SCOPED_TRACE(f.name);
    // Splitting alone accepts empty cells anywhere, as in "a,,c,"; they are refused only when rows
    // become paths.
    const Tabelle t = TabelleZerlegen(f.inhalt, f.trenner);
    EXPECT_TRUE(t.ok) << NachUtf8(t.fehler);
    EXPECT_EQ(Zeilen(t), f.erwartet);
  }
}

TEST(TabelleZerlegenTest, MisplacedQuotesAreRefusedWithTheirLine) {
  const std::string falsch = "Zeile %: Anführungszeichen an falscher Stelle (in \"…\" wird \" verdoppelt).";
  // The text is taken by value, so the template stays intact for the next case. It must contain a
  // %, because replace throws when find returns npos.
  const auto zeile = [](std::string text, int n) { return text.replace(text.find('%'), 1, std::to_string(n)); };
  struct Fall {
    const char* name;
    std::string_view inhalt;
    std::string fehler;
  };
  for (const Fall& f : {
           Fall{"quote inside an unquoted cell", "a,b\nc,5\"Zoll\n", zeile(falsch, 2)},
           Fall{"text after the closing quote", "a\r\n\r\n\"b\"c,d\r\n", zeile(falsch, 3)},
           Fall{"single quote in quotes", "\"a\"\" b\"x\"\n", zeile(falsch, 1)},
           Fall{"after a line break in quotes", "\"a\nb\"\nc\"\n", zeile(falsch, 3)},
           Fall{"not closed", "a\n\"b,c\nd\n", "Zeile 2: Anführungszeichen nicht geschlossen."},
           Fall{"not closed after a doubled quote", "x\ny\n\"a\"\"", "Zeile 3: Anführungszeichen nicht geschlossen."},
       }) {
    SCOPED_TRACE(f.name);
    const Tabelle t = TabelleZerlegen(f.inhalt, ',');
    EXPECT_FALSE(t.ok);
    EXPECT_TRUE(t.zeilen.empty());
    EXPECT_EQ(NachUtf8(t.fehler), f.fehler);
    // The same fault has to come through the path form with the same message.
    Abgelehnt(TabelleAlsEbenen(f.inhalt, ','), f.fehler);
  }
}

TEST(TabelleAlsEbenenTest, RowsBecomePaths) {
  struct Fall {
    const char* name;
    std::string_view inhalt;
    char trenner;
    Spaltenwahl wahl;
    Liste erwartet;
  };
  // A header row gets no special treatment and becomes a path like the others, "Kunde/Projekt".
  // Blanks in quotes survive the splitting but not the step to levels, so the quoted "  " at the
  // end counts as empty and is dropped.
  for (const Fall& f : {
           Fall{"spreadsheet export with CR LF", "Kunde A;Projekt 1;;\r\nKunde B;\"Projekt; 2\";\r\n", ';', {},
                {"Kunde A/Projekt 1", "Kunde B/Projekt; 2"}},
           Fall{"chosen columns", "Nr,Kunde,Projekt\n1,A,X\n2,B,\n", ',', {2, 3}, {"Kunde/Projekt", "A/X", "B"}},
           Fall{"reordered", "1,A,X\n", ',', {3, 2}, {"X/A"}},
           Fall{"line break in a cell stays for the plan to refuse", "\"a\nb\",c\n", ',', {}, {"a\\xAb/c"}},
           Fall{"blank quoted cell at the end is empty", "a,\"  \"\n", ',', {}, {"a"}},
           Fall{"empty rows stay", "a\n\nb", '\t', {}, {"a", "", "b"}},
       }) {
    SCOPED_TRACE(f.name);
    const Spaltenergebnis e = TabelleAlsEbenen(f.inhalt, f.trenner, f.wahl);
    EXPECT_TRUE(e.ok) << NachUtf8(e.fehler);
    EXPECT_EQ(Pfade(e), f.erwartet);
  }
}

// Leading cells left empty are those of the row above, as a spreadsheet leaves a repeated first
// column empty, also over several levels and with chosen columns; not in the first row, not after
// an empty row, not below a shorter row, never between filled cells.
TEST(SpaltenAlsEbenenTest, LeadingEmptyCellsRepeatTheRowAbove) {
  // The third row takes Müller from the second, whose own first cell was empty too, so the
  // repetition works on the filled-in row and can run over several rows. A cell holding just a
  // blank counts as empty.
  EXPECT_EQ(Pfade(SpaltenAlsEbenen(Texte({"Müller\tHaus", "\tGarten", " \tKeller", "Schmidt\tHof"}))),
            (Liste{"Müller/Haus", "Müller/Garten", "Müller/Keller", "Schmidt/Hof"}));
  // Only the cells before the first filled one are taken over: the second row repeats 2024 and
  // März, the third just 2024.
  EXPECT_EQ(Pfade(SpaltenAlsEbenen(Texte({"2024\tMärz\tBelege", "\t\tKontoauszüge", "\tApril\tBelege"}))),
            (Liste{"2024/März/Belege", "2024/März/Kontoauszüge", "2024/April/Belege"}));
  // Leading is meant in the order of the choice. Column 2 comes first here and the second row
  // lacks it, so Müller is repeated before Garten.
  EXPECT_EQ(Pfade(SpaltenAlsEbenen(Texte({"Haus\tMüller", "Garten"}), {2, 1})), (Liste{"Müller/Haus", "Müller/Garten"}));
  EXPECT_EQ(Pfade(TabelleAlsEbenen("Müller,Haus\r\n,Garten\r\n", ',')), (Liste{"Müller/Haus", "Müller/Garten"}));
  struct Fall {
    const char* name;
    Liste zeilen;
    std::string fehler;
  };
  // Below the shorter row, column 1 could be taken from above but column 2 has nothing there, so
  // the message names column 2 and not column 1.
  for (const Fall& f : {
           Fall{"first row", {"\tHaus"}, "Zeile 1: Spalte 1 ist leer, Spalte 2 nicht."},
           Fall{"after an empty row", {"Müller\tHaus", "", "\tGarten"}, "Zeile 3: Spalte 1 ist leer, Spalte 2 nicht."},
           Fall{"below a shorter row", {"Müller", "\t\tKeller"}, "Zeile 2: Spalte 2 ist leer, Spalte 3 nicht."},
           Fall{"between filled cells", {"a\tb\tc", "x\t\tz"}, "Zeile 2: Spalte 2 ist leer, Spalte 3 nicht."},
       }) {
    SCOPED_TRACE(f.name);
    Abgelehnt(SpaltenAlsEbenen(Texte(f.zeilen)), f.fehler);
  }
}

// The line named is the line of the text the row begins on, line breaks in quotes counted.
TEST(TabelleAlsEbenenTest, AnEmptyInnerCellNamesTheLineOfItsRow) {
  Abgelehnt(TabelleAlsEbenen("a,b\n\"x\ny\",z\n\n,c\n", ','), "Zeile 5: Spalte 1 ist leer, Spalte 2 nicht.");
  EXPECT_EQ(NachUtf8(TabelleAlsEbenen("a\t\tb", '\t', {1, 2, 3}).fehler), "Zeile 1: Spalte 2 ist leer, Spalte 3 nicht.");
  // The first fault of the text counts, a cell's or a quote's.
  EXPECT_EQ(NachUtf8(TabelleAlsEbenen("a\r\n\r\n,b\r\nc\"\r\n", ',').fehler), "Zeile 3: Spalte 1 ist leer, Spalte 2 nicht.");
  EXPECT_EQ(NachUtf8(TabelleAlsEbenen("a\"\r\n,b\r\n", ',').fehler),
            "Zeile 1: Anführungszeichen an falscher Stelle (in \"…\" wird \" verdoppelt).");
}

// TAB lines and a TSV table without quotes give the same paths.
TEST(TabelleAlsEbenenTest, TsvWithoutQuotesIsTheClipboardForm) {
  const std::string tsv = "Kunde A\tProjekt 1\t\nKunde B\t\t\n\nKunde C\tProjekt 2\tAkten\n";
  Liste zeilen;
  // Cuts at each line feed and keeps the empty line as an empty entry. Text after the last line
  // feed would be lost, so tsv has to end with one.
  for (std::size_t a = 0, e; (e = tsv.find('\n', a)) != std::string::npos; a = e + 1) zeilen.push_back(tsv.substr(a, e - a));
  EXPECT_EQ(Pfade(TabelleAlsEbenen(tsv, '\t')), Pfade(SpaltenAlsEbenen(Texte(zeilen))));
  // Fixed paths as well, since the comparison above would also hold if both forms were wrong in
  // the same way.
  EXPECT_EQ(Pfade(TabelleAlsEbenen(tsv, '\t')), (Liste{"Kunde A/Projekt 1", "Kunde B", "", "Kunde C/Projekt 2/Akten"}));
}

}  // namespace
}  // namespace ordalis

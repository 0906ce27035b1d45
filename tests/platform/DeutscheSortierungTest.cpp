#include "platform/DeutscheSortierung.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lib/Text.h"

namespace ordalis::plattform {
namespace {

// The test that sends names to the exact comparison: a character counts when an s, a, o, u or +
// weight stands anywhere among its primary weights, not only at the start of an expansion.
TEST(GrundgewichtWieSAOUPlus, JedesGewichtEinerErweiterung) {
  struct Fall { char32_t c; bool erwartet; const char* warum; };
  const Fall faelle[] = {
      {U's', true, "s selbst"},          {U'A', true, "A klein wie a"},
      {U'o', true, "o selbst"},          {U'u', true, "u selbst"},
      {U'+', true, "+ selbst"},          {U'á', true, "a mit Akzent"},
      {U'å', true, "a mit Ring"},        {U'š', true, "s mit Hatschek"},
      {U'ø', true, "o mit Strich"},      {U'Ó', true, "O mit Akzent"},
      {U'＋', false, "breites +: nicht mit + umgestellt"},        {U'ſ', true, "langes s"},
      {U'æ', true, "ae, a vorn"},        {U'Œ', true, "oe, o vorn"},
      {U'ﬆ', true, "st, s vorn"},        {U'№', true, "no, o hinten"},
      {U'\u3371', true, "hpa, a hinten"}, {U'\u33C7', true, "co., o in der Mitte"},
      {U'\u3374', true, "bar, a in der Mitte"}, {U'\u2116', true, "№ als Nummer"},
      {U'\u2170', false, "römisch i"},   {U'\u2173', false, "römisch iv"},
      {U'\u2175', false, "römisch vi"},  {U'\u33A1', false, "m²"},
      {U'b', false, "b"},                {U'é', false, "e mit Akzent"},
      {U'1', false, "Ziffer"},           {U'-', false, "Bindestrich: kein Grundgewicht"},
      {U'\'', false, "Apostroph"},       {U'þ', false, "th"},
      {U'ƒ', false, "f mit Haken"},      {U'µ', false, "Mikro"},
      {U'½', false, "ein Halb"},         {U'€', false, "Euro"},
      {U'\u00A0', false, "festes Leerzeichen"}, {U'ß', true, "ß wie ss"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.warum);
    EXPECT_EQ(GrundgewichtWieSAOUPlus(f.c), f.erwartet);
  }
}

// The table of ASCII weights must stay usable with the tailored collation (else every German
// list would fall back to the collator's keys), and its keys must order as the collator compares:
// every text of one or two printable ASCII characters against every other.
TEST(Schluesselbauer, AsciiTabelleVergleichtWieDerKollator) {
  ASSERT_TRUE(Schluesselbauer::AsciiTauglich(U"Kapitel 10 - co-op's (Entwurf)"));
  EXPECT_FALSE(Schluesselbauer::AsciiTauglich(U"Preis \u00A0€"));
  std::vector<Text> texte;
  for (char32_t a = 0x20; a < 0x7F; ++a) {
    texte.push_back(Text(1, a));
    for (char32_t b : {U' ', U'\'', U'-', U'+', U'0', U'a', U'S', U'z', U'~'}) texte.push_back(Text{a, b});
  }
  std::vector<std::vector<std::uint8_t>> schluessel(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) Schluesselbauer::AnhaengenAscii(texte[i], schluessel[i]);
  for (std::size_t i = 0; i < texte.size(); ++i) {
    for (std::size_t j = 0; j < texte.size(); ++j) {
      const int tabelle = schluessel[i] < schluessel[j] ? -1 : schluessel[j] < schluessel[i] ? 1 : 0;
      ASSERT_EQ(tabelle, KollationVergleichen(texte[i], texte[j]))
          << NachUtf8(texte[i]) << " <> " << NachUtf8(texte[j]);
    }
  }
}

}  // namespace
}  // namespace ordalis::plattform

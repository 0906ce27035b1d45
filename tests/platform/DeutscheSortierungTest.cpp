#include "platform/DeutscheSortierung.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace ordalis::plattform

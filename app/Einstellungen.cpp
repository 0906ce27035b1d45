#include "app/Einstellungen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "lib/_lx_ZeichenEinfach_1.h"
#include "ui/TextQt.h"

namespace ordalis {

namespace {

struct Eintrag {
  QWidget* EinstellungsFenster::*fenster;
  const char* name;
  const char32_t* standard;
};

// The string-value controls in the order of the file; the size label goes in second place.
constexpr Eintrag kTexte[] = {
    {&EinstellungsFenster::aa, "RiHaupt", U""},
    {&EinstellungsFenster::ll, "Ri1", U""},
    {&EinstellungsFenster::ll, "Ri2", U""},
    {&EinstellungsFenster::ll, "Ri3", U""},
    {&EinstellungsFenster::ll, "Ri4", U""},
    {&EinstellungsFenster::ss, "Ri1", U"mein Name 1\tmein Name 2"},
    {&EinstellungsFenster::ss, "Ri2", U""},
    {&EinstellungsFenster::ss, "Ri3", U""},
    {&EinstellungsFenster::ss, "Ri4", U""},
    {&EinstellungsFenster::zz, "EdDavor", U"davor"},
    {&EinstellungsFenster::zz, "EdDahinter", U"dahinter"},
    {&EinstellungsFenster::ff, "EdZeichenVor", U""},
    {&EinstellungsFenster::ff, "EdZeichenHint", U""},
    {&EinstellungsFenster::ff, "EdZeichenEnt", U""},
    {&EinstellungsFenster::ff, "EdZeichenErs", U""},
    {&EinstellungsFenster::ff, "EdZeichenMit", U""},
};

struct Option {
  const char* name;
  std::int32_t standard;
};

constexpr Option kOptionen[] = {
    {"CheSchalterKopieSichtbar", 1},
    {"CheAutoSelect", 0},
    {"CheReturnTaste", 0},
    {"CheTxt", 1},
};

// The list without CR LF at both ends (BeidseitsAbschneiden) and then without any character of
// code 32 or below there (OhneSteuerzeichenAmRand); the second includes the first, and a view
// spares copying a long list.
std::u32string_view Getrimmt(std::u32string_view liste) {
  while (!liste.empty() && liste.front() <= 32) liste.remove_prefix(1);
  while (!liste.empty() && liste.back() <= 32) liste.remove_suffix(1);
  return liste;
}

// A text with CR LF line breaks as an editor holds it.
QString FuerEditor(const Text& text) { return NachQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

bool HistorieVerschieben(const Text& listeBeimStart, const Text& aktuelleListe) {
  const std::u32string_view aktuell = Getrimmt(aktuelleListe);
  return !aktuell.empty() && aktuell != Getrimmt(listeBeimStart);
}

IniErgebnis EinstellungenLadenSpeichern(const EinstellungsFenster& fenster, const Text& pfad, bool laden,
                                        Text& listeBeimStart) {
  // Every control is looked up first: a missing one would drop its block from the file.
  QList<QObject*> texte;
  for (const Eintrag& e : kTexte) {
    QWidget* f = fenster.*e.fenster;
    QObject* control = f != nullptr ? f->findChild<QObject*>(QLatin1String(e.name)) : nullptr;
    if (control == nullptr)
      return {false, QStringLiteral("Das Bedienelement %1 fehlt; die Einstellungen wurden nicht %2.")
                         .arg(QLatin1String(e.name), laden ? QStringLiteral("geladen") : QStringLiteral("gespeichert"))};
    texte.append(control);
  }
  QList<QObject*> optionen;
  QList<QCheckBox*> kaestchen;
  for (const Option& o : kOptionen) {
    auto* box = fenster.ee != nullptr ? fenster.ee->findChild<QCheckBox*>(QLatin1String(o.name)) : nullptr;
    if (box == nullptr)
      return {false, QStringLiteral("Das Bedienelement %1 fehlt; die Einstellungen wurden nicht %2.")
                         .arg(QLatin1String(o.name), laden ? QStringLiteral("geladen") : QStringLiteral("gespeichert"))};
    optionen.append(box);
    kaestchen.append(box);
  }
  auto* editor = qobject_cast<QPlainTextEdit*>(texte.front());
  if (editor == nullptr) return {false, QStringLiteral("RiHaupt ist kein Editor; die Einstellungen wurden nicht geladen.")};

  // The history lists 1 (newest) to 4 (oldest).
  QPlainTextEdit* const verlauf[] = {qobject_cast<QPlainTextEdit*>(texte[1]), qobject_cast<QPlainTextEdit*>(texte[2]),
                                     qobject_cast<QPlainTextEdit*>(texte[3]), qobject_cast<QPlainTextEdit*>(texte[4])};
  auto historie = [&](int i) { return verlauf[i - 1]; };
  QStringList historieVorher;
  const bool verschieben = !laden && HistorieVerschieben(listeBeimStart, TextAusEditor(*editor));
  if (verschieben) {
    for (int i = 1; i <= 4; ++i) historieVorher.append(historie(i) != nullptr ? historie(i)->toPlainText() : QString());
    for (int i = 4; i >= 2; --i)
      if (historie(i) != nullptr) historie(i)->setPlainText(historieVorher[i - 2]);
    if (historie(1) != nullptr) historie(1)->setPlainText(FuerEditor(listeBeimStart));
  }

  // The font size travels as the caption of a label that is never shown, in the second block.
  const int groesse = editor->font().pointSize();
  const auto groesseEtikett = std::make_unique<QLabel>();
  if (!laden) groesseEtikett->setText(QString::number(groesse));
  texte.insert(1, groesseEtikett.get());

  std::vector<Text> standardTexte;
  for (const Eintrag& e : kTexte) standardTexte.emplace_back(e.standard);
  standardTexte.insert(standardTexte.begin() + 1, AusQt(QString::number(groesse)));
  std::vector<std::int32_t> standardZahlen;
  for (const Option& o : kOptionen) standardZahlen.push_back(o.standard);

  const IniErgebnis ergebnis = IniControls(laden, pfad, texte, standardTexte, optionen, standardZahlen);
  if (!laden) {
    // A failed save leaves the history as it was, so that saving again does not shift it twice.
    if (!ergebnis.ok && verschieben)
      for (int i = 1; i <= 4; ++i)
        if (historie(i) != nullptr) historie(i)->setPlainText(historieVorher[i - 1]);
    return ergebnis;
  }
  if (!ergebnis.ok) return ergebnis;

  for (QCheckBox* box : kaestchen) box->setTristate(false);
  listeBeimStart = TextAusEditor(*editor);
  // A damaged file must not make the editor unusable: sizes outside 1..1000 points and numbers too
  // long to read leave the size as it is.
  try {
    const std::int64_t neu = ZiffernAlsZahl(AusQt(groesseEtikett->text()));
    if (neu >= 1 && neu <= 1000) {
      QFont schrift = editor->font();
      schrift.setPointSize(static_cast<int>(neu));
      editor->setFont(schrift);
    }
  } catch (const UmwandlungsFehler&) {
  }
  return ergebnis;
}

}  // namespace ordalis

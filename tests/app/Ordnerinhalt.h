// What a run of the program left in a folder and what it printed, as the end-to-end tests of the
// command line compare them: every entry below a folder, shown short in a failure message, a
// file's bytes, and the lines of an output.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace ordalis::test {

// Every entry below the folder, relative, folders with a trailing '/'; links not entered:
// {"Jahr/", "Jahr/Monat/", "notiz.txt"}.
inline std::set<std::string> Inhalt(const std::string& ordner) {
  namespace fs = std::filesystem;
  std::set<std::string> inhalt;
  for (auto it = fs::recursive_directory_iterator(ordner); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relativ = it->path().lexically_relative(ordner).native();
    inhalt.insert(it->is_directory() && !it->is_symlink() ? relativ + '/' : relativ);
  }
  return inhalt;
}

// The entries separated by blanks; of many, the first twelve and their number.
inline QString Zeigen(const std::set<std::string>& eintraege) {
  QStringList liste;
  for (const std::string& e : eintraege) {
    if (liste.size() == 12) return liste.join(' ') + QStringLiteral(" ... (%1)").arg(eintraege.size());
    liste << QString::fromStdString(e);
  }
  return liste.join(' ');
}

// A file's bytes; "" when it cannot be read.
inline std::string DateiLesen(const std::string& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
}

// Writes the file anew with these bytes.
inline void DateiSchreiben(const std::string& datei, std::string_view inhalt) {
  std::ofstream(datei, std::ios::binary | std::ios::trunc).write(inhalt.data(), std::streamsize(inhalt.size()));
}
inline void DateiSchreiben(const std::string& datei, const std::string& inhalt) {
  DateiSchreiben(datei, std::string_view(inhalt));
}
inline void DateiSchreiben(const std::string& datei, const char* inhalt) {
  DateiSchreiben(datei, std::string_view(inhalt));
}
inline void DateiSchreiben(const std::string& datei, const QByteArray& inhalt) {
  DateiSchreiben(datei, std::string_view(inhalt.constData(), std::size_t(inhalt.size())));
}

// The lines of an output, without their line ends.
inline QByteArrayList Zeilen(const QByteArray& text) {
  QByteArrayList zeilen = text.split('\n');
  if (!zeilen.isEmpty() && zeilen.back().isEmpty()) zeilen.pop_back();
  return zeilen;
}

}  // namespace ordalis::test

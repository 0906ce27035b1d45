// The conversion between QString and the library's text, and the editor's lines.
#include "Hilfen.h"

using namespace ordalis;

// Checks that text survives the way from QString to the library's text and back, and that an
// editor's content is read with the right line breaks. Qt Test runs each test once per row of the
// slot with the same name plus "_data".
class TextQtTest : public QObject {
  Q_OBJECT

 private slots:
  void umwandlung_data() {
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QList<uint>>("zeichen");
    QTest::newRow("leer") << QString() << QList<uint>{};
    QTest::newRow("Umlaute") << QStringLiteral("äß") << QList<uint>{0xE4, 0xDF};
    // The emoji is a surrogate pair in the QString, so three UTF-16 units become two code points.
    QTest::newRow("außerhalb der BMP") << QStringLiteral("a\U0001F600") << QList<uint>{'a', 0x1F600};
    QTest::newRow("Byte-Ersatz bleibt einzeln") << QString(QChar(0xDCFF)) + 'x' << QList<uint>{0xDCFF, 'x'};
    QTest::newRow("einzelnes hohes Surrogat") << QString(QChar(0xD800)) << QList<uint>{0xD800};
    // A low surrogate before a high one is no pair, so neither direction may join them.
    QTest::newRow("vertauschtes Paar") << QString(QChar(0xDC00)) + QChar(0xD800) << QList<uint>{0xDC00, 0xD800};
  }
  void umwandlung() {
    QFETCH(QString, qt);
    QFETCH(QList<uint>, zeichen);
    const Text text = AusQt(qt);
    // Checking the code points too catches errors that the way back would cancel out.
    QCOMPARE(QList<uint>(text.begin(), text.end()), zeichen);
    QCOMPARE(NachQt(text), qt);
  }

  // A file name that is not valid UTF-8 keeps its bytes through the window's text.
  void ungueltigesUtf8() {
    // 0xC3 opens a two-byte sequence, but "(" cannot continue it.
    const std::string bytes = "Akte\xFF\xC3(";
    QCOMPARE(NachUtf8(AusQt(NachQt(AusUtf8(bytes)))), bytes);
  }

  void zeilen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("ganz");
    QTest::newRow("leer") << "" << QStringList{""} << "";
    QTest::newRow("eine") << "a" << QStringList{"a"} << "a";
    // The final break yields an empty last line, and no further CRLF follows it.
    QTest::newRow("Umbruch am Ende") << "a\nb\n" << QStringList{"a", "b", ""} << "a\r\nb\r\n";
    QTest::newRow("Zeilentrenner") << QStringLiteral("a\u2028b") << QStringList{"a", "b"} << "a\r\nb";
    // QPlainTextEdit::toPlainText() turns U+00A0 into a plain space, so reading through it would
    // fail here.
    QTest::newRow("geschützte Leerzeichen bleiben") << QStringLiteral("\u00A0a") << QStringList{QStringLiteral("\u00A0a")}
                                                   << QStringLiteral("\u00A0a");
  }
  void zeilen() {
    QFETCH(QString, text);
    QFETCH(QStringList, zeilen);
    QFETCH(QString, ganz);
    QPlainTextEdit editor;
    editor.setPlainText(text);
    QStringList gelesen;
    for (const Text& zeile : ZeilenAusEditor(editor)) gelesen << NachQt(zeile);
    QCOMPARE(gelesen, zeilen);
    QCOMPARE(NachQt(TextAusEditor(editor)), ganz);
  }
};

QTEST_MAIN(TextQtTest)
#include "TextQtTest.moc"

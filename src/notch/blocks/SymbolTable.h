#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// Draws symbol names ("music.note", "tray.full.fill", ...) with glyphs of the
// Material Design Icons font. The names stay the identifiers everywhere; this
// table is the one place that decides how each looks. A name the table does
// not know shows the fallback glyph, so a gap is visible rather than blank.
//
// QML: the singleton "Symbols"; the `Symbol` component draws through it.
class SymbolTable : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Symbols)
  QML_SINGLETON
  // Family to set on a Text that shows glyph(); empty when the font file is
  // missing (the glyphs then show as the default font's missing-glyph box).
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
  Q_PROPERTY(QString fallback READ fallback CONSTANT)

 public:
  struct Entry {
    const char* name;
    const char* glyphName;  // the font's own name for the glyph
    char32_t codePoint;
  };

  static constexpr char32_t kFallbackCodePoint = 0xF625;  // help-circle-outline

  explicit SymbolTable(QObject* parent = nullptr);

  // The text holding the glyph for `name`. `variableValue` (0...1, negative
  // for none) picks a fuller or emptier variant where the font has steps for
  // it (the speaker's waves); other names ignore it.
  Q_INVOKABLE static QString glyph(const QString& name, double variableValue = -1);
  static char32_t codePoint(const QString& name, double variableValue = -1);
  Q_INVOKABLE static bool contains(const QString& name);

  static QString fontFamily();
  static QString fallback();
  // Path of the font file in use, empty when none of the known places has it.
  static QString fontPath();

  static QStringList names();
  static const Entry* entries(int* count);
};

}  // namespace pebra

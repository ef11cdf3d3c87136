/*
 * Checks the symbol table against three things: the names the program draws, the glyph list
 * shipped with the icon font, and the Symbol component in QML. The name tests look up kNeeded and
 * a few near misses, so a missing entry and an overly loose match both fail. The table test walks
 * the raw entries once for order and once against the font's name list, which fontGlyphNames
 * parses from an installed file. The last tests cover glyphs that depend on a value and the path
 * from a QML name to the text and font of the item. The icon font and its SCSS file must be
 * installed, or the table test stops early.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScopedPointer>

#include <cstring>

#include "notch/blocks/SymbolTable.h"

using pebra::SymbolTable;

namespace {

// Every symbol name the program draws: strip buttons and their picker, page
// parts, widget kinds, settings tabs, device kinds, alerts, reminders, the
// volume and brightness indicator, weather, media controls, tray, drop
// actions, tasks, timer, photos, onboarding.
const char* const kNeeded[] = {
    "airpodspro",
    "app.dashed",
    "applewatch",
    "archivebox",
    "arrow.clockwise",
    "arrow.counterclockwise",
    "arrow.down",
    "arrow.left.arrow.right",
    "arrow.up",
    "arrow.up.arrow.down",
    "arrow.up.circle.fill",
    "arrow.up.left.and.arrow.down.right",
    "arrow.uturn.backward",
    "backward.fill",
    "battery.100",
    "battery.25percent",
    "battery.75percent",
    "bell",
    "bell.fill",
    "bluetooth",
    "bolt.fill",
    "calendar",
    "calendar.badge.clock",
    "camera.fill",
    "cart.fill",
    "chart.bar.fill",
    "checklist",
    "checkmark",
    "checkmark.circle",
    "checkmark.circle.fill",
    "chevron.down",
    "chevron.left",
    "chevron.right",
    "chevron.up.chevron.down",
    "circle",
    "circle.lefthalf.filled",
    "clock",
    "cloud",
    "cloud.bolt.fill",
    "cloud.drizzle.fill",
    "cloud.fill",
    "cloud.fog.fill",
    "cloud.moon.fill",
    "cloud.rain.fill",
    "cloud.snow.fill",
    "cloud.sun",
    "cloud.sun.fill",
    "command",
    "cpu",
    "creditcard.fill",
    "cup.and.saucer.fill",
    "cursorarrow",
    "cursorarrow.click.2",
    "desktopcomputer",
    "display",
    "doc",
    "doc.badge.arrow.up",
    "doc.fill",
    "doc.on.clipboard",
    "doc.on.doc",
    "doc.zipper",
    "dock.rectangle",
    "dot.radiowaves.left.and.right",
    "dot.square",
    "drop",
    "drop.fill",
    "ellipsis",
    "envelope.fill",
    "exclamationmark",
    "exclamationmark.triangle",
    "exclamationmark.triangle.fill",
    "eye",
    "eye.slash.fill",
    "eyedropper",
    "fanblades",
    "figure.stand",
    "figure.walk",
    "flame.fill",
    "folder.fill",
    "forward.end.fill",
    "forward.fill",
    "gamecontroller",
    "gearshape",
    "gearshape.fill",
    "globe",
    "hand.raised",
    "headphones",
    "heart",
    "heart.fill",
    "hifispeaker",
    "hourglass",
    "house",
    "internaldrive",
    "iphone",
    "keyboard",
    "keyboard.fill",
    "line.3.horizontal",
    "link",
    "list.bullet",
    "livephoto",
    "lock.fill",
    "macwindow",
    "magicmouse",
    "magnifyingglass",
    "memorychip",
    "menubar.rectangle",
    "message.fill",
    "mic.fill",
    "minus",
    "moon.fill",
    "moon.stars",
    "moon.stars.fill",
    "moon.zzz.fill",
    "music.note",
    "network",
    "note.text",
    "paintbrush.fill",
    "paperplane.fill",
    "pause.fill",
    "phone.fill",
    "photo",
    "photo.fill",
    "photo.on.rectangle.angled",
    "pin",
    "pin.fill",
    "play.fill",
    "plus",
    "power",
    "powerplug.fill",
    "printer",
    "questionmark",
    "rectangle.split.3x1",
    "repeat",
    "repeat.1",
    "scope",
    "shuffle",
    "slider.horizontal.3",
    "sofa.fill",
    "speaker.fill",
    "speaker.slash.fill",
    "speaker.wave.2",
    "speaker.wave.2.fill",
    "speaker.wave.3.fill",
    "square.2.layers.3d",
    "square.and.arrow.down",
    "square.and.pencil",
    "square.grid.2x2",
    "square.stack.3d.up",
    "star.fill",
    "stopwatch",
    "sun.horizon.fill",
    "sun.max.fill",
    "sun.min.fill",
    "sunrise",
    "switch.2",
    "terminal.fill",
    "text.alignleft",
    "text.bubble",
    "text.cursor",
    "thermometer.medium",
    "timer",
    "trackpad",
    "transform.rotation.z",
    "translate",
    "trash",
    "tray.and.arrow.down",
    "tray.and.arrow.down.fill",
    "tray.full",
    "tray.full.fill",
    "video.fill",
    "wave.3.right",
    "wifi",
    "xmark",
};

// The font package's own list of glyph names and code points.
QHash<QString, char32_t> fontGlyphNames() {
  // Reads the SCSS variables line by line and keeps those that look like a quoted name, a colon
  // and a hex number. An unreadable file gives an empty hash instead of an error, which the caller
  // has to check before comparing anything.
  QHash<QString, char32_t> out;
  QFile f("/usr/share/fonts-materialdesignicons-webfont/scss/_variables.scss");
  if (!f.open(QIODevice::ReadOnly)) return out;
  // For example, a line "some-icon": F0123, yields the key some-icon and the value 0xF0123. The
  // comma is optional, so the last entry of the map matches too. Headers, braces and other
  // variables do not match and are skipped.
  const QRegularExpression line(R"re(^\s*"([a-z0-9-]+)":\s*([0-9A-Fa-f]+),?\s*$)re");
  while (!f.atEnd()) {
    const auto m = line.match(QString::fromUtf8(f.readLine()).trimmed());
    // Base 16 must be given, as the file writes the digits without a 0x prefix.
    if (m.hasMatch()) out.insert(m.captured(1), char32_t(m.captured(2).toUInt(nullptr, 16)));
  }
  return out;
}

}  // namespace

TEST(SymbolTable, EveryNeededNameHasItsOwnGlyph) {
  for (const char* name : kNeeded) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SymbolTable::contains(name));
    // contains() alone would accept an entry that points at the fallback glyph, so the code point
    // is compared as well.
    EXPECT_NE(SymbolTable::codePoint(name), SymbolTable::kFallbackCodePoint);
  }
}

TEST(SymbolTable, EntriesAreSortedUniqueAndMatchTheFont) {
  int count = 0;
  const SymbolTable::Entry* e = SymbolTable::entries(&count);
  ASSERT_GT(count, 0);
  // Strictly less than proves both properties in one pass: a wrong order gives a positive result
  // and a duplicate gives 0. The order is by bytes, so "bell" comes before "bell.fill", and a dot
  // comes before digits and letters.
  for (int i = 1; i < count; ++i) EXPECT_LT(std::strcmp(e[i - 1].name, e[i].name), 0) << e[i].name;

  const QHash<QString, char32_t> font = fontGlyphNames();
  // These are assertions because without the list or the font every entry below would fail and
  // hide the real cause.
  ASSERT_FALSE(font.isEmpty()) << "the icon font's name list is missing";
  ASSERT_FALSE(SymbolTable::fontFamily().isEmpty()) << "the icon font is missing";
  QFont f(SymbolTable::fontFamily());
  const QFontMetrics metrics(f);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(e[i].name);
    ASSERT_TRUE(font.contains(e[i].glyphName)) << e[i].glyphName;
    // The name and the code point are stored side by side in the table, so a font update that
    // moves a glyph shows up here as a mismatch.
    EXPECT_EQ(font.value(e[i].glyphName), e[i].codePoint);
    // The name list and the installed font are separate sources, so the glyph is also looked up in
    // the font itself. The Ucs4 variant takes a whole code point, while inFont takes a single
    // 16-bit QChar.
    EXPECT_TRUE(metrics.inFontUcs4(e[i].codePoint));
  }
  // The fallback is a constant outside the loop's check of the entries, so it needs its own
  // lookup.
  EXPECT_TRUE(metrics.inFontUcs4(SymbolTable::kFallbackCodePoint));
}

TEST(SymbolTable, UnknownNamesShowTheFallback) {
  // Lookups are exact: the empty name, a capital letter, a trailing space and a shortened name all
  // miss. Trimming or ignoring case in the table would break this test.
  for (const char* name : {"", "no.such.symbol", "Music.note", "music.note ", "battery.50"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SymbolTable::contains(name));
    EXPECT_EQ(SymbolTable::glyph(name), SymbolTable::fallback());
  }
  // Guards against a table that answers everything with the fallback, which would pass the loop
  // above.
  EXPECT_NE(SymbolTable::glyph("music.note"), SymbolTable::fallback());
}

TEST(SymbolTable, SpeakerWavesFollowTheVariableValue) {
  const QString none = SymbolTable::glyph("speaker.fill");
  const QString one = SymbolTable::glyph("speaker.wave.2.fill");
  const QString full = SymbolTable::glyph("speaker.wave.3.fill");
  EXPECT_NE(none, one);
  EXPECT_NE(one, full);
  struct Case {
    double value;
    QString glyph;
  };
  // The steps of the three-wave speaker: 0 shows no waves, values above 0 and below 0.5 show the
  // middle glyph, and 0.5 and up show the full one. So 0.49 and 0.5 sit on either side of the
  // switch. A value of -1 gives the same glyph as passing no value.
  for (const Case& c : {Case{-1, full}, Case{0, none}, Case{0.01, one}, Case{0.49, one}, Case{0.5, full},
                        Case{1, full}}) {
    EXPECT_EQ(SymbolTable::glyph("speaker.wave.3.fill", c.value), c.glyph) << c.value;
  }
  // Names without steps ignore the value.
  EXPECT_EQ(SymbolTable::glyph("sun.max.fill", 0), SymbolTable::glyph("sun.max.fill"));
}

TEST(SymbolTable, SymbolComponentDrawsThroughTheTable) {
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(R"(
      import QtQuick
      import Pebra.Notch.Blocks
      Item {
          property alias known: a
          property alias unknown: b
          Symbol { id: a; name: "tray.full.fill"; size: 22; weight: Font.DemiBold }
          Symbol { id: b; name: "not.a.symbol" }
      })",
                    QUrl("qrc:/test/SymbolProbe.qml"));
  // The root owns both symbols and is declared after the engine, so it is destroyed first, while
  // the engine still exists.
  QScopedPointer<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  // The aliases on the root make the two inner items reachable from C++ without searching for them
  // by name.
  QObject* known = root->property("known").value<QObject*>();
  QObject* unknown = root->property("unknown").value<QObject*>();
  EXPECT_EQ(known->property("text").toString(), SymbolTable::glyph("tray.full.fill"));
  EXPECT_EQ(unknown->property("text").toString(), SymbolTable::fallback());
  const QFont font = known->property("font").value<QFont>();
  EXPECT_EQ(font.family(), SymbolTable::fontFamily());
  EXPECT_EQ(font.weight(), QFont::DemiBold);
  // QFontInfo reports the font that was really matched, so this checks the resolved size and not
  // just the requested one.
  EXPECT_EQ(QFontInfo(font).pixelSize(), 22);
}

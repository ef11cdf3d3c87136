/*
 * Converts a key combination between an X key press, the glyphs shown to the user and JSON. Key
 * events go through fromX(), which translates both the key code and the modifier bits; the map
 * functions encode and decode each member through toJson() and fromJson(). Input that cannot be
 * converted yields nullopt, not a partly filled shortcut.
 */
#include "snapping/Shortcut.h"

#include <QJsonDocument>
#include <QKeyEvent>
#include <cmath>

#include "platform/KeyboardLayout.h"
#include "platform/VirtualKeys.h"

namespace pebra {

namespace {

std::optional<quint32> unsigned32(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d) || d != std::trunc(d) || d < 0 || d > 4294967295.0) return std::nullopt;
  return quint32(d);
}

}  // namespace

QString Shortcut::namedKey(quint32 key) {
  switch (key) {
    case 123: return QStringLiteral("\u2190");
    case 124: return QStringLiteral("\u2192");
    case 126: return QStringLiteral("\u2191");
    case 125: return QStringLiteral("\u2193");
    case 36: return QStringLiteral("\u21A9");
    case 51: return QStringLiteral("\u232B");
    case 48: return QStringLiteral("\u21E5");
    case 49: return QStringLiteral("\u2423");
    case 53: return QStringLiteral("\u238B");
    default: return {};
  }
}

QString Shortcut::character(quint32 key) {
  if (key > 0xFFFF) return {};
  return platform::KeyboardLayouts::get().character(key);
}

QString Shortcut::text() const {
  if (modifiers == 0) return {};
  QString out;
  if (modifiers & control) out += QStringLiteral("\u2303");
  if (modifiers & option) out += QStringLiteral("\u2325");
  if (modifiers & shift) out += QStringLiteral("\u21E7");
  if (modifiers & command) out += QStringLiteral("\u2318");
  const QString named = namedKey(key);
  // Key 123 with modifiers 6144 (control 4096 + option 2048) gives "⌃⌥←".
  return out + (named.isEmpty() ? character(key).toUpper() : named);
}

std::optional<Shortcut> Shortcut::fromX(quint32 xKeycode, quint32 xState) {
  // X's modifier bits: Shift 1, Control 4, Mod1 8, Mod4 64.
  quint32 mods = 0;
  if (xState & 0x08) mods |= option;
  if (xState & 0x04) mods |= control;
  if (xState & 0x40) mods |= command;
  // Shift is added only after this test, so Shift alone never makes a shortcut: state 0x01 gives
  // none, 0x05 gives control + shift, 0x1200.
  if (mods == 0) return std::nullopt;
  if (xState & 0x01) mods |= shift;
  const auto key = platform::virtualKeys::fromX(xKeycode);
  if (!key) return std::nullopt;
  return Shortcut{*key, mods};
}

// On X11, Qt's native scan code is the X key code and its native modifiers are the X state, which
// is what fromX() expects.
std::optional<Shortcut> Shortcut::fromKeyEvent(const QKeyEvent& event) {
  return fromX(event.nativeScanCode(), event.nativeModifiers());
}

QJsonObject Shortcut::toJson() const {
  // qint64 holds the full quint32 range, and QJsonValue has no constructor for quint32 itself.
  return QJsonObject{{"key", qint64(key)}, {"modifiers", qint64(modifiers)}};
}

std::optional<Shortcut> Shortcut::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const auto key = unsigned32(o.value("key"));
  const auto modifiers = unsigned32(o.value("modifiers"));
  if (!key || !modifiers) return std::nullopt;
  return Shortcut{*key, *modifiers};
}

QByteArray encodeShortcuts(const ShortcutMap& map) {
  QJsonObject o;
  for (auto it = map.cbegin(); it != map.cend(); ++it) o.insert(it.key(), it.value().toJson());
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// An empty object decodes to an empty map, which callers can tell from the nullopt of bad input.
// One bad member discards the members already decoded.
std::optional<ShortcutMap> decodeShortcuts(const QByteArray& json) {
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  ShortcutMap map;
  const QJsonObject o = doc.object();
  for (auto it = o.begin(); it != o.end(); ++it) {
    const auto s = Shortcut::fromJson(it.value());
    if (!s) return std::nullopt;
    map.insert(it.key(), *s);
  }
  return map;
}

}  // namespace pebra

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <optional>

class QKeyEvent;

namespace pebra {

// One hot-key combination: a virtual key code and a modifier mask (command
// 0x0100, shift 0x0200, option 0x0800, control 0x1000). A mask of 0 means no
// shortcut at all.
struct Shortcut {
  Q_GADGET
  Q_PROPERTY(quint32 key MEMBER key)
  Q_PROPERTY(quint32 modifiers MEMBER modifiers)

 public:
  static constexpr quint32 command = 0x0100;
  static constexpr quint32 shift = 0x0200;
  static constexpr quint32 option = 0x0800;
  static constexpr quint32 control = 0x1000;

  quint32 key = 0;
  quint32 modifiers = 0;

  bool isNone() const { return modifiers == 0; }
  bool operator==(const Shortcut& other) const = default;

  // Keys shown by a symbol instead of their character (arrows, Return,
  // Delete, Tab, Space, Escape); empty for any other key code.
  static QString namedKey(quint32 key);
  // What the key types on the current keyboard layout, without modifiers;
  // empty for codes above 16 bits and where there is no layout.
  static QString character(quint32 key);
  // The modifiers' glyphs in the order control, option, shift, command, then
  // the key's symbol or its upper-cased character; empty without modifiers.
  QString text() const;

  // The combination of a key press as X reports it (key code and modifier
  // state). None unless control, option (Mod1) or command (Mod4) is held;
  // shift joins them, locks and other modifiers are ignored. A key the
  // virtual key table does not know gives none too.
  static std::optional<Shortcut> fromX(quint32 xKeycode, quint32 xState);
  // The same from a key event's native scan code and modifiers.
  static std::optional<Shortcut> fromKeyEvent(const QKeyEvent& event);

  // {"key":123,"modifiers":6144}
  QJsonObject toJson() const;
  // Both members are required and must be unsigned 32-bit whole numbers.
  static std::optional<Shortcut> fromJson(const QJsonValue& v);
};

// Layout raw value -> shortcut.
using ShortcutMap = QMap<QString, Shortcut>;

// Compact JSON object of the map, e.g. {"rightHalf":{"key":0,"modifiers":0}}.
QByteArray encodeShortcuts(const ShortcutMap& map);
// std::nullopt unless the data is a JSON object whose every member is a
// shortcut. Member names are kept as they are.
std::optional<ShortcutMap> decodeShortcuts(const QByteArray& json);

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::Shortcut)

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <optional>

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

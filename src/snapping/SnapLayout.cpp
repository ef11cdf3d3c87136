#include "snapping/SnapLayout.h"

#include <array>

#include "app/EnumNames.h"

namespace pebra::snapLayout {

namespace {

struct Row {
  const char* raw;
  quint32 key;
};

// In declaration order.
constexpr std::array<Row, 19> kRows{{
    {"leftHalf", 123},        {"rightHalf", 124},     {"topHalf", 126},         {"bottomHalf", 125},
    {"topLeft", 32},          {"topRight", 34},       {"bottomLeft", 38},       {"bottomRight", 40},
    {"leftThird", 2},         {"centerThird", 3},     {"rightThird", 5},        {"leftTwoThirds", 14},
    {"centerTwoThirds", 15},  {"rightTwoThirds", 17}, {"nextDisplay", 124},     {"previousDisplay", 123},
    {"maximize", 36},         {"center", 8},          {"restore", 51},
}};
static_assert(enumNames::covers(kRows, SnapLayout::restore));

}  // namespace

const QList<SnapLayout>& allCases() {
  static const QList<SnapLayout> all = enumNames::allCases<SnapLayout>(kRows);
  return all;
}

int index(SnapLayout layout) { return int(layout); }

QString rawValue(SnapLayout layout) { return enumNames::rawValue(kRows, layout); }

std::optional<SnapLayout> fromRawValue(const QString& raw) { return enumNames::fromRaw<SnapLayout>(kRows, raw); }

QString titleKey(SnapLayout layout) { return QStringLiteral("snap.") + rawValue(layout); }

Shortcut defaultShortcut(SnapLayout layout) {
  quint32 modifiers = Shortcut::control | Shortcut::option;
  if (layout == SnapLayout::nextDisplay || layout == SnapLayout::previousDisplay) modifiers |= Shortcut::command;
  return Shortcut{kRows[size_t(index(layout))].key, modifiers};
}

const QList<QList<SnapLayout>>& groups() {
  using L = SnapLayout;
  static const QList<QList<SnapLayout>> g{
      {L::leftHalf, L::rightHalf, L::topHalf, L::bottomHalf},
      {L::topLeft, L::topRight, L::bottomLeft, L::bottomRight},
      {L::leftThird, L::centerThird, L::rightThird},
      {L::leftTwoThirds, L::centerTwoThirds, L::rightTwoThirds},
      {L::maximize, L::center, L::restore},
      {L::nextDisplay, L::previousDisplay},
  };
  return g;
}

const QList<SnapLayout>& panel() {
  using L = SnapLayout;
  static const QList<SnapLayout> p{L::topLeft,  L::bottomLeft, L::topRight,  L::bottomRight, L::leftHalf,
                                   L::maximize, L::rightHalf,  L::leftThird, L::centerThird, L::rightThird};
  return p;
}

bool isThird(SnapLayout layout) {
  return layout == SnapLayout::leftThird || layout == SnapLayout::centerThird || layout == SnapLayout::rightThird;
}

}  // namespace pebra::snapLayout

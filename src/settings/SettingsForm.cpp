/*
 * Builds and searches the option maps that pickers take, and works out page titles and stepper
 * values. Everything is static and without state. optionIndex() relies on same(), which compares
 * by kind first, so a value read from QML and one from the settings can match despite different
 * number types.
 */
#include "settings/SettingsForm.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "notch/strips/NotchButton.h"

namespace pebra {

namespace {
// Texts equal texts, flags flags, and numbers numbers whatever their type
// (QML hands numbers over as double, settings keep int).
bool same(const QVariant& a, const QVariant& b) {
  const auto kind = [](const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::QString: return 1;
      case QMetaType::Bool: return 2;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Double:
      case QMetaType::Float: return 3;
      default: return 0;
    }
  };
  const int k = kind(a);
  // Values of other types, including invalid ones, equal nothing, not even themselves. Across
  // kinds nothing matches either: the text "1" is not the number 1, nor is true.
  if (k == 0 || k != kind(b)) return false;
  if (k == 3) return a.toDouble() == b.toDouble();
  return a == b;
}
}  // namespace

QVariantMap SettingsForm::option(const QString& text, const QVariant& value) {
  return {{QStringLiteral("text"), text}, {QStringLiteral("value"), value}};
}

QVariantMap SettingsForm::divider() { return {{QStringLiteral("divider"), true}}; }

// Dividers are skipped but still counted, so the result is a position in the full list. With equal
// values the first one wins.
int SettingsForm::optionIndex(const QVariantList& options, const QVariant& value) {
  for (int i = 0; i < options.size(); ++i) {
    const QVariantMap o = options[i].toMap();
    if (o.value(QStringLiteral("divider")).toBool() || !o.contains(QStringLiteral("value"))) continue;
    if (same(o.value(QStringLiteral("value")), value)) return i;
  }
  return -1;
}

QString SettingsForm::pageTitle(const QString& id) {
  if (NotchAction::panelIDs().contains(id)) return L(QStringLiteral("panel.") + id);
  QString out = id;
  // True at the start and after each space: "my pAGE" becomes "My Page".
  bool start = true;
  for (QChar& c : out) {
    if (c.isSpace()) {
      start = true;
    } else {
      c = start ? c.toUpper() : c.toLower();
      start = false;
    }
  }
  return out;
}

QVariantList SettingsForm::pageOptions() {
  QVariantList out;
  for (const QString& id : NotchAction::panelIDs()) out << option(pageTitle(id), id);
  return out;
}

double SettingsForm::stepped(double value, double minimum, double maximum, double step) {
  // NaN and the infinities give the minimum, even positive infinity.
  if (!std::isfinite(value)) return minimum;
  double v = std::clamp(value, minimum, maximum);
  // From 0 to 10 in steps of 4, 9.5 gives 8, while 10 rounds up to 12 and is cut back to 10, so
  // the maximum stays reachable off the grid. A step of 0 or less only clamps.
  if (step > 0) v = std::min(maximum, minimum + std::round((v - minimum) / step) * step);
  return v;
}

}  // namespace pebra

#include "settings/SettingsForm.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "notch/strips/NotchButton.h"

namespace pebra {

QVariantMap SettingsForm::option(const QString& text, const QVariant& value) {
  return {{QStringLiteral("text"), text}, {QStringLiteral("value"), value}};
}

QVariantMap SettingsForm::divider() { return {{QStringLiteral("divider"), true}}; }

int SettingsForm::optionIndex(const QVariantList& options, const QVariant& value) {
  for (int i = 0; i < options.size(); ++i) {
    const QVariantMap o = options[i].toMap();
    if (o.value(QStringLiteral("divider")).toBool() || !o.contains(QStringLiteral("value"))) continue;
    const QVariant v = o.value(QStringLiteral("value"));
    // QML hands numbers over as double, settings keep int.
    const bool numbers = v.canConvert<double>() && value.canConvert<double>() &&
                         v.typeId() != QMetaType::QString && value.typeId() != QMetaType::QString &&
                         v.typeId() != QMetaType::Bool && value.typeId() != QMetaType::Bool;
    if (numbers ? v.toDouble() == value.toDouble() : v == value) return i;
  }
  return -1;
}

QString SettingsForm::pageTitle(const QString& id) {
  if (NotchAction::panelIDs().contains(id)) return L(QStringLiteral("panel.") + id);
  QString out = id;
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
  if (!std::isfinite(value)) return minimum;
  double v = std::clamp(value, minimum, maximum);
  if (step > 0) v = std::min(maximum, minimum + std::round((v - minimum) / step) * step);
  return v;
}

}  // namespace pebra

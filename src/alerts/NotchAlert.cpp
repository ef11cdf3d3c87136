/*
 * Builds alerts and maps their tints to colours. Each call of make draws a new random id, so two
 * alerts with the same texts can still be told apart.
 */
#include "alerts/NotchAlert.h"

namespace pebra {

NotchAlert NotchAlert::make(const QString& icon, const QString& text, const QString& detail, Tint tint,
                            std::optional<ReminderKind> reminder) {
  NotchAlert a;
  a.id = QUuid::createUuid();
  a.icon = icon;
  a.text = text;
  a.detail = detail;
  a.tint = tint;
  a.reminder = reminder;
  return a;
}

QColor NotchAlert::color(Tint tint) {
  switch (tint) {
    case Tint::green: return QColor::fromRgbF(0.30f, 0.85f, 0.40f);
    case Tint::red: return QColor::fromRgbF(1.00f, 0.36f, 0.34f);
    case Tint::orange: return QColor::fromRgbF(1.00f, 0.65f, 0.25f);
    case Tint::blue: return QColor::fromRgbF(0.40f, 0.65f, 1.00f);
    case Tint::gray: return QColor::fromRgbF(0.75f, 0.75f, 0.75f);
  }
  // Reached only by a value outside the enumerators, such as a cast integer, which then looks
  // gray.
  return QColor::fromRgbF(0.75f, 0.75f, 0.75f);
}

}  // namespace pebra

/*
 * Defines the value that carries one alert between C++ and QML, copied as a whole. The reminder
 * kind is optional and reaches QML as text; the two free functions convert it in both directions.
 */
#pragma once

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

#include "alerts/ReminderClock.h"

namespace pebra {

// Kind of a wellness reminder carried by an alert.
using AlertReminderKind = ReminderClock::Kind;
inline QString alertReminderRaw(AlertReminderKind kind) { return enumName::rawValue(kind); }
// The result is empty when the text names no kind, so test it before use.
inline std::optional<AlertReminderKind> alertReminderFromRaw(const QString& raw) { return enumName::fromRaw<ReminderClock::Kind>(raw); }

// One transient alert of the closed notch.
class NotchAlert {
  Q_GADGET
  Q_PROPERTY(QString id READ idText)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(pebra::NotchAlert::Tint tint MEMBER tint)
  Q_PROPERTY(QColor tintColor READ tintColor)
  Q_PROPERTY(bool hasReminder READ hasReminder)
  // "stand", "water", "sleep", or empty for no reminder.
  Q_PROPERTY(QString reminderRaw READ reminderRaw)

 public:
  enum class Tint { green, red, orange, blue, gray };
  Q_ENUM(Tint)
  using ReminderKind = AlertReminderKind;

  // Null in a default-made alert, such as the one the centre hands to QML when nothing is shown;
  // make fills it.
  QUuid id;
  QString icon;
  QString text;
  QString detail;
  Tint tint = Tint::gray;
  std::optional<ReminderKind> reminder;

  // A new alert with a fresh id.
  static NotchAlert make(const QString& icon, const QString& text, const QString& detail, Tint tint,
                         std::optional<ReminderKind> reminder = std::nullopt);

  static QColor color(Tint tint);
  QColor tintColor() const { return color(tint); }
  // A null id also gives text, so this cannot tell whether an alert is showing.
  QString idText() const { return id.toString(QUuid::WithoutBraces).toUpper(); }
  bool hasReminder() const { return reminder.has_value(); }
  QString reminderRaw() const { return reminder ? alertReminderRaw(*reminder) : QString(); }

  // The id counts too: copies of one alert are equal until a field is changed.
  bool operator==(const NotchAlert& o) const {
    return id == o.id && icon == o.icon && text == o.text && detail == o.detail && tint == o.tint &&
           reminder == o.reminder;
  }
  bool operator!=(const NotchAlert& o) const { return !(*this == o); }
};

}  // namespace pebra

// Lets a QVariant hold the alert. The macro has to stand outside the namespace.
Q_DECLARE_METATYPE(pebra::NotchAlert)

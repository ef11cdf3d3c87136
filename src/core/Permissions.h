#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The four permissions the program works with and what is known of each.
// Linux keeps no per-application privacy store, so a permission counts as
// granted when its facility can be reached: an X11 session (Accessibility),
// a notification server on the session bus, BlueZ on the system bus, a
// configured calendar source. Main thread only.
class Permissions : public QObject {
  Q_OBJECT
  // Raw kind -> "notAsked" / "granted" / "denied"; empty until refresh().
  Q_PROPERTY(QVariantMap states READ statesMap NOTIFY statesChanged)

 public:
  enum class Kind { accessibility, notifications, calendar, bluetooth };
  Q_ENUM(Kind)
  enum class State { notAsked, granted, denied };
  Q_ENUM(State)

  static QString stateName(State state);
  // Whether windows of other applications may be moved: an X11 session.
  static bool trusted();

  explicit Permissions(QObject* parent = nullptr);
  // The one instance, made on first use; making it reads nothing.
  static Permissions& shared();

  const QHash<Kind, State>& states() const { return m_states; }
  std::optional<State> state(Kind kind) const;
  QVariantMap statesMap() const;

  // Called with a kind that becomes granted after an earlier reading of it.
  std::function<void(Kind)> granted;

  // Where the calendar state comes from; until a calendar source is
  // configured it answers notAsked.
  void setCalendarStatus(std::function<State()> status) { m_calendarStatus = std::move(status); }
  // How calendar access is asked for; the request calls `answered` once the
  // answer is in. Without one, asking only reads the state again.
  void setCalendarRequest(std::function<void(std::function<void()> answered)> request) {
    m_calendarRequest = std::move(request);
  }

  // Reads every kind; notifications and Bluetooth are answered by the buses
  // and so are recorded after the other two.
  Q_INVOKABLE void refresh();
  // Asks for a kind, or opens its settings pane when it was denied.
  void ask(Kind kind);
  Q_INVOKABLE void ask(const QString& rawKind);
  // Opens the system settings pane of a kind; Linux has none for these.
  void openSettings(Kind kind);
  Q_INVOKABLE void openSettings(const QString& rawKind);
  // The settings pane of a kind; not valid where the desktop has none.
  static QUrl settingsAddress(Kind kind);

  // The once-only clean-up of stale privacy entries, marked done by
  // "staleCleared". Linux has no entries to reset, so only the flag is set.
  static void clearStale();

  // A Bluetooth request is waiting for its answer.
  bool askingBluetooth() const { return m_askingBluetooth; }

 signals:
  void statesChanged();

 private:
  void set(Kind kind, State state);
  void readBluetooth();

  QHash<Kind, State> m_states;
  std::function<State()> m_calendarStatus;
  std::function<void(std::function<void()>)> m_calendarRequest;
  bool m_askingBluetooth = false;
};

// "accessibility", "notifications", "calendar", "bluetooth", in row order.
EnumNameList enumNames(Permissions::Kind);

}  // namespace pebra

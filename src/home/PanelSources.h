#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>

namespace pebra {

class BluetoothManager;
class NotchAlertCenter;
class NowPlayingManager;
class PomodoroManager;
class TranslateModel;

// The long-lived managers handed to the panel's pages, the widgets and the
// settings and onboarding windows. Managers whose types live elsewhere are
// held as plain objects until those types are in place. `alerts` is absent
// in the bundle the root view hands to pages.
struct PanelSources {
  Q_GADGET
  Q_PROPERTY(QObject* calendar MEMBER calendar)
  Q_PROPERTY(QObject* nowPlaying READ nowPlayingObject)
  Q_PROPERTY(QObject* pomodoro READ pomodoroObject)
  Q_PROPERTY(QObject* todo MEMBER todo)
  Q_PROPERTY(QObject* notes MEMBER notes)
  Q_PROPERTY(QObject* stats MEMBER stats)
  Q_PROPERTY(QObject* screenTime MEMBER screenTime)
  Q_PROPERTY(QObject* bluetooth READ bluetoothObject)
  Q_PROPERTY(QObject* translate READ translateObject)
  Q_PROPERTY(QObject* clipboard MEMBER clipboard)
  Q_PROPERTY(QObject* alerts READ alertsObject)

 public:
  QObject* calendar = nullptr;         // CalendarManager
  NowPlayingManager* nowPlaying = nullptr;
  PomodoroManager* pomodoro = nullptr;
  QObject* todo = nullptr;             // TodoManager
  QObject* notes = nullptr;            // NotesManager
  QObject* stats = nullptr;            // SystemStatsManager
  QObject* screenTime = nullptr;       // ScreenTimeManager
  BluetoothManager* bluetooth = nullptr;
  TranslateModel* translate = nullptr;
  QObject* clipboard = nullptr;        // ClipboardManager
  NotchAlertCenter* alerts = nullptr;  // optional

  QObject* nowPlayingObject() const;
  QObject* pomodoroObject() const;
  QObject* bluetoothObject() const;
  QObject* translateObject() const;
  QObject* alertsObject() const;

  // The same bundle without the alert centre.
  PanelSources withoutAlerts() const {
    PanelSources s = *this;
    s.alerts = nullptr;
    return s;
  }
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::PanelSources)

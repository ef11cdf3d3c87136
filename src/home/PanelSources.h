#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>

namespace pebra {

class BluetoothManager;
class CalendarManager;
class ClipboardManager;
class NotchAlertCenter;
class NotesManager;
class NowPlayingManager;
class PomodoroManager;
class ScreenTimeManager;
class TodoManager;
class TranslateModel;

// The long-lived managers handed to the panel's pages, the widgets and the
// settings and onboarding windows, each by its type; the system readings as
// a plain object. `alerts` is absent in the bundle the root view hands to pages.
struct PanelSources {
  Q_GADGET
  Q_MOC_INCLUDE("alerts/BluetoothManager.h")
  Q_MOC_INCLUDE("alerts/NotchAlertCenter.h")
  Q_MOC_INCLUDE("media/NowPlayingManager.h")
  Q_MOC_INCLUDE("productivity/NotesManager.h")
  Q_MOC_INCLUDE("productivity/PomodoroManager.h")
  Q_MOC_INCLUDE("productivity/ScreenTimeManager.h")
  Q_MOC_INCLUDE("productivity/TodoManager.h")
  Q_MOC_INCLUDE("services/CalendarManager.h")
  Q_MOC_INCLUDE("shelf/ClipboardManager.h")
  Q_MOC_INCLUDE("translate/TranslateModel.h")
  Q_PROPERTY(pebra::CalendarManager* calendar MEMBER calendar)
  Q_PROPERTY(pebra::NowPlayingManager* nowPlaying MEMBER nowPlaying)
  Q_PROPERTY(pebra::PomodoroManager* pomodoro MEMBER pomodoro)
  Q_PROPERTY(pebra::TodoManager* todo MEMBER todo)
  Q_PROPERTY(pebra::NotesManager* notes MEMBER notes)
  Q_PROPERTY(QObject* stats MEMBER stats)
  Q_PROPERTY(pebra::ScreenTimeManager* screenTime MEMBER screenTime)
  Q_PROPERTY(pebra::BluetoothManager* bluetooth MEMBER bluetooth)
  Q_PROPERTY(pebra::TranslateModel* translate MEMBER translate)
  Q_PROPERTY(pebra::ClipboardManager* clipboard MEMBER clipboard)
  Q_PROPERTY(pebra::NotchAlertCenter* alerts MEMBER alerts)

 public:
  CalendarManager* calendar = nullptr;
  NowPlayingManager* nowPlaying = nullptr;
  PomodoroManager* pomodoro = nullptr;
  TodoManager* todo = nullptr;
  NotesManager* notes = nullptr;
  QObject* stats = nullptr;            // SystemStatsManager
  ScreenTimeManager* screenTime = nullptr;
  BluetoothManager* bluetooth = nullptr;
  TranslateModel* translate = nullptr;
  ClipboardManager* clipboard = nullptr;
  NotchAlertCenter* alerts = nullptr;  // optional

  // The same bundle without the alert centre.
  PanelSources withoutAlerts() const {
    PanelSources s = *this;
    s.alerts = nullptr;
    return s;
  }
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::PanelSources)

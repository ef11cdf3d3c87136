/*
 * Hands out several managers as plain QObject pointers. The conversion needs the complete class
 * definitions, which these includes supply; a null member stays null and ownership does not move.
 */
#include "home/PanelSources.h"

#include "alerts/BluetoothManager.h"
#include "alerts/NotchAlertCenter.h"
#include "media/NowPlayingManager.h"
#include "productivity/PomodoroManager.h"
#include "translate/TranslateModel.h"

namespace pebra {

QObject* PanelSources::nowPlayingObject() const { return nowPlaying; }
QObject* PanelSources::pomodoroObject() const { return pomodoro; }
QObject* PanelSources::bluetoothObject() const { return bluetooth; }
QObject* PanelSources::translateObject() const { return translate; }
QObject* PanelSources::alertsObject() const { return alerts; }

}  // namespace pebra

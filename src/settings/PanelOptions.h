#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "productivity/PomodoroMode.h"

namespace pebra {

class AppSettings;
class PomodoroManager;
class TrayManager;
class TranslateModel;

// The decisions of the options shown below the layout editor for a page
// other than home (PanelOptions.qml) and of the tray, translation and
// clipboard sections it shows (ShelfOptions, TranslateOptions,
// ClipboardOptions). Pickers take {text, value} options (SettingsForm).
// QML: the singleton "PanelOptionsModel".
class PanelOptions : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PanelOptionsModel)
  QML_SINGLETON
  Q_MOC_INCLUDE("shelf/TrayManager.h")
  // The process's file tray.
  Q_PROPERTY(pebra::TrayManager* tray READ tray CONSTANT)

 public:
  using QObject::QObject;

  TrayManager* tray() const;

  // What a page id shows: "media", "pomodoro", "tray", "translate",
  // "bluetooth", "stats", "tasks", "notes", "clipboard" or "photos"; "" for
  // every other id.
  Q_INVOKABLE static QString content(const QString& panel);

  // --- Waveform rows.
  Q_INVOKABLE static QVariantList waveStyleOptions();
  // "equalizer" for "equalizer", "bars" for anything else.
  Q_INVOKABLE static QString waveStyle(const QString& stored);
  Q_INVOKABLE static QVariantList colorModeOptions();
  // "artwork" for "artwork", "custom" for anything else.
  Q_INVOKABLE static QString colorMode(const QString& stored);
  // The colour well shows unless the stored mode is exactly "artwork".
  Q_INVOKABLE static bool showsColorWell(const QString& stored) { return stored != QLatin1String("artwork"); }
  // The stored colour, green when it is none.
  Q_INVOKABLE static QColor customColor(const QString& hex);
  Q_INVOKABLE static QString hexString(const QColor& color);
  // The bar count a slider position stands for: truncated into 8...60.
  Q_INVOKABLE static int barCount(double position);

  // --- Focus timer rows.
  // The length of a mode when none is stored: 25, 5, 15 and 10 minutes.
  static int builtInMinutes(PomodoroMode mode);
  // {mode, title, maximum} of focus (1...120), shortBreak and longBreak
  // (1...60).
  Q_INVOKABLE static QVariantList lengthRows();
  // The length shown: the stored entry, else the built-in one.
  Q_INVOKABLE static int minutes(const QVariantMap& stored, const QString& mode);
  // "25 min".
  Q_INVOKABLE static QString minutesText(int minutes);
  // Stores the new length, then tells the timer the length it replaced.
  static void setMinutes(AppSettings& settings, PomodoroManager* timer, PomodoroMode mode, int value, int shown);
  Q_INVOKABLE static void setMinutes(QObject* timer, const QString& mode, int value, int shown);

  // --- Tasks section.
  // The filters the tasks page shows, in its order, from "panelParts".
  Q_INVOKABLE static QVariantList offeredFilters(const QVariantMap& panelParts);
  // The start filter shown: the stored one when offered, else the first
  // offered, else "Active". Nothing is written.
  Q_INVOKABLE static QString shownFilter(const QString& stored, const QVariantList& offered);

  // --- Tray.
  Q_INVOKABLE static QVariantList transferOptions();
  // The maximum as a number, "∞" for 0.
  Q_INVOKABLE static QString maxText(int maximum);
  // Writes the maximum, never below 0.
  Q_INVOKABLE static void setTrayMax(QObject* tray, int value);

  // --- Translation: options valued by the language table's index, -1 for
  // Auto.
  Q_INVOKABLE static QVariantList sourceOptions();
  Q_INVOKABLE static QVariantList targetOptions();
  // The option a language matches by code and name; -1 for Auto, -2 for
  // none.
  Q_INVOKABLE static int languageIndex(const QVariant& language);
  Q_INVOKABLE static void pickSource(QObject* model, int index);
  Q_INVOKABLE static void pickTarget(QObject* model, int index);

  // --- Clipboard.
  Q_INVOKABLE static QVariantList limitOptions();
  Q_INVOKABLE static QVariantList columnOptions();
};

}  // namespace pebra

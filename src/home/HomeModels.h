#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "home/ColorPicks.h"
#include "home/QuickTimer.h"
#include "home/SoundOutput.h"
#include "home/WaterLog.h"

class QQmlEngine;
class QJSEngine;

namespace pebra {

// The home page's process-wide models for QML: the singleton "HomeModels"
// (HomeModels.waterLog, ...), each the shared instance, made on first use.
class HomeModels : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(pebra::QuickTimer* quickTimer READ quickTimer CONSTANT)
  Q_PROPERTY(pebra::WaterLog* waterLog READ waterLog CONSTANT)
  Q_PROPERTY(pebra::ColorPicks* colorPicks READ colorPicks CONSTANT)
  Q_PROPERTY(pebra::SoundOutput* soundOutput READ soundOutput CONSTANT)

 public:
  using QObject::QObject;
  static HomeModels* create(QQmlEngine*, QJSEngine*);

  static QuickTimer* quickTimer();
  static WaterLog* waterLog();
  static ColorPicks* colorPicks();
  static SoundOutput* soundOutput() { return &SoundOutput::shared(); }
};

}  // namespace pebra

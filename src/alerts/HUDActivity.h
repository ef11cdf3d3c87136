#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "alerts/SystemHUDManager.h"

namespace pebra {

// The decisions of the HUD view (HUDActivityView.qml). QML: the
// singleton "HUDLook", taking kinds by raw value.
class HUDActivity : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(HUDLook)
  QML_SINGLETON

 public:
  explicit HUDActivity(QObject* parent = nullptr) : QObject(parent) {}

  // 0 for mute, otherwise the value clamped to 0...1.
  static double level(HUDKind kind, double value);
  // "n%" with n = level × 100 rounded.
  static QString percentText(HUDKind kind, double value);
  // The symbol name of the icon.
  static QString symbol(HUDKind kind, double value);
  // The variable value of the symbol (the speaker's waves); -1 for none.
  static double symbolValue(HUDKind kind, double value);
  // Black over enough liquid, white otherwise.
  static QColor iconColor(HUDKind kind, double value);
  // Cyan for volume and mute, amber for brightness.
  static QColor fillColor(HUDKind kind);
  // Top padding of the view: below the camera housing, or 8 without one.
  Q_INVOKABLE static double topPadding(bool hasNotch, double notchHeight) { return hasNotch ? notchHeight + 5 : 8; }

  Q_INVOKABLE double level(const QString& kind, double value) const { return level(of(kind), value); }
  Q_INVOKABLE QString percentText(const QString& kind, double value) const { return percentText(of(kind), value); }
  Q_INVOKABLE QString symbol(const QString& kind, double value) const { return symbol(of(kind), value); }
  Q_INVOKABLE double symbolValue(const QString& kind, double value) const { return symbolValue(of(kind), value); }
  Q_INVOKABLE QColor iconColor(const QString& kind, double value) const { return iconColor(of(kind), value); }
  Q_INVOKABLE QColor fillColor(const QString& kind) const { return fillColor(of(kind)); }

  // The kind of a raw value; volume for unknown text.
  static HUDKind of(const QString& raw);
};

}  // namespace pebra

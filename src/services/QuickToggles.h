#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "core/EnumNames.h"
#include "core/Qml.h"

namespace pebra {

class AppSettings;

// The quick toggles, in case order.
enum class QuickToggle { dark, nightShift, trueTone, awake, hidden, clean };
EnumNameList enumNames(QuickToggle);

namespace quickToggle {
// L("toggle." + raw value), looked up at each call.
QString title(QuickToggle toggle);
}  // namespace quickToggle

// Switches the quick toggles this desktop offers: dark mode (the desktop's
// colour scheme), keeping the displays awake, hiding the notch from capture
// (the program's setting, where windows can be hidden) and the keyboard
// lock, which the widget carries out itself. Night Shift and True Tone have
// no counterpart here and are not offered. QML: the singleton
// "QuickToggles".
class QuickTogglesManager : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(QuickToggles)
  QML_SINGLETON
  // Raw values, in case order; fixed when the manager is made.
  Q_PROPERTY(QStringList available READ availableRaw CONSTANT)
  Q_PROPERTY(QStringList on READ onRaw NOTIFY onChanged)

 public:
  // The facilities as installed (platform::Appearance, platform::Awake,
  // platform::WindowCapture) and the settings store.
  explicit QuickTogglesManager(AppSettings& settings, QObject* parent = nullptr);
  static QuickTogglesManager& shared();
  static QuickTogglesManager* create(QQmlEngine*, QJSEngine*);

  const QList<QuickToggle>& available() const { return m_available; }
  const QSet<QuickToggle>& on() const { return m_on; }
  QStringList availableRaw() const;
  QStringList onRaw() const;

  // Reads every toggle's state again; `on` changes only when it differs.
  Q_INVOKABLE void refresh();
  // Switches the toggle to the opposite of its state in `on`; `clean`
  // does nothing.
  void flip(QuickToggle toggle);
  Q_INVOKABLE void flip(const QString& toggle);
  Q_INVOKABLE static QString title(const QString& toggle);

 signals:
  void onChanged();

 private:
  AppSettings& m_settings;
  QList<QuickToggle> m_available;
  QSet<QuickToggle> m_on;
};

}  // namespace pebra

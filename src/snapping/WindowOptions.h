#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "snapping/SnapLayout.h"

namespace pebra {

class AppSettings;

// The model of the window snapping page of the settings window, one per
// page: the trust banner, the layouts' rows and their recorders. QML:
// "WindowOptionsModel" (the page is WindowOptions.qml).
class WindowOptions : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(WindowOptionsModel)
  // Whether windows can be moved (an X11 session). Read when the page is
  // made and every 2 s while false, so the banner goes by itself; the
  // reading stops with it.
  Q_PROPERTY(bool trusted READ trusted NOTIFY trustedChanged)
  // [[{id, title}, …], …]: the layouts group by group, titles in the
  // current language.
  Q_PROPERTY(QVariantList groups READ groups NOTIFY textsChanged)

 public:
  static constexpr int kTrustPollMs = 2000;

  // The settings store and the trust reading; the shared store and
  // Permissions' reading when none.
  explicit WindowOptions(QObject* parent = nullptr);
  WindowOptions(AppSettings& settings, std::function<bool()> trust, QObject* parent = nullptr);
  // Recording that has not ended gives the hot keys back.
  ~WindowOptions() override;

  bool trusted() const { return m_trusted; }
  bool polling() const { return m_tick.isActive(); }
  QVariantList groups() const;

  // The layout's shortcut: the stored one, else its default. {key, modifiers}.
  Q_INVOKABLE QVariantMap shortcut(const QString& layout) const;
  // A recorder's save: the combination goes to the layout (and away from
  // any other that had it).
  Q_INVOKABLE void save(const QString& layout, quint32 key, quint32 modifiers);
  // A recorder starts (every hot key is let go, so none fires while keys
  // are pressed) or ends (the active shortcuts are registered again).
  Q_INVOKABLE void recording(bool on);
  // Every layout back to its default.
  Q_INVOKABLE void restoreDefaults();

 signals:
  void trustedChanged();
  void textsChanged();

 private:
  void readTrust();

  AppSettings& m_settings;
  std::function<bool()> m_trust;
  bool m_trusted = false;
  bool m_recording = false;
  QTimer m_tick;
};

}  // namespace pebra

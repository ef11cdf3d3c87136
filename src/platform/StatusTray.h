#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Facility.h"

class QSystemTrayIcon;

namespace pebra::platform {

// One picture in the desktop's tray.
class TrayItem : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~TrayItem() override = default;

  // Shows a picture given at 1x and 2x (either may be null).
  virtual void setPicture(const QImage& at1, const QImage& at2) = 0;
  // The item's rectangle in Qt's global coordinates, where the tray tells it.
  virtual std::optional<QRect> geometry() const = 0;

 signals:
  // The item was clicked (either button); `pointer` is where, in Qt's
  // global coordinates.
  void clicked(QPoint pointer);
};

// The desktop's tray: status notifier items where a watcher has a host,
// else icons embedded in an X tray, else none. `kind` is learnt without
// waiting: it starts at none and changes (kindChanged) once the bus has
// answered; items made under one kind are dropped and made again when it
// changes. `dark` is the desktop's colour scheme.
class StatusTray : public QObject {
  Q_OBJECT

 public:
  enum class Kind { none, notifierItems, embedded };

  using QObject::QObject;
  ~StatusTray() override = default;

  // Begins finding out which tray there is; once.
  virtual void start() = 0;
  virtual Kind kind() const = 0;
  // A new item: `id` its stable name, `title` what it reads as. None when
  // there is no tray.
  virtual std::unique_ptr<TrayItem> add(const QString& id, const QString& title) = 0;
  // A point (Qt's global coordinates) lies on an icon this process drew in
  // the tray itself.
  virtual bool ownIconAt(QPoint point) const = 0;
  virtual bool dark() const = 0;

 signals:
  void kindChanged();
  void darkChanged();
};

class NotifierItem;

// StatusNotifierItem over D-Bus, one bus connection per item, each owning
// "org.kde.StatusNotifierItem-<pid>-<n>" with its object at
// "/StatusNotifierItem", registered with "org.kde.StatusNotifierWatcher"
// (again whenever the watcher comes back). Without a watcher that has a
// host, QSystemTrayIcon where an X tray manager holds the screen's tray
// selection (needs a QApplication); without either, none.
// The colour scheme is the desktop portal's "color-scheme" (1 dark, 2 and 0
// light); no answer counts as dark. Every call is asynchronous and bounded.
class LinuxStatusTray : public StatusTray {
  Q_OBJECT

 public:
  static constexpr int kCallTimeoutMs = 3000;

  LinuxStatusTray();  // the session bus
  // A given bus (its address) and whether an X tray may be used.
  LinuxStatusTray(const QString& busAddress, bool embedding);
  ~LinuxStatusTray() override;

  void start() override;
  Kind kind() const override { return m_kind; }
  std::unique_ptr<TrayItem> add(const QString& id, const QString& title) override;
  bool ownIconAt(QPoint point) const override;
  bool dark() const override { return m_dark; }

  // The picture as StatusNotifierItem carries it: width, height, then ARGB32
  // pixels in network byte order.
  static QByteArray networkArgb(const QImage& image);
  // A color-scheme answer, unwrapped from its variants; dark when unknown.
  static bool darkScheme(const QVariant& value);

 signals:
  void watcherBack();

 private:
  void evaluate();
  void askHost();
  void askScheme();
  void setKind(Kind kind);
  Q_SLOT void settingChanged(const QDBusMessage& message);
  Q_SLOT void hostRegistered();

  QString m_address;
  QDBusConnection m_bus;
  bool m_embedding = true;
  bool m_started = false;
  bool m_watcher = false;
  bool m_host = false;
  bool m_dark = true;
  Kind m_kind = Kind::none;
  int m_next = 0;
  QList<QPointer<QSystemTrayIcon>> m_icons;
};

using Tray = Facility<StatusTray, LinuxStatusTray>;

}  // namespace pebra::platform

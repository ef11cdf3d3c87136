/*
 * Declares a tray icon as a D-Bus object with the StatusNotifierItem interface. NotifierItem holds
 * the id, title and pictures and offers them through const getters; NotifierAdaptor refers back to
 * it and declares the properties, methods and signals that a tray host sees. The two Sni structs
 * are the compound values among those properties, with stream operators to carry them over the
 * bus.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QMetaType>
#include <QString>

#include "platform/StatusTray.h"

namespace pebra::platform {

// One picture of an item: width, height and ARGB32 pixels in network order.
struct SniPixmap {
  int width = 0;
  int height = 0;
  // Four bytes per pixel, so a 22 by 22 picture takes 1936 bytes.
  QByteArray bytes;
};
using SniPixmaps = QList<SniPixmap>;

// icon name, pictures, title, text
struct SniToolTip {
  QString icon;
  SniPixmaps pixmaps;
  QString title;
  QString text;
};

// Qt's D-Bus marshalling finds these by argument type, so they stay in the structs' namespace.
// Each pair has to write and read the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const SniPixmap& p);
const QDBusArgument& operator>>(const QDBusArgument& in, SniPixmap& p);
QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& t);
const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& t);

}  // namespace pebra::platform

// Has to stand at global scope, hence the closed and reopened namespace, and ahead of the
// properties that use the types by their full names.
Q_DECLARE_METATYPE(pebra::platform::SniPixmap)
Q_DECLARE_METATYPE(pebra::platform::SniToolTip)

namespace pebra::platform {

class NotifierItem;

// The "org.kde.StatusNotifierItem" interface of one item.
class NotifierAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ category)
  Q_PROPERTY(QString Id READ id)
  Q_PROPERTY(QString Title READ title)
  Q_PROPERTY(QString Status READ status)
  Q_PROPERTY(int WindowId READ windowId)
  Q_PROPERTY(QString IconName READ iconName)
  Q_PROPERTY(QString IconThemePath READ iconName)
  Q_PROPERTY(QList<pebra::platform::SniPixmap> IconPixmap READ iconPixmap)
  Q_PROPERTY(QString OverlayIconName READ iconName)
  Q_PROPERTY(QList<pebra::platform::SniPixmap> OverlayIconPixmap READ noPixmaps)
  Q_PROPERTY(QString AttentionIconName READ iconName)
  Q_PROPERTY(QList<pebra::platform::SniPixmap> AttentionIconPixmap READ noPixmaps)
  Q_PROPERTY(pebra::platform::SniToolTip ToolTip READ toolTip)
  Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)

 public:
  explicit NotifierAdaptor(NotifierItem& item);

  QString category() const { return QStringLiteral("Hardware"); }
  QString id() const;
  QString title() const;
  QString status() const { return QStringLiteral("Active"); }
  int windowId() const { return 0; }
  // Backs IconName, IconThemePath, OverlayIconName and AttentionIconName at once, so a value for
  // just one of them needs a getter of its own.
  QString iconName() const { return {}; }
  SniPixmaps iconPixmap() const;
  SniPixmaps noPixmaps() const { return {}; }
  SniToolTip toolTip() const;
  bool itemIsMenu() const { return false; }

 public slots:
  // Slot names are the method names on the bus, hence the capitals; renaming one breaks the hosts
  // that call it.
  void Activate(int x, int y);
  void SecondaryActivate(int x, int y);
  void ContextMenu(int x, int y);
  // Accepted and ignored: without the slot a host's call would get an unknown-method error.
  void Scroll(int, const QString&) {}

 signals:
  void NewTitle();
  void NewIcon();
  void NewToolTip();
  void NewStatus(const QString& status);

 private:
  NotifierItem& m_item;
};

// A status notifier item on a bus connection of its own.
class NotifierItem : public TrayItem {
  Q_OBJECT

 public:
  NotifierItem(const QString& busAddress, const QString& serviceName, const QString& id, const QString& title);
  ~NotifierItem() override;

  void setPicture(const QImage& at1, const QImage& at2) override;
  // The host decides where the item is drawn, so callers have to cope without a rectangle.
  std::optional<QRect> geometry() const override { return std::nullopt; }

  // Asks the watcher to list the item (again).
  void registerWithWatcher();
  void click(int x, int y);

  const QString& id() const { return m_id; }
  const QString& title() const { return m_title; }
  const SniPixmaps& pixmaps() const { return m_pixmaps; }
  const QString& serviceName() const { return m_service; }

 private:
  QDBusConnection m_bus;
  QString m_service;
  QString m_id;
  QString m_title;
  SniPixmaps m_pixmaps;
  NotifierAdaptor* m_adaptor = nullptr;
  bool m_named = false;
};

}  // namespace pebra::platform

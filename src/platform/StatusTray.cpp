/*
 * Puts the application's icons into whichever tray the desktop offers and follows the desktop's
 * colour scheme. LinuxStatusTray gathers its facts from the bus, namely whether a notifier watcher
 * runs and whether a host shows its items; evaluate() turns them into a kind, and add() builds the
 * matching item. A NotifierItem publishes itself over D-Bus on a connection of its own, while an
 * EmbeddedItem wraps Qt's icon for an X tray. Bus answers come in later through the event loop, so
 * start() returns before the kind is settled when a bus is connected.
 */
#include "platform/StatusTray.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QtEndian>
#include <cstdlib>

#include "platform/DBusPeers.h"
#include "platform/NotifierItem.h"
#include "platform/X11Connection.h"

namespace pebra::platform {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kScheme = QStringLiteral("color-scheme");

void registerTypes() {
  // The static's initialiser runs once per process, however many items are made.
  static const bool done = [] {
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
    return true;
  }();
  (void)done;
}

// The name tells connections apart. Items all export the same path, so each needs its own
// connection, which its own name gives it.
QDBusConnection openBus(const QString& address, const QString& name) {
  if (address.isEmpty()) return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
  return QDBusConnection::connectToBus(address, name);
}

// Whether an X tray manager holds the selection of the default screen.
bool xTrayRuns() {
  xcb_connection_t* c = x11::connection();
  if (!c) return false;
  const xcb_window_t root = x11::rootWindow();
  int number = 0;
  // The selection's atom carries the screen's number, found by counting roots up to ours: a match
  // on the second root gives 1 and so _NET_SYSTEM_TRAY_S1.
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++number)
    if (it.data->root == root) break;
  const xcb_atom_t tray = x11::atom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(number));
  if (tray == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, tray), nullptr);
  const bool owned = owner && owner->owner != XCB_NONE;
  // xcb replies are malloc'ed and belong to the caller; free() takes a null one as well.
  std::free(owner);
  return owned;
}

// An icon of an X tray, drawn by Qt.
class EmbeddedItem : public TrayItem {
 public:
  // The icon is a child of the item and is deleted with it.
  explicit EmbeddedItem(const QString& title) : m_icon(new QSystemTrayIcon(this)) {
    m_icon->setToolTip(title);
    QObject::connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
      // Both buttons open, on the press; a double click is its second press.
      if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context) emit clicked(QCursor::pos());
    });
  }
  void setPicture(const QImage& at1, const QImage& at2) override {
    QIcon icon;
    if (!at1.isNull()) icon.addPixmap(QPixmap::fromImage(at1));
    if (!at2.isNull()) icon.addPixmap(QPixmap::fromImage(at2));
    m_icon->setIcon(icon);
    // Showing waits for the first picture, so the tray does not get an icon without one.
    if (!m_icon->isVisible()) m_icon->show();
  }
  std::optional<QRect> geometry() const override {
    const QRect r = m_icon->geometry();
    if (r.isEmpty()) return std::nullopt;
    return r;
  }
  QSystemTrayIcon* icon() const { return m_icon; }

 private:
  QSystemTrayIcon* m_icon;
};

}  // namespace

// --- The item's D-Bus types.

QDBusArgument& operator<<(QDBusArgument& out, const SniPixmap& p) {
  // The order of the fields is their order on the wire; the reader below must keep to the same
  // one.
  out.beginStructure();
  out << p.width << p.height << p.bytes;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniPixmap& p) {
  in.beginStructure();
  in >> p.width >> p.height >> p.bytes;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& t) {
  out.beginStructure();
  out << t.icon << t.pixmaps << t.title << t.text;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& t) {
  in.beginStructure();
  in >> t.icon >> t.pixmaps >> t.title >> t.text;
  in.endStructure();
  return in;
}

// --- The adaptor.

NotifierAdaptor::NotifierAdaptor(NotifierItem& item) : QDBusAbstractAdaptor(&item), m_item(item) {
  // NewIcon is emitted on the adaptor directly, so the item's own signals need no relaying.
  setAutoRelaySignals(false);
}

QString NotifierAdaptor::id() const { return m_item.id(); }
QString NotifierAdaptor::title() const { return m_item.title(); }
SniPixmaps NotifierAdaptor::iconPixmap() const { return m_item.pixmaps(); }
SniToolTip NotifierAdaptor::toolTip() const { return {QString(), {}, m_item.title(), QString()}; }
// The three calls a host can make for a click all end in the same signal; the button is not told
// apart.
void NotifierAdaptor::Activate(int x, int y) { m_item.click(x, y); }
void NotifierAdaptor::SecondaryActivate(int x, int y) { m_item.click(x, y); }
void NotifierAdaptor::ContextMenu(int x, int y) { m_item.click(x, y); }

// --- The item.

NotifierItem::NotifierItem(const QString& busAddress, const QString& serviceName, const QString& id,
                           const QString& title)
    : m_bus(openBus(busAddress, QStringLiteral("pebra-") + serviceName)),
      m_service(serviceName),
      m_id(id),
      m_title(title) {
  registerTypes();
  // Made before the connection check, because setPicture() emits through it even when there is no
  // bus, and before registerObject, which exports the adaptors already there.
  m_adaptor = new NotifierAdaptor(*this);
  if (!m_bus.isConnected()) return;
  // Exported before the name is requested, so a host that looks the item up by name finds the
  // object.
  m_bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors);
  QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
  ask << m_service << 4u;  // do not queue
  auto* w = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, LinuxStatusTray::kCallTimeoutMs), this);
  QObject::connect(w, &QDBusPendingCallWatcher::finished, this, [this, w] {
    w->deleteLater();
    const QDBusPendingReply<uint> reply = *w;
    if (reply.isError() || reply.value() != 1) return;  // 1: the primary owner
    m_named = true;
    registerWithWatcher();
  });
}

// The object goes first, so no further call reaches the item. The connection itself closes once
// m_bus, the last reference here, is destroyed.
NotifierItem::~NotifierItem() {
  // Leaving the bus gives the name back, and the watcher drops the item.
  m_bus.unregisterObject(kItemPath);
  QDBusConnection::disconnectFromBus(m_bus.name());
}

void NotifierItem::registerWithWatcher() {
  // watcherBack can arrive before the name is granted; nothing is lost then, since the grant calls
  // this method itself.
  if (!m_named) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, kWatcher,
                                                     QStringLiteral("RegisterStatusNotifierItem"));
  call << m_service;
  m_bus.asyncCall(call, LinuxStatusTray::kCallTimeoutMs);
}

void NotifierItem::setPicture(const QImage& at1, const QImage& at2) {
  SniPixmaps pixmaps;
  for (const QImage& image : {at1, at2}) {
    // A missing size is left out, so the list holds none, one or two pixmaps.
    if (image.isNull()) continue;
    pixmaps.append({image.width(), image.height(), LinuxStatusTray::networkArgb(image)});
  }
  // Stored before the signal, because a host answers NewIcon by reading the property again.
  m_pixmaps = pixmaps;
  emit m_adaptor->NewIcon();
}

void NotifierItem::click(int x, int y) {
  // Hosts that do not know where the click was send (0, 0).
  emit clicked(x == 0 && y == 0 ? QCursor::pos() : QPoint(x, y));
}

// --- The tray.

LinuxStatusTray::LinuxStatusTray() : LinuxStatusTray(QString(), true) {}

// An address gives the tray a private connection; without one it shares the session bus. Embedding
// also needs a QApplication, as QSystemTrayIcon belongs to the widgets module.
LinuxStatusTray::LinuxStatusTray(const QString& busAddress, bool embedding)
    : m_address(busAddress),
      m_bus(busAddress.isEmpty() ? QDBusConnection::sessionBus()
                                 : QDBusConnection::connectToBus(busAddress, QStringLiteral("pebra-tray"))),
      m_embedding(embedding && qobject_cast<QApplication*>(QCoreApplication::instance())) {}

LinuxStatusTray::~LinuxStatusTray() {
  // The shared session connection is left open for its other users.
  if (!m_address.isEmpty()) QDBusConnection::disconnectFromBus(m_bus.name());
}

QByteArray LinuxStatusTray::networkArgb(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QByteArray bytes;
  // Four bytes a pixel, so 22 by 22 takes 1936; the cast comes first to keep the product out of
  // int range.
  bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
  auto* out = reinterpret_cast<uchar*>(bytes.data());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
    // Big-endian order puts alpha first whatever the machine: 0xFF102030 becomes the bytes FF 10
    // 20 30.
    for (int x = 0; x < argb.width(); ++x, out += 4) qToBigEndian(line[x], out);
  }
  return bytes;
}

// Unwraps up to four nested variants, since the portal's Read may wrap the value twice and its
// signal once. A variant in a variant holding uint 2 gives 2, hence false; 0 (no preference) is
// false too, and 1 is true. A value of any other type, even one that converts to a number, counts
// as dark.
bool LinuxStatusTray::darkScheme(const QVariant& value) {
  QVariant v = value;
  for (int depth = 0; depth < 4 && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
    v = v.value<QDBusVariant>().variant();
  bool ok = false;
  const uint scheme = v.toUInt(&ok);
  if (!ok || v.metaType() != QMetaType::fromType<uint>()) return true;
  return scheme != 0 && scheme != 2;
}

void LinuxStatusTray::start() {
  if (m_started) return;
  m_started = true;
  if (!m_bus.isConnected()) {
    evaluate();
    return;
  }
  // Subscribed before the first question is asked, so that a change in between is not missed.
  auto* watcher = new QDBusServiceWatcher(kWatcher, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
  QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                   [this](const QString&, const QString&, const QString& owner) {
                     m_watcher = !owner.isEmpty();
                     // What the previous owner said about hosts does not hold for a new one. The
                     // kind therefore leaves notifierItems until askHost() or a host's signal
                     // confirms it again.
                     m_host = false;
                     if (m_watcher) {
                       // Items that already exist register with the new watcher, which does not
                       // know them.
                       emit watcherBack();
                       askHost();
                     }
                     evaluate();
                   });
  m_bus.connect(kWatcher, kWatcherPath, kWatcher, QStringLiteral("StatusNotifierHostRegistered"), this,
                SLOT(hostRegistered()));
  m_bus.connect(kPortal, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QDBusMessage)));
  askNameOwned(m_bus, kWatcher, kCallTimeoutMs, this, [this](bool owned) {
    m_watcher = owned;
    // With a watcher present, evaluating waits for the host's answer, so the X tray is not chosen
    // in passing.
    if (owned) askHost();
    else evaluate();
  });
  askScheme();
}

void LinuxStatusTray::askHost() {
  QDBusMessage ask = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  ask << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
  auto* w = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, kCallTimeoutMs), this);
  QObject::connect(w, &QDBusPendingCallWatcher::finished, this, [this, w] {
    w->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *w;
    // The answer can only raise m_host: a failure or a false leaves standing what hostRegistered()
    // may have set meanwhile.
    if (!reply.isError() && reply.value().variant().toBool()) m_host = true;
    evaluate();
  });
}

void LinuxStatusTray::hostRegistered() {
  // A signal from the watcher proves that it runs, even if the first ownership answer is still
  // due.
  m_watcher = true;
  m_host = true;
  evaluate();
}

void LinuxStatusTray::askScheme() {
  QDBusMessage ask = QDBusMessage::createMethodCall(kPortal, kPortalPath, kPortalSettings, QStringLiteral("Read"));
  ask << kAppearance << kScheme;
  auto* w = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, kCallTimeoutMs), this);
  QObject::connect(w, &QDBusPendingCallWatcher::finished, this, [this, w] {
    w->deleteLater();
    const QDBusMessage reply = w->reply();
    // Without a portal or the setting, m_dark keeps its value.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    const bool dark = darkScheme(reply.arguments().constFirst());
    if (dark == m_dark) return;
    m_dark = dark;
    emit darkChanged();
  });
}

void LinuxStatusTray::settingChanged(const QDBusMessage& message) {
  const QList<QVariant> args = message.arguments();
  // The arguments are namespace, key and value; the portal sends this signal for other settings as
  // well.
  if (args.size() < 3 || args.at(0).toString() != kAppearance || args.at(1).toString() != kScheme) return;
  const bool dark = darkScheme(args.at(2));
  if (dark == m_dark) return;
  m_dark = dark;
  emit darkChanged();
}

void LinuxStatusTray::evaluate() {
  if (m_watcher && m_host) return setKind(Kind::notifierItems);
  // Only without a notifier host does Qt embed its icons in the X tray.
  if (m_embedding && !m_host && xTrayRuns()) return setKind(Kind::embedded);
  setKind(Kind::none);
}

void LinuxStatusTray::setKind(Kind kind) {
  if (kind == m_kind) return;
  // Set before the signal, so a handler that calls add() gets an item of the new kind.
  m_kind = kind;
  emit kindChanged();
}

// The caller owns the item, which keeps its form when the kind changes later; with no tray the
// result is null.
std::unique_ptr<TrayItem> LinuxStatusTray::add(const QString& id, const QString& title) {
  if (m_kind == Kind::notifierItems) {
    // Process id and counter keep names unique: the first item of process 4242 ends in -4242-1.
    const QString name = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++m_next);
    auto item = std::make_unique<NotifierItem>(m_address, name, id, title);
    QObject::connect(this, &LinuxStatusTray::watcherBack, item.get(), &NotifierItem::registerWithWatcher);
    return item;
  }
  if (m_kind == Kind::embedded) {
    // Icons die with their items, which callers own, so the emptied pointers are cleared out
    // before the list grows.
    m_icons.removeIf([](const QPointer<QSystemTrayIcon>& icon) { return icon.isNull(); });
    auto item = std::make_unique<EmbeddedItem>(title);
    m_icons.append(item->icon());
    return item;
  }
  return nullptr;
}

// Knows embedded icons alone: notifier items are drawn by the host and are not in m_icons. Icons
// deleted since the last add() are skipped as null.
bool LinuxStatusTray::ownIconAt(QPoint point) const {
  for (const QPointer<QSystemTrayIcon>& icon : m_icons)
    if (icon && icon->isVisible() && icon->geometry().contains(point)) return true;
  return false;
}

}  // namespace pebra::platform

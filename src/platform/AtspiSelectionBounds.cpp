/*
 * Finds the screen rectangle of the text selected in the active window's application by a chain of
 * D-Bus calls, each sent from the reply to an earlier one. AtspiSelectionBounds holds the
 * accessibility bus connection and its join state, which its requests share, while an AtspiRequest
 * holds the state of one search. The search matches the window's process id to an application on
 * the bus, walks that application's tree to the focused element, then asks for the selection and
 * its extents. A failure for one application or element drops only that candidate; other failures
 * end the search with none.
 */
#include "platform/AtspiSelectionBounds.h"

#include <xcb/xcb.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QUuid>
#include <QtConcurrent>

#include "platform/AtspiWalk.h"
#include "platform/X11Connection.h"

namespace pebra::platform {

namespace {

// An (so) pair as the accessibility interfaces send object references.
struct DBusRef {
  QString bus;
  QDBusObjectPath path;
};

// The fields are written in the order of the (so) signature, bus name before path, and operator>>
// must read them in the same order.
QDBusArgument& operator<<(QDBusArgument& a, const DBusRef& r) {
  a.beginStructure();
  a << r.bus << r.path;
  a.endStructure();
  return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, DBusRef& r) {
  a.beginStructure();
  a >> r.bus >> r.path;
  a.endStructure();
  return a;
}

// QtDBus can unpack a reply into QList<DBusRef> only once both types are registered. The static
// initialiser does that once per process, however many AtspiSelectionBounds are made.
void registerTypes() {
  static const bool done = [] {
    qDBusRegisterMetaType<DBusRef>();
    qDBusRegisterMetaType<QList<DBusRef>>();
    return true;
  }();
  (void)done;
}

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kText = QStringLiteral("org.a11y.atspi.Text");

// The property's type is a parameter because the active window is stored as a window id and only
// the process id as a cardinal.
std::optional<uint> cardinalProperty(xcb_connection_t* c, xcb_window_t window, const QByteArray& name,
                                     xcb_atom_t type) {
  return x11::value32(c, window, x11::atom(c, name), type);
}

}  // namespace

}  // namespace pebra::platform

// The macro has to stand at global scope, so the namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(pebra::platform::DBusRef)

namespace pebra::platform {

// One search: the application, its focused element, the selection and its
// extents, one asynchronous step after the other.
class AtspiRequest : public QObject, public BoundsRequest {
 public:
  AtspiRequest(AtspiSelectionBounds& owner, std::function<void(std::optional<QRectF>)> done)
      : m_owner(&owner), m_done(std::move(done)) {}

  // The process id is read once, so a later change of active window does not redirect a running
  // search. The signal is connected before join() is called. If another request has already
  // started the join, join() does nothing and this request waits for the same signal.
  void begin() {
    const auto pid = AtspiSelectionBounds::activeWindowPid();
    if (!pid) return finish(std::nullopt);
    m_pid = *pid;
    if (m_owner->accessibilityBus()) return listApplications();
    connect(m_owner, &AtspiSelectionBounds::joined, this, [this] {
      if (m_owner->accessibilityBus())
        listApplications();
      else
        finish(std::nullopt);
    });
    m_owner->join();
  }

 private:
  // Hands the answer on from the event loop: done may destroy this request,
  // which must not happen inside one of its calls' notifications.
  void finish(std::optional<QRectF> rect) {
    // Moving m_done out makes the first result the only one: later replies that get here find it
    // empty and return. The queued call has this request as its context, so it is dropped if the
    // request is destroyed first.
    if (!m_done) return;
    auto done = std::move(m_done);
    m_done = nullptr;
    QMetaObject::invokeMethod(this, [done = std::move(done), rect] { done(rect); }, Qt::QueuedConnection);
  }

  // Sends one call and passes its typed reply, value or error, to then. The watcher is a child of
  // this request, so destroying the request silences the replies still under way. A call without
  // an answer within kCallTimeoutMs comes back as an error.
  template <class Reply>
  void call(const QString& service, const QString& path, const QString& interface, const QString& method,
            const QVariantList& args, std::function<void(const Reply&)> then) {
    QDBusMessage msg = QDBusMessage::createMethodCall(service, path, interface, method);
    msg.setArguments(args);
    const QDBusConnection bus = *m_owner->accessibilityBus();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, AtspiSelectionBounds::kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then = std::move(then)] {
      watcher->deleteLater();
      then(Reply(*watcher));
    });
  }

  static atspi::Ref refOf(const DBusRef& r) { return {r.bus, r.path.path()}; }

  void listApplications() {
    call<QDBusPendingReply<QList<DBusRef>>>(
        QStringLiteral("org.a11y.atspi.Registry"), atspi::rootPath(), kAccessible, QStringLiteral("GetChildren"), {},
        [this](const QDBusPendingReply<QList<DBusRef>>& reply) {
          if (reply.isError()) return finish(std::nullopt);
          QList<QString> buses;
          // A process id belongs to a bus connection, so each bus name is asked for only once,
          // even if the registry lists several objects under it. The size check bounds the number
          // of calls sent at once.
          for (const DBusRef& app : reply.value())
            if (atspi::isValid(refOf(app)) && !buses.contains(app.bus) && buses.size() < atspi::FocusWalk::kMaxElements)
              buses.append(app.bus);
          m_pendingApps = int(buses.size());
          if (buses.isEmpty()) return finish(std::nullopt);
          for (const QString& bus : buses) askPid(bus);
        });
  }

  // Each reply counts down, errors included. With three applications, a mismatch leaves 2, an
  // error leaves 1, and a match in the last reply still starts the walk, because the match is
  // tested before the count of 0. After a match, the remaining replies change nothing but the
  // count.
  void askPid(const QString& bus) {
    call<QDBusPendingReply<uint>>(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"),
                                  {bus}, [this, bus](const QDBusPendingReply<uint>& reply) {
                                    --m_pendingApps;
                                    if (m_walk) return;
                                    if (!reply.isError() && reply.value() == m_pid) {
                                      m_walk.emplace(atspi::Ref{bus, atspi::rootPath()});
                                      return walk();
                                    }
                                    if (m_pendingApps == 0) finish(std::nullopt);
                                  });
  }

  // Runs again after each reply and sends what the walk has to ask by then: a state answer can
  // release a child query, and a child answer new state queries. Replies still under way when the
  // focus is found lead here too.
  void walk() {
    atspi::FocusWalk& w = *m_walk;
    if (w.done()) {
      if (const auto focused = w.focused()) return askSelection(*focused);
      return finish(std::nullopt);
    }
    for (const atspi::Ref& e : w.takeStateQueries()) {
      // The element is captured by value, since the list it comes from is gone when the reply
      // arrives.
      call<QDBusPendingReply<QList<uint>>>(e.bus, e.path, kAccessible, QStringLiteral("GetState"), {},
                                           [this, e](const QDBusPendingReply<QList<uint>>& reply) {
                                             if (reply.isError())
                                               m_walk->stateFailed(e);
                                             else
                                               m_walk->stateArrived(e, reply.value());
                                             walk();
                                           });
    }
    for (const atspi::Ref& e : w.takeChildQueries()) {
      call<QDBusPendingReply<QList<DBusRef>>>(e.bus, e.path, kAccessible, QStringLiteral("GetChildren"), {},
                                              [this, e](const QDBusPendingReply<QList<DBusRef>>& reply) {
                                                if (reply.isError()) {
                                                  m_walk->childrenFailed(e);
                                                } else {
                                                  QList<atspi::Ref> children;
                                                  for (const DBusRef& c : reply.value()) children.append(refOf(c));
                                                  m_walk->childrenArrived(e, children);
                                                }
                                                walk();
                                              });
    }
  }

  void askSelection(const atspi::Ref& element) {
    // Several late replies can each find the walk done, but only the first may ask for the
    // selection.
    if (m_asking) return;
    m_asking = true;
    call<QDBusPendingReply<int, int>>(
        element.bus, element.path, kText, QStringLiteral("GetSelection"), {0},
        [this, element](const QDBusPendingReply<int, int>& reply) {
          if (reply.isError()) return finish(std::nullopt);
          // Equal offsets, such as 5 and 5, span no character and end the search here, so extents
          // are requested only for a real range.
          const auto range = atspi::selectionRange(reply.argumentAt<0>(), reply.argumentAt<1>());
          if (!range) return finish(std::nullopt);
          askExtents(element, *range);
        });
  }

  void askExtents(const atspi::Ref& element, std::pair<int, int> range) {
    // Coordinates relative to the screen.
    call<QDBusPendingReply<int, int, int, int>>(
        element.bus, element.path, kText, QStringLiteral("GetRangeExtents"),
        {range.first, range.second, QVariant::fromValue(uint(0))},
        [this](const QDBusPendingReply<int, int, int, int>& reply) {
          if (reply.isError()) return finish(std::nullopt);
          const auto rect = atspi::extents(reply.argumentAt<0>(), reply.argumentAt<1>(), reply.argumentAt<2>(),
                                           reply.argumentAt<3>());
          if (!rect) return finish(std::nullopt);
          // The extents are taken as device pixels and divided into Qt's logical ones. At a ratio
          // of 2, a 300 by 40 rectangle at 200, 100 becomes 150 by 20 at 100, 50. The primary
          // screen's ratio is applied wherever the rectangle lies.
          const QScreen* screen = QGuiApplication::primaryScreen();
          const qreal dpr = screen ? screen->devicePixelRatio() : 1.0;
          finish(QRectF(rect->x() / dpr, rect->y() / dpr, rect->width() / dpr, rect->height() / dpr));
        });
  }

  QPointer<AtspiSelectionBounds> m_owner;
  std::function<void(std::optional<QRectF>)> m_done;
  uint m_pid = 0;
  int m_pendingApps = 0;
  // Empty until an application's process id matches; askPid() also reads its presence as the sign
  // that the application has been found.
  std::optional<atspi::FocusWalk> m_walk;
  bool m_asking = false;
};

// QtDBus keeps connections by name for the whole process. The random part gives each instance a
// connection of its own, which the destructor can close without touching another's.
AtspiSelectionBounds::AtspiSelectionBounds(std::optional<QDBusConnection> sessionBus, QObject* parent)
    : QObject(parent),
      m_session(sessionBus ? *sessionBus : QDBusConnection::sessionBus()),
      m_connectionName(QStringLiteral("pebra-a11y-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  registerTypes();
}

AtspiSelectionBounds::~AtspiSelectionBounds() {
  if (m_join == Join::joined) QDBusConnection::disconnectFromBus(m_connectionName);
}

std::optional<QDBusConnection> AtspiSelectionBounds::accessibilityBus() const {
  if (m_join != Join::joined) return std::nullopt;
  return QDBusConnection(m_connectionName);
}

// Each attempt that starts here ends in the joined() signal whether it worked or not, so listeners
// have to check accessibilityBus() afterwards.
void AtspiSelectionBounds::join() {
  if (m_join == Join::joining || m_join == Join::joined) return;
  if (!m_session.isConnected()) {
    m_join = Join::failed;
    // Queued so that the signal comes after join() has returned, as it does when the bus is really
    // asked.
    QMetaObject::invokeMethod(this, &AtspiSelectionBounds::joined, Qt::QueuedConnection);
    return;
  }
  m_join = Join::joining;
  const QDBusMessage msg = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                          QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
  auto* watcher = new QDBusPendingCallWatcher(m_session.asyncCall(msg, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
    watcher->deleteLater();
    const QDBusPendingReply<QString> reply = *watcher;
    if (reply.isError() || reply.value().isEmpty()) {
      m_join = Join::failed;
      emit joined();
      return;
    }
    // Joining waits for the bus's greeting; off the main thread.
    const QString address = reply.value(), name = m_connectionName;
    // The handler is connected before setFuture(), so a join that ends quickly is not missed. The
    // worker has only copies of the address and name; m_join is changed in the handler, on this
    // object's thread.
    auto* joining = new QFutureWatcher<bool>(this);
    connect(joining, &QFutureWatcher<bool>::finished, this, [this, joining] {
      joining->deleteLater();
      m_join = joining->result() ? Join::joined : Join::failed;
      emit joined();
    });
    joining->setFuture(
        QtConcurrent::run([address, name] { return QDBusConnection::connectToBus(address, name).isConnected(); }));
  });
}

std::unique_ptr<BoundsRequest> AtspiSelectionBounds::find(std::function<void(std::optional<QRectF>)> done) {
  // A failed join is tried again by the next search.
  if (m_join == Join::failed) m_join = Join::none;
  // begin() may find at once that there is no result, but finish() defers done, so the caller
  // holds the request before done runs.
  auto request = std::make_unique<AtspiRequest>(*this, std::move(done));
  request->begin();
  return request;
}

// The root window names the active window, and that window names its process. A missing property
// and a value of 0 both count as no answer.
std::optional<uint> AtspiSelectionBounds::activeWindowPid() {
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  if (!c || !root) return std::nullopt;
  const auto window = cardinalProperty(c, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
  if (!window || *window == 0) return std::nullopt;
  const auto pid = cardinalProperty(c, xcb_window_t(*window), "_NET_WM_PID", XCB_ATOM_CARDINAL);
  if (!pid || *pid == 0) return std::nullopt;
  return pid;
}

}  // namespace pebra::platform

/*
 * Keeps a table of players keyed by unique bus name and picks one of them to follow, with calls
 * that never block. Subscriptions come first, then a listing of names; each player found gets an
 * entry that is filled in by later replies and kept current by signals. Loads and signals that can
 * alter the choice lead to reselect(), which also points the artwork loader at the right cover and
 * emits changed(). A count of outstanding calls decides when ready() is emitted. The position is
 * not stored: readState() asks for it anew and joins it with the stored metadata, status and
 * cover.
 */
#include "MprisFollower.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <cmath>

namespace pebra::adapter {

namespace {

const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kProps = QStringLiteral("org.freedesktop.DBus.Properties");
// A player that does not answer within this time counts as answered.
constexpr int kCallTimeoutMs = 3000;

// Runs f from the event loop once the call has a reply, an error or a timeout. The context owns
// the watcher and guards the connection, so when it is destroyed first, f is not run and may rely
// on the captured this.
template <class F>
void whenDone(const QDBusPendingCall& call, QObject* context, F f) {
  auto* w = new QDBusPendingCallWatcher(call, context);
  QObject::connect(w, &QDBusPendingCallWatcher::finished, context, [w, f] {
    // Deletion waits for the event loop, so f can still read the reply from *w.
    w->deleteLater();
    f(*w);
  });
}

QString artUrl(const QVariantMap& metadata) { return metadata.value(QStringLiteral("mpris:artUrl")).toString(); }

// Text such as "nan" or "inf" can convert to a double, hence the finite check on top of ok.
std::optional<double> numberOf(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

// Nested containers arrive still marshalled as QDBusArgument and toMap() would give an empty map
// for them. A variant wrapper is peeled off first, as often as it is nested.
QVariantMap dbusMap(const QVariant& v) {
  if (v.userType() == qMetaTypeId<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
  if (v.userType() == qMetaTypeId<QDBusVariant>()) return dbusMap(v.value<QDBusVariant>().variant());
  return v.toMap();
}

QStringList dbusStringList(const QVariant& v) {
  if (v.userType() == qMetaTypeId<QDBusArgument>()) return qdbus_cast<QStringList>(v.value<QDBusArgument>());
  if (v.userType() == QMetaType::QString) return {v.toString()};
  return v.toStringList();
}

// Times are converted from microseconds to seconds: a length of 215000000 becomes 215.0. A
// missing, zero or negative length leaves the duration at its default.
PlayerState playerState(const QVariantMap& metadata, const QString& status, const QVariant& position) {
  PlayerState s;
  s.present = true;
  s.title = metadata.value(QStringLiteral("xesam:title")).toString();
  s.artist = dbusStringList(metadata.value(QStringLiteral("xesam:artist"))).join(QStringLiteral(", "));
  s.playing = status == QLatin1String("Playing");
  if (auto len = numberOf(metadata.value(QStringLiteral("mpris:length"))); len && *len > 0) s.duration = *len / 1e6;
  // The timestamp tells at which moment the position held, so both are set together or not at all.
  // A position of -500000 is raised to 0.
  if (auto pos = numberOf(position)) {
    s.elapsedTime = std::max(0.0, *pos / 1e6);
    s.timestamp = QDateTime::currentDateTimeUtc();
  }
  return s;
}

MprisFollower::MprisFollower(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus), m_artwork(this) {
  // A new cover counts as a change of the followed player, so nothing is emitted while there is
  // none.
  connect(&m_artwork, &ArtworkLoader::changed, this, [this] {
    if (!m_current.isEmpty()) emit changed();
  });
}

// Subscribes before it asks for the names, so a player that appears in between is not missed. One
// that is seen both ways is merged by addPlayer().
void MprisFollower::start() {
  m_bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                SLOT(onNameOwnerChanged(QString, QString, QString)));
  // The empty service name accepts this signal from every sender; the slots then find the player
  // by message.service(), its unique name.
  m_bus.connect(QString(), QLatin1String(kPath), kProps, QStringLiteral("PropertiesChanged"), this,
                SLOT(onPropertiesChanged(QDBusMessage)));
  m_bus.connect(QString(), QLatin1String(kPath), QLatin1String(kPlayerInterface), QStringLiteral("Seeked"), this,
                SLOT(onSeeked(qlonglong, QDBusMessage)));

  // Held until the listing has been worked through. Each owner lookup takes its own count before
  // this one is released, so the total cannot reach zero early.
  beginPending();
  const auto list = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
  whenDone(m_bus.asyncCall(list, kCallTimeoutMs), this, [this](QDBusPendingCallWatcher& w) {
    const QDBusPendingReply<QStringList> reply = w;
    if (!reply.isError()) {
      QStringList names = reply.value();
      names.sort();
      for (const QString& name : names) {
        if (!name.startsWith(kPrefix)) continue;
        beginPending();
        auto owner = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        whenDone(m_bus.asyncCall(owner << name, kCallTimeoutMs), this, [this, name](QDBusPendingCallWatcher& ow) {
          const QDBusPendingReply<QString> r = ow;
          // Must precede endPending(): addPlayer() may start two loads, and they have to be
          // counted before this lookup is released.
          if (!r.isError()) addPlayer(name, r.value());
          endPending();
        });
      }
    }
    endPending();
  });
}

// Later loads raise and lower the count as well; m_ready keeps ready() from being emitted a second
// time.
void MprisFollower::endPending() {
  if (--m_pending > 0 || m_ready) return;
  m_ready = true;
  emit ready();
}

// One connection may own several MPRIS names. They share one entry, and only the first of them
// triggers a load.
void MprisFollower::addPlayer(const QString& name, const QString& owner) {
  if (owner.isEmpty()) return;
  auto it = m_players.find(owner);
  if (it != m_players.end()) {
    if (!it->names.contains(name)) it->names.append(name);
    return;
  }
  Player p;
  p.owner = owner;
  p.names = {name};
  m_players.insert(owner, p);
  loadPlayer(owner);
}

// The two replies are counted separately and may come after the player has left. Each callback
// therefore looks the owner up again instead of holding a reference into the hash.
void MprisFollower::loadPlayer(const QString& owner) {
  beginPending();
  auto getAll = QDBusMessage::createMethodCall(owner, QLatin1String(kPath), kProps, QStringLiteral("GetAll"));
  getAll << QLatin1String(kPlayerInterface);
  whenDone(m_bus.asyncCall(getAll, kCallTimeoutMs), this, [this, owner](QDBusPendingCallWatcher& w) {
    const QDBusPendingReply<QVariantMap> r = w;
    auto it = m_players.find(owner);
    if (it != m_players.end()) {
      // Set on an error too, so a player that fails to answer can still be chosen when no other is
      // playing.
      it->loaded = true;
      if (!r.isError()) applyProperties(*it, r.value());
      it->changedAt = ++m_seq;
      if (it->status == QLatin1String("Playing")) it->playingSince = m_seq;
      reselect(owner == m_current);
    }
    endPending();
  });

  beginPending();
  auto entry = QDBusMessage::createMethodCall(owner, QLatin1String(kPath), kProps, QStringLiteral("Get"));
  entry << kRootInterface << QStringLiteral("DesktopEntry");
  whenDone(m_bus.asyncCall(entry, kCallTimeoutMs), this, [this, owner](QDBusPendingCallWatcher& w) {
    const QDBusPendingReply<QDBusVariant> r = w;
    auto it = m_players.find(owner);
    if (it != m_players.end() && !r.isError()) {
      const QString e = r.value().variant().toString();
      // The desktop entry has no part in the ranking, so reselect() is not needed here.
      if (e != it->desktopEntry) {
        it->desktopEntry = e;
        if (owner == m_current) emit changed();
      }
    }
    endPending();
  });
}

// A key that is absent keeps its stored value, because a change signal need not carry both.
// Metadata is replaced as a whole, not merged.
void MprisFollower::applyProperties(Player& p, const QVariantMap& props) {
  auto m = props.constFind(QStringLiteral("Metadata"));
  if (m != props.constEnd()) p.metadata = dbusMap(*m);
  auto s = props.constFind(QStringLiteral("PlaybackStatus"));
  if (s != props.constEnd()) p.status = s->toString();
}

void MprisFollower::onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner) {
  // Lets through MPRIS names, and unique names such as ":1.42" only when they vanish.
  if (!name.startsWith(kPrefix) && !(name.startsWith(QLatin1Char(':')) && newOwner.isEmpty())) return;
  if (!oldOwner.isEmpty()) {
    auto it = m_players.find(oldOwner);
    if (it != m_players.end()) {
      it->names.removeAll(name);
      // An entry lasts as long as it has an MPRIS name, and goes at once when its connection
      // itself is gone.
      if (it->names.isEmpty() || name == oldOwner) m_players.erase(it);
    }
  }
  // In a takeover both owners are set: the old one has lost the name above before the new one
  // gains it here.
  if (!newOwner.isEmpty() && name.startsWith(kPrefix)) addPlayer(name, newOwner);
  reselect(false);
}

void MprisFollower::onPropertiesChanged(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  if (args.size() < 2 || args.at(0).toString() != QLatin1String(kPlayerInterface)) return;
  auto it = m_players.find(message.service());
  if (it == m_players.end() || !it->loaded) return;

  const QVariantMap changedProps = dbusMap(args.at(1));
  const QStringList invalidated = args.size() > 2 ? dbusStringList(args.at(2)) : QStringList();
  const QVariantMap oldMeta = it->metadata;
  const QString oldStatus = it->status;
  applyProperties(*it, changedProps);
  // A Position in the signal is not stored, but it counts as a report so that listeners read the
  // state again.
  bool reported = it->metadata != oldMeta || it->status != oldStatus ||
                  changedProps.contains(QStringLiteral("Position"));
  // Invalidated properties are named without their values, so they have to be fetched; the load
  // then does the reporting.
  if (invalidated.contains(QStringLiteral("Metadata")) || invalidated.contains(QStringLiteral("PlaybackStatus"))) {
    const QString owner = it->owner;
    loadPlayer(owner);
    return;
  }
  if (!reported) return;
  it->changedAt = ++m_seq;
  // Only the step into Playing renews playingSince. If one player started at 5 and another at 9, a
  // track change in the first gives it changedAt 10 but leaves playingSince at 5, and the second
  // stays chosen.
  if (it->status == QLatin1String("Playing") && oldStatus != QLatin1String("Playing")) it->playingSince = m_seq;
  reselect(it->owner == m_current);
}

// The position argument is ignored since readState() asks for a fresh one. Among players that are
// not playing, a seek can move the choice to this one.
void MprisFollower::onSeeked(qlonglong, const QDBusMessage& message) {
  auto it = m_players.find(message.service());
  if (it == m_players.end()) return;
  it->changedAt = ++m_seq;
  reselect(it->owner == m_current);
}

// With currentReported, changed() is emitted even if the choice stays the same. Without any loaded
// player, the current name and the artwork address become empty.
void MprisFollower::reselect(bool currentReported) {
  const Player* best = nullptr;
  for (const Player& p : std::as_const(m_players)) {
    if (!p.loaded || p.status != QLatin1String("Playing")) continue;
    if (!best || p.playingSince > best->playingSince) best = &p;
  }
  if (!best) {
    for (const Player& p : std::as_const(m_players)) {
      if (!p.loaded) continue;
      if (!best || p.changedAt > best->changedAt) best = &p;
    }
  }
  const QString next = best ? best->owner : QString();
  const bool switched = next != m_current;
  m_current = next;
  // Set before changed() is emitted, so that a listener reading the state finds the cover that
  // belongs to the new choice.
  m_artwork.setSource(best ? artUrl(best->metadata) : QString(), best ? trackKey(best->metadata) : QString());
  if (switched || currentReported) emit changed();
}

// An empty, unknown or unloaded owner leaves the choice as it was. No signal is emitted, and the
// next reselect() applies its own ranking again.
void MprisFollower::prefer(const QString& owner) {
  auto it = m_players.constFind(owner);
  if (it == m_players.constEnd() || !it->loaded) return;
  m_current = owner;
  m_artwork.setSource(artUrl(it->metadata), trackKey(it->metadata));
}

QVariantMap MprisFollower::currentMetadata() const {
  auto it = m_players.constFind(m_current);
  return it == m_players.constEnd() ? QVariantMap() : it->metadata;
}

// The separator keeps neighbouring fields apart: "ab" and "c" give another key than "a" and "bc".
// A track id counts the same whether it came as an object path or as a string.
QString trackKey(const QVariantMap& metadata) {
  const QVariant id = metadata.value(QStringLiteral("mpris:trackid"));
  const QString trackId =
      id.userType() == qMetaTypeId<QDBusObjectPath>() ? id.value<QDBusObjectPath>().path() : id.toString();
  return QStringList{trackId, metadata.value(QStringLiteral("xesam:url")).toString(),
                     metadata.value(QStringLiteral("xesam:title")).toString(),
                     dbusStringList(metadata.value(QStringLiteral("xesam:artist"))).join(QLatin1Char(',')),
                     metadata.value(QStringLiteral("xesam:album")).toString()}
      .join(QChar(0x1f));
}

QString MprisFollower::bundleIdentifier(const Player& p) const {
  if (!p.desktopEntry.isEmpty()) return p.desktopEntry;
  if (p.names.isEmpty()) return {};
  // "org.mpris.MediaPlayer2.vlc.instance1234" names the player "vlc".
  QString id = p.names.first().mid(kPrefix.size());
  const int inst = id.indexOf(QStringLiteral(".instance"));
  if (inst >= 0) id.truncate(inst);
  return id;
}

// Without a followed player, done runs before this returns; otherwise it runs later from the event
// loop. Callers must cope with both.
void MprisFollower::readState(std::function<void(const PlayerState&)> done) {
  auto it = m_players.constFind(m_current);
  if (it == m_players.constEnd()) {
    done(PlayerState{});
    return;
  }
  const QString owner = it->owner;
  auto get = QDBusMessage::createMethodCall(owner, QLatin1String(kPath), kProps, QStringLiteral("Get"));
  get << QLatin1String(kPlayerInterface) << QStringLiteral("Position");
  whenDone(m_bus.asyncCall(get, kCallTimeoutMs), this, [this, owner, done](QDBusPendingCallWatcher& w) {
    const QDBusPendingReply<QDBusVariant> r = w;
    auto p = m_players.constFind(owner);
    // The player may have quit while the position was on its way.
    if (p == m_players.constEnd()) {
      done(PlayerState{});
      return;
    }
    PlayerState s = playerState(p->metadata, p->status, r.isError() ? QVariant() : r.value().variant());
    s.bundleIdentifier = bundleIdentifier(*p);
    // The loader holds the cover of the current player only, so it is left out if the choice has
    // moved since the call.
    if (owner == m_current) s.artwork = m_artwork.bytes();
    done(s);
  });
}

}  // namespace pebra::adapter

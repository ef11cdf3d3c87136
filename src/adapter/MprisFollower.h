#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "AdapterOutput.h"
#include "ArtworkLoader.h"

namespace pebra::adapter {

// Watches the MPRIS players on a bus and follows one of them: the one that
// most recently started playing, else the one that most recently changed.
// Everything arrives as bus signals; nothing is polled.
class MprisFollower : public QObject {
  Q_OBJECT

 public:
  explicit MprisFollower(const QDBusConnection& bus, QObject* parent = nullptr);

  // Subscribes and lists the players already on the bus; ready() follows
  // once each of them has answered (or failed to).
  void start();
  bool isReady() const { return m_ready; }

  // Unique bus name of the followed player; empty when there is none.
  QString current() const { return m_current; }
  // Follows the player with that unique name from now on, when it is known
  // (a one-shot run takes the stream's choice this way).
  void prefer(const QString& owner);
  // The followed player's metadata.
  QVariantMap currentMetadata() const;

  // Reads the followed player's state with a fresh position and hands it
  // to done on this thread.
  void readState(std::function<void(const PlayerState&)> done);

  static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
  static constexpr const char* kPath = "/org/mpris/MediaPlayer2";

 signals:
  void ready();
  // The followed player changed, or something it reports did.
  void changed();

 private slots:
  void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
  void onPropertiesChanged(const QDBusMessage& message);
  void onSeeked(qlonglong position, const QDBusMessage& message);

 private:
  struct Player {
    QString owner;
    QStringList names;
    QVariantMap metadata;
    QString status;
    QString desktopEntry;
    quint64 changedAt = 0;
    quint64 playingSince = 0;
    bool loaded = false;
  };

  void addPlayer(const QString& name, const QString& owner);
  void loadPlayer(const QString& owner);
  void applyProperties(Player& p, const QVariantMap& props);
  void reselect(bool currentReported);
  void beginPending() { ++m_pending; }
  void endPending();
  QString bundleIdentifier(const Player& p) const;

  QDBusConnection m_bus;
  QHash<QString, Player> m_players;  // by unique name
  QString m_current;
  quint64 m_seq = 0;
  int m_pending = 0;
  bool m_ready = false;
  ArtworkLoader m_artwork;
};

// Values inside MPRIS metadata, as QtDBus delivers them.
QVariantMap dbusMap(const QVariant& v);
QStringList dbusStringList(const QVariant& v);
// What tells one track from another in its metadata (id, address, title,
// artists, album).
QString trackKey(const QVariantMap& metadata);

// What a player reports, from its metadata, its playback status and its
// position in microseconds (invalid when it gave none). The bundle
// identifier and the artwork are left to the caller.
PlayerState playerState(const QVariantMap& metadata, const QString& status, const QVariant& position);

}  // namespace pebra::adapter

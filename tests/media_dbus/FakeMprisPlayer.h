#pragma once

#include <QObject>
#include <QVariantMap>

namespace pebra::test {

// The player interface of a minimal MPRIS player, exported by the test
// process itself on a private bus.
class FakeMprisPlayer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QVariantMap Metadata MEMBER metadata)
  Q_PROPERTY(QString PlaybackStatus MEMBER status)
  Q_PROPERTY(qlonglong Position MEMBER position)

 public:
  QVariantMap metadata;
  QString status = QStringLiteral("Playing");
  qlonglong position = 0;
};

}  // namespace pebra::test

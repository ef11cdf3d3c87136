/*
 * Starts a real mpv as a media player on a test's bus, and holds helpers to write its sound file
 * and to judge pixels in screenshots. start() writes the tone, launches mpv on it with the MPRIS
 * plugin loaded, then polls the bus until a player name shows up. The pixel helpers keep no state
 * and take any image, even a null one.
 */
#include "support/MpvPlayer.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/PebraUnderX.h"
#include "support/TestEnv.h"

namespace pebra::test {

QString MpvPlayer::plugin() { return QStringLiteral("/usr/lib/mpv-mpris/mpris.so"); }

bool MpvPlayer::available() {
  return !QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty() && QFile::exists(plugin());
}

MpvPlayer::~MpvPlayer() {
  if (m_process.state() != QProcess::NotRunning) {
    m_process.kill();
    m_process.waitForFinished(3000);
  }
}

bool MpvPlayer::start(const QString& busAddress, const QString& folder, const QString& title, int seconds) {
  const QString tone = folder + QStringLiteral("/tone.wav");
  if (!writeTone(tone, seconds)) return false;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
  env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
  // With no display in its environment, mpv has no X server to open a window on.
  env.remove(QStringLiteral("DISPLAY"));
  QDir().mkpath(folder + QStringLiteral("/home"));
  m_process.setProcessEnvironment(env);
  m_process.setStandardOutputFile(QProcess::nullDevice());
  m_process.setStandardErrorFile(QProcess::nullDevice());
  m_process.start(QStringLiteral("mpv"), {QStringLiteral("--no-config"), QStringLiteral("--script=") + plugin(),
                                          QStringLiteral("--ao=null"), QStringLiteral("--no-video"),
                                          QStringLiteral("--force-media-title=") + title, tone});
  if (!m_process.waitForStarted(kPatienceMs)) return false;
  // A named connection of its own leaves the process's default session bus alone; it is dropped by
  // the same name below.
  QDBusConnection c = QDBusConnection::connectToBus(busAddress, QStringLiteral("pebra-test-mpv-watch"));
  const bool onBus = waitUntil(
      [&] {
        const QStringList names = c.interface()->registeredServiceNames().value();
        // Matches by prefix, so another MPRIS player on this bus would count as well. The bus
        // should be one that has none.
        return std::any_of(names.begin(), names.end(),
                           [](const QString& n) { return n.startsWith(QLatin1String("org.mpris.MediaPlayer2.")); });
      },
      10000);
  QDBusConnection::disconnectFromBus(QStringLiteral("pebra-test-mpv-watch"));
  return onBus;
}

bool writeTone(const QString& path, int seconds) {
  constexpr quint32 rate = 8000;
  // One second gives 8000 samples of two bytes, so 16000 bytes of data.
  const quint32 samples = rate * quint32(seconds);
  QByteArray data(int(samples * 2), Qt::Uninitialized);
  for (quint32 i = 0; i < samples; ++i)
    qToLittleEndian<qint16>(qint16(3000 * std::sin(2 * std::numbers::pi * 440 * i / rate)), data.data() + 2 * i);
  QByteArray header;
  const auto u32 = [&header](quint32 v) {
    const quint32 le = qToLittleEndian(v);
    header.append(reinterpret_cast<const char*>(&le), 4);
  };
  const auto u16 = [&header](quint16 v) {
    const quint16 le = qToLittleEndian(v);
    header.append(reinterpret_cast<const char*>(&le), 2);
  };
  header.append("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's head make 36. One second of tone gives 16036, in a file of 16044 bytes.
  u32(36 + quint32(data.size()));
  header.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second: one channel of two-byte samples.
  u32(rate * 2);
  u16(2);
  u16(16);
  header.append("data");
  u32(quint32(data.size()));
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(header + data) == header.size() + data.size();
}

bool isWhite(const QImage& img, int x, int y) {
  // A point outside the image is neither white nor black, so callers need not clip.
  if (img.isNull() || !img.rect().contains(x, y)) return false;
  const QColor c = img.pixelColor(x, y);
  return c.red() > 215 && c.green() > 215 && c.blue() > 215;
}

bool isBlack(const QImage& img, int x, int y) {
  if (img.isNull() || !img.rect().contains(x, y)) return false;
  const QColor c = img.pixelColor(x, y);
  return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

int brightIn(const QImage& img, const QRect& r) {
  int n = 0;
  // QRect's bottom() and right() are the last row and column inside it, hence <=. An empty
  // rectangle counts 0.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += isWhite(img, x, y);
  return n;
}

}  // namespace pebra::test

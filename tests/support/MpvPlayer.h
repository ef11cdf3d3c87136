#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>

namespace pebra::test {

// mpv with its MPRIS plugin, playing a quiet generated tone under a given
// title on a session bus of the test's own, without sound or video output.
class MpvPlayer {
 public:
  static QString plugin();
  // mpv and its plugin are installed.
  static bool available();
  ~MpvPlayer();
  // Starts playing; true once the player is on the bus. `folder` holds the
  // tone and mpv's home.
  bool start(const QString& busAddress, const QString& folder, const QString& title, int seconds = 60);

 private:
  QProcess m_process;
};

// A mono 16-bit PCM WAV file of a quiet 440 Hz tone.
bool writeTone(const QString& path, int seconds);

// Pixels of a screenshot: near white, near black; near-white pixels of a
// region (white text on black).
bool isWhite(const QImage& img, int x, int y);
bool isBlack(const QImage& img, int x, int y);
int brightIn(const QImage& img, const QRect& r);

}  // namespace pebra::test

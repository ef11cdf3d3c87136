// The built program with a real MPRIS player: mpv with its MPRIS plugin
// plays a generated tone on the test's own session bus, Pebra runs on an X
// server of the test's own, and what shows is read from screenshots of the
// root window. Set PEBRA_SHOTS_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/UserDefaults.h"
#include "support/MpvPlayer.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra::test;

namespace {

constexpr int kCentre = 756;  // of the 1512-pixel screen

// The span of the notch along row y: from the first to the last pixel that is
// not the white desktop, within 400 pixels of the centre.
int notchWidthAt(const QImage& img, int y) {
  int left = -1, right = -1;
  for (int x = kCentre - 400; x <= kCentre + 400; ++x) {
    if (isWhite(img, x, y)) continue;
    if (left < 0) left = x;
    right = x;
  }
  return left < 0 ? 0 : right - left + 1;
}

// Pixels of a region that are neither black nor white: coloured bars.
int colouredIn(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.rect().contains(x, y) && !isBlack(img, x, y) && !isWhite(img, x, y)) ++n;
  return n;
}

class MediaX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
    if (!MpvPlayer::available()) GTEST_SKIP() << "mpv or its MPRIS plugin is missing";
    for (const char* tool : {"Xvfb", "xte", "import", "xlogo"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is missing";
    if (!PrivateDbus::available()) GTEST_SKIP() << "no dbus-daemon";
    bus = std::make_unique<PrivateDbus>();
    ASSERT_TRUE(bus->ok());
  }

  void TearDown() override {
    pebra.reset();
    mpv.reset();
  }

  void setDefault(const QString& key, const QVariant& value) {
    pebra::UserDefaults d(home.path() + "/config/Pebra/defaults.json");
    d.setValue(key, value);
    d.flush();
  }

  // mpv playing a tone titled "Night Drive", once it is on the bus.
  void startPlayer() {
    mpv = std::make_unique<MpvPlayer>();
    ASSERT_TRUE(mpv->start(bus->address(), home.path(), "Night Drive")) << "mpv did not appear on the bus";
  }

  void keep(const QImage& shot, const QString& name) { EXPECT_TRUE(saveShot(shot, name + ".png")); }

  QTemporaryDir home;
  std::unique_ptr<PrivateDbus> bus;
  std::unique_ptr<MpvPlayer> mpv;
  std::unique_ptr<PebraProcess> pebra;
};

}  // namespace

TEST_F(MediaX11, PlayingTrackWidensTheClosedNotchAndFillsTheMediaPage) {
  auto x = OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  ASSERT_TRUE(x->whiteDesktop({1512, 982}));
  x->moveMouse(kCentre, 700);
  setDefault("startPanel", QStringLiteral("media"));
  // No side items: the bare closed notch is the 180-pixel outline alone.
  setDefault("sideLeft", QStringLiteral("none"));
  setDefault("sideRight", QStringLiteral("none"));
  pebra = std::make_unique<PebraProcess>(*x, home.path(), bus->address());
  ASSERT_TRUE(pebra->start());
  QImage shot;
  ASSERT_TRUE(waitUntil([&] { return isBlack(shot = x->screenshot(), kCentre, 12); }, kPatienceMs)) << "no notch";
  EXPECT_LE(notchWidthAt(shot, 2), 190) << "the bare notch is wider than its outline";

  // A player starts: the closed notch grows past its bare 180 pixels to hold
  // the cover on the left and the waveform on the right.
  startPlayer();
  int width = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        const int now = notchWidthAt(shot = x->screenshot(), 2);
        const bool settled = now > 220 && now == width;
        width = now;
        return settled;
      },
      15000))
      << "the closed notch did not widen; it is " << width << " pixels wide";
  EXPECT_TRUE(isWhite(shot, kCentre, 60)) << "the notch is open";
  // The right wing's bars move while the track plays.
  const QRect rightWing(kCentre + width / 2 - 50, 0, 50, 24);
  ASSERT_TRUE(waitUntil([&] { return colouredIn(shot = x->screenshot(), rightWing) > 0; }, kPatienceMs))
      << "no waveform in the right wing";
  keep(shot, "closed-notch-playing");
  const QImage first = shot.copy(rightWing);
  EXPECT_TRUE(waitUntil([&] { return x->screenshot().copy(rightWing) != first; }, kPatienceMs))
      << "the waveform stands still";

  // Hovering opens the panel on the media page: the title, white on black,
  // right of the cover, under the page heading and above the waveform.
  ASSERT_TRUE(x->moveMouse(kCentre, 40));
  ASSERT_TRUE(x->moveMouse(kCentre, 10));
  ASSERT_TRUE(waitUntil([&] { return isBlack(shot = x->screenshot(), kCentre, 150); }, kPatienceMs))
      << "the panel did not open";
  const QRect titleBand(kCentre - 220, 40, 320, 40);
  EXPECT_TRUE(waitUntil([&] { return brightIn(shot = x->screenshot(), titleBand) > 60; }, kPatienceMs))
      << "no title on the media page";
  keep(shot, "media-page");
}

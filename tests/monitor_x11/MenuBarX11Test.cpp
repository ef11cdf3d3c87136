// The menu-bar monitor in the built program on an X server of the test's
// own with openbox (the root window, black, is the desktop): in a status-notifier tray drawn by a real host
// (gtk-sni-tray-standalone, its bar's strut taken out of openbox's work
// area), in an embedding tray (trayer), and with no tray at all. What shows
// is read from screenshots; the clicks are XTest clicks.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "core/UserDefaults.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra::test;

namespace {

// The cpu and memory graphs' columns and the popover's ground.
const QColor kGround = QColor::fromRgbF(0.1f, 0.105f, 0.18f);
const QColor kCpu = QColor::fromRgbF(0.25f, 0.53f, 1.0f);
const QColor kMemory = QColor::fromRgbF(0.66f, 0.53f, 1.0f);

bool near(QRgb c, const QColor& want, int tolerance = 24) {
  return std::abs(qRed(c) - want.red()) < tolerance && std::abs(qGreen(c) - want.green()) < tolerance &&
         std::abs(qBlue(c) - want.blue()) < tolerance;
}

// The box of the pixels near a colour inside r; empty when none.
QRect boxOf(const QImage& img, QRect r, const QColor& want) {
  QRect box;
  r &= img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (near(img.pixel(x, y), want)) box |= QRect(x, y, 1, 1);
  return box;
}

// The box of the clearly blue pixels inside r (a cpu graph drawn smaller
// than its own size, its colours blended); empty when none.
QRect blueBox(const QImage& img, QRect r) {
  QRect box;
  r &= img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (qBlue(c) > qRed(c) + 60 && qBlue(c) > 150) box |= QRect(x, y, 1, 1);
    }
  return box;
}

// The centre a 290-pt popover under an item takes on a 1512-pt screen: the
// item's, unless that would bring the popover nearer than 8 pt to an edge.
int popoverCentre(const QRect& item) { return std::clamp(item.center().x(), 8 + 145, 1512 - 8 - 145); }

// The popover: the rows between `top` and `bottom` that hold at least 250
// pt of the monitor's ground side by side (its insets and the gaps between
// its blocks); their box, or empty.
QRect popoverBox(const QImage& img, int top, int bottom) {
  QRect box;
  for (int y = top; y < std::min(bottom, img.height()); y += 2) {
    int run = 0;
    int start = 0;
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (near(c, kGround, 8)) {
        if (run++ == 0) start = x;
      } else {
        if (run >= 250) box |= QRect(start, y, run, 1);
        run = 0;
      }
    }
    if (run >= 250) box |= QRect(start, y, run, 1);
  }
  return box;
}

class MenuBarX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
    for (const char* tool : {"openbox", "xlogo", "xte", "import"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " missing";
    ASSERT_TRUE(bus.ok());
    ASSERT_TRUE(xvfbWithOpenbox("1512x982", x11, wm));
    ASSERT_TRUE(x11->moveMouse(300, 700));
    pebra::UserDefaults d(home.path() + "/config/Pebra/defaults.json");
    d.setValue("welcomeSeen", true);
    d.setValue("pebra.lang", "en");
    d.setValue("menuBarReadings", QStringList{"cpu", "memory", "network"});
    d.setValue("menuBarNumber", true);
    d.flush();
  }
  void TearDown() override {
    pebraProcess.reset();
    for (QProcess* p : {&tray, &watcher}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill();
      p->waitForFinished(5000);
    }
  }

  bool startTool(QProcess& p, const QString& program, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x11->display());
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    return p.waitForStarted(kPatienceMs);
  }
  bool launch() {
    pebraProcess = std::make_unique<PebraProcess>(*x11, home.path(), bus.address());
    return pebraProcess->start();
  }
  bool click(QPoint at) { return x11->moveMouse(at.x(), at.y()) && x11->run("xte", {"mouseclick 1"}); }
  bool shot(const QString& name) { return saveShot(x11->screenshot(), "monitor-x11/" + name); }
  // What the tray printed, for a failure's message.
  std::string trayOutput() {
    trayOut += tray.readAll();
    return trayOut.right(4000).toStdString();
  }
  QByteArray trayOut;
  // The cpu and memory pictures in the strip at the top.
  QRect find(const QColor& colour, int bottom = 60) {
    QRect box;
    waitUntil([&] { return (box = boxOf(x11->screenshot(), QRect(0, 0, 1512, bottom), colour)).width() >= 4; },
              kPatienceMs);
    return box;
  }

  QTemporaryDir home;
  PrivateDbus bus;
  std::unique_ptr<OwnXServer> x11;
  std::unique_ptr<Openbox> wm;
  std::unique_ptr<PebraProcess> pebraProcess;
  QProcess watcher;
  QProcess tray;
};

TEST_F(MenuBarX11, NotifierItemsInARealHostOpenAndClosePopovers) {
  if (QStandardPaths::findExecutable("gtk-sni-tray-standalone").isEmpty())
    GTEST_SKIP() << "gtk-sni-tray-standalone missing";
  // Pebra starts once the bar is built (the host prints its strut last), as
  // on a desktop whose panel is up: this host shows an item twice when it
  // registers while the bar is being built. Now and then the host quits at
  // its own start, when its watcher half is not on the bus yet as its host
  // half asks it; it is started again then.
  const auto barUp = [&] { return trayOut.contains("scaledStrutSettings"); };
  for (int attempt = 0; attempt < 3; ++attempt) {
    ASSERT_TRUE(startTool(tray, "gtk-sni-tray-standalone", {"--top", "--watcher", "--size", "30"}));
    waitUntil(
        [&] {
          trayOutput();
          return barUp() || tray.state() == QProcess::NotRunning;
        },
        kPatienceMs);
    if (barUp() || tray.state() != QProcess::NotRunning) break;
  }
  ASSERT_TRUE(barUp()) << trayOutput();
  ASSERT_TRUE(launch());
  const QRect cpu = find(kCpu);
  const QRect memory = find(kMemory);
  shot("sni-bar.png");
  ASSERT_GE(cpu.width(), 4) << "no cpu picture in the bar; the tray said:\n" << trayOutput();
  ASSERT_GE(memory.width(), 4) << "no memory picture in the bar; the tray said:\n" << trayOutput();

  // A click opens the popover below the bar.
  ASSERT_TRUE(click(cpu.center()));
  QRect popover;
  ASSERT_TRUE(waitUntil([&] { return (popover = popoverBox(x11->screenshot(), 40, 900)).height() > 100; }, kPatienceMs))
      << "no popover";
  shot("sni-popover-cpu.png");
  EXPECT_GT(popover.top(), cpu.bottom());
  EXPECT_LT(std::abs(popover.center().x() - popoverCentre(cpu)), 12) << trayOutput();

  // Then memory: the popover moves under the memory item.
  ASSERT_TRUE(click(memory.center()));
  ASSERT_TRUE(waitUntil(
      [&] {
        popover = popoverBox(x11->screenshot(), 40, 900);
        return popover.height() > 100 && std::abs(popover.center().x() - popoverCentre(memory)) < 12;
      },
      kPatienceMs))
      << "the popover did not switch; the tray said:\n" << trayOutput();
  shot("sni-popover-memory.png");

  // A click on the desktop closes it.
  ASSERT_TRUE(click(QPoint(1400, 900)));
  ASSERT_TRUE(waitUntil([&] { return popoverBox(x11->screenshot(), 40, 900).isEmpty(); }, kPatienceMs))
      << "the popover stayed";
}

TEST_F(MenuBarX11, EmbeddedIconsShowAndClickTheSame) {
  if (QStandardPaths::findExecutable("trayer").isEmpty()) GTEST_SKIP() << "trayer missing";
  ASSERT_TRUE(startTool(tray, "trayer", {"--edge", "top", "--align", "right", "--widthtype", "request",
                                         "--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true"}));
  // trayer shows once it holds the tray selection.
  QByteArray out;
  ASSERT_TRUE(waitUntil([&] { return x11->run("xdotool", {"search", "--class", "trayer"}, &out); }, kPatienceMs));
  ASSERT_TRUE(launch());
  QRect cpu;
  waitUntil([&] { return (cpu = blueBox(x11->screenshot(), QRect(0, 0, 1512, 30))).width() >= 2; }, kPatienceMs);
  shot("xembed-bar.png");
  ASSERT_GE(cpu.width(), 2) << "no cpu icon in the tray";
  ASSERT_TRUE(click(cpu.center()));
  QRect popover;
  ASSERT_TRUE(waitUntil([&] { return (popover = popoverBox(x11->screenshot(), 30, 900)).height() > 100; }, kPatienceMs))
      << "no popover";
  shot("xembed-popover.png");
  EXPECT_GT(popover.top(), cpu.bottom());
  // A second click on Pebra's own icon closes it.
  ASSERT_TRUE(click(cpu.center()));
  ASSERT_TRUE(waitUntil([&] { return popoverBox(x11->screenshot(), 30, 900).isEmpty(); }, kPatienceMs))
      << "the popover stayed";
}

TEST_F(MenuBarX11, WithoutATrayNothingShowsAndNothingFails) {
  ASSERT_TRUE(launch());
  // The notch shows, the program keeps running, and no picture appears.
  ASSERT_TRUE(waitUntil([&] { return qGray(x11->screenshot().pixel(756, 12)) < 30; }, kPatienceMs)) << "no notch";
  EXPECT_TRUE(boxOf(x11->screenshot(), QRect(0, 0, 1512, 60), kCpu).isEmpty());
  shot("no-tray.png");
  EXPECT_EQ(pebraProcess->process().state(), QProcess::Running);
}

}  // namespace

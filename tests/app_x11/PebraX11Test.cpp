// The built program, black-box, on X servers of the tests' own: the pointer
// is moved with XTest (xte) as a mouse would, what shows is read from
// screenshots of the root window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "core/UserDefaults.h"
#include "productivity/ScreenTimeManager.h"
#include "support/HungPeer.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra::test;

namespace {

// A null screenshot or a point outside it gives false here and in isWhite alike, so a failed
// capture satisfies neither check and a waitUntil around it simply tries again.
bool isBlack(const QImage& img, int x, int y) {
  if (img.isNull() || !img.rect().contains(x, y)) return false;
  const QColor c = img.pixelColor(x, y);
  return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}
// Not the negation of isBlack: a mid-grey such as 128,128,128 is neither. A test that expects the
// desktop must therefore ask for white, since "not black" would also hold for a missing image.
bool isWhite(const QImage& img, int x, int y) {
  if (img.isNull() || !img.rect().contains(x, y)) return false;
  const QColor c = img.pixelColor(x, y);
  return c.red() > 215 && c.green() > 215 && c.blue() > 215;
}

// Processes whose parent is pid.
QList<qint64> childrenOf(qint64 pid) {
  // Reads the parent out of /proc, so it works only while the parent lives: once it ends, its
  // children are given another parent and can no longer be found this way.
  QList<qint64> out;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool ok = false;
    const qint64 p = entry.toLongLong(&ok);
    // /proc also holds entries that are not processes, such as "self"; only names that are whole
    // numbers are process ids.
    if (!ok) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
    // A process may end between the listing and this open, so a failure here means it is gone and
    // not that the test is broken.
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    // The second field is the command name in parentheses, and it may itself hold spaces or ")".
    // Cutting after the last ")" avoids that: "42 (a) b) S 7 ..." leaves "S 7 ...", where field 0
    // is the state and field 1 the parent, 7.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields[1].toLongLong() == pid) out.append(p);
  }
  return out;
}

// Gives each test its own home folder and its own D-Bus, so settings and data files never carry
// over from one test to the next. The X server is made by each test, because size and monitor
// layout differ.
class PebraX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests need no check of their own
    // for the binary.
    if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
    ASSERT_TRUE(bus.ok());
  }
  void launch(OwnXServer& x, QSize desktop) {
    // The desktop has to be white before the program starts: the tests tell the black notch and
    // panel from the bare desktop by colour alone.
    ASSERT_TRUE(x.whiteDesktop(desktop));
    pebra = std::make_unique<PebraProcess>(x, home.path(), bus.address());
    ASSERT_TRUE(pebra->start());
  }
  // The notch window is up once the top centre turns black.
  bool notchAt(OwnXServer& x, int cx, int y = 12) {
    return waitUntil([&] { return isBlack(x.screenshot(), cx, y); }, kPatienceMs);
  }
  void setDefault(const QString& key, const QVariant& value) {
    // Writes into the home folder handed to the process, so the call belongs before launch(). The
    // flush puts the value on disk before the program starts.
    pebra::UserDefaults d(home.path() + "/config/Pebra/defaults.json");
    d.setValue(key, value);
    d.flush();
  }
  // A window of the program with this exact title, or 0.
  quint64 windowNamed(OwnXServer& x, const QString& title) {
    QByteArray out;
    // xdotool takes the name as a regular expression. The anchors keep longer titles that merely
    // contain this one from matching; special characters in the title would be read as pattern.
    x.run("xdotool", {"search", "--name", "^" + title + "$"}, &out);
    // With no match the output is empty, split() still yields one empty element, and that converts
    // to 0. With several matches the first id counts.
    return out.trimmed().split('\n').first().toULongLong();
  }

  // Members are destroyed in reverse order, so the process object goes before the bus and the home
  // folder that it was started with.
  QTemporaryDir home;
  PrivateDbus bus;
  std::unique_ptr<PebraProcess> pebra;
};

}  // namespace

TEST_F(PebraX11, NotchAtTopCentreOpensOnHoverAndClosesOnLeave) {
  auto x = OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  // Parked well below the notch before the start, so that the panel is not already opened by hover
  // when the closed state is checked.
  x->moveMouse(756, 700);
  launch(*x, {1512, 982});
  ASSERT_TRUE(notchAt(*x, 756)) << "no notch at the top centre";
  QImage shot = x->screenshot();
  EXPECT_TRUE(isWhite(shot, 756, 60));   // below the closed notch: the desktop
  EXPECT_TRUE(isWhite(shot, 450, 12));   // beside it, past the side items
  // 56 pixels left of the centre: the closed notch has width and is not just a mark in the middle.
  EXPECT_TRUE(isBlack(shot, 700, 5));

  ASSERT_TRUE(x->moveMouse(756, 10));
  // The point 150 pixels down tells the two states apart: the closed notch ends above y = 60, so
  // black here can only come from the open panel.
  EXPECT_TRUE(waitUntil([&] { return isBlack(x->screenshot(), 756, 150); }, kPatienceMs)) << "the panel did not open";
  ASSERT_TRUE(x->moveMouse(756, 900));
  EXPECT_TRUE(waitUntil([&] { return isWhite(x->screenshot(), 756, 150); }, kPatienceMs)) << "the panel did not close";
  // Closing must shrink the panel back to the notch, not take the window away.
  EXPECT_TRUE(isBlack(x->screenshot(), 756, 12));
}

TEST_F(PebraX11, FollowsThePointerToTheOtherMonitor) {
  // The monitors stand side by side: x runs from 0 to 1279 on the first and from 1280 to 2303 on
  // the second, so the centres are 640 and 1280 + 512 = 1792.
  auto x = OwnXServer::twoMonitors({1280, 800}, {1024, 768});
  if (!x->ok()) GTEST_SKIP() << "no Xorg with the dummy driver";
  setDefault("notchFollows", true);
  x->moveMouse(640, 600);
  launch(*x, {2304, 800});
  ASSERT_TRUE(notchAt(*x, 640)) << "no notch on the first monitor";
  // With the notch on the first monitor the second must show bare desktop; otherwise a notch on
  // both would pass the check after the move.
  EXPECT_TRUE(isWhite(x->screenshot(), 1280 + 512, 12));

  ASSERT_TRUE(x->moveMouse(1280 + 300, 500));
  // A second, small step, so that the pointer also moves while it is already on the other monitor.
  ASSERT_TRUE(x->moveMouse(1280 + 310, 505));
  EXPECT_TRUE(notchAt(*x, 1280 + 512)) << "the notch did not move to the pointer's monitor";
  // The notch has to leave the first monitor too, as it moves and is not duplicated.
  EXPECT_TRUE(waitUntil([&] { return isWhite(x->screenshot(), 640, 12); }, kPatienceMs));
}

TEST_F(PebraX11, TerminateSignalStopsCleanly) {
  auto x = OwnXServer::xvfb("1024x768");
  ASSERT_TRUE(x->ok());
  launch(*x, {1024, 768});
  ASSERT_TRUE(notchAt(*x, 512));
  // Taken before the signal, since the children cannot be looked up by parent once the process has
  // ended. The list may be empty, and then the loop below checks nothing.
  const QList<qint64> children = childrenOf(pebra->pid());  // the media adapter, when built
  ::kill(pid_t(pebra->pid()), SIGTERM);
  ASSERT_TRUE(pebra->process().waitForFinished(kPatienceMs));
  // Tells a handled signal from a fatal one: a process that dies of SIGTERM itself is reported as
  // CrashExit.
  EXPECT_EQ(pebra->process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(pebra->process().exitCode(), 0);
  // The stop path ended the adapter, and the process ended after it.
  for (qint64 child : children)
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(child))) << "child " << child << " outlived pebra";
  // It wrote the screen-time file.
  QFile screenTime(home.path() + "/data/Pebra/screentime.json");
  ASSERT_TRUE(screenTime.open(QIODevice::ReadOnly));
  // The file must decode as well as exist, so a half-written one fails here.
  EXPECT_TRUE(pebra::ScreenTimeManager::decode(screenTime.readAll()));
}

TEST_F(PebraX11, QuitKillsAnAdapterThatIgnoresTheTerminateSignal) {
  // A copy of the program beside a media adapter that stays on SIGTERM.
  QTemporaryDir bin;
  const QString program = bin.filePath("pebra");
  // The binary is copied because the adapter has to lie in the same folder as the program that
  // starts it.
  ASSERT_TRUE(QFile::copy(PebraProcess::binary(), program));
  QFile adapter(bin.filePath("pebra-media-adapter"));
  ASSERT_TRUE(adapter.open(QIODevice::WriteOnly));
  // An ignored signal stays ignored across exec, so the sleep disregards SIGTERM as the shell did.
  // The exec also keeps the process id, so the child found below is the sleep itself and not a
  // shell waiting for it.
  adapter.write("#!/bin/sh\ntrap '' TERM\nexec sleep 600\n");
  adapter.close();
  // A file made by QFile has no execute permission, and without it the script could not be
  // started.
  adapter.setPermissions(adapter.permissions() | QFileDevice::ExeOwner);
  auto x = OwnXServer::xvfb("1024x768");
  ASSERT_TRUE(x->ok());
  // The steps of launch() are done by hand here, because start() needs the path of the copy.
  x->whiteDesktop({1024, 768});
  pebra = std::make_unique<PebraProcess>(*x, home.path(), bus.address());
  ASSERT_TRUE(pebra->start(program));
  ASSERT_TRUE(notchAt(*x, 512));
  QList<qint64> children;
  // The notch can be up before the adapter runs, so the test waits for a child. The assignment
  // inside the condition keeps the list for the final loop, which is thereby sure to check at
  // least one process.
  ASSERT_TRUE(waitUntil([&] { return !(children = childrenOf(pebra->pid())).isEmpty(); }, kPatienceMs));
  ::kill(pid_t(pebra->pid()), SIGTERM);
  ASSERT_TRUE(pebra->process().waitForFinished(kPatienceMs));
  EXPECT_EQ(pebra->process().exitCode(), 0);
  // The adapter cannot have ended by SIGTERM, and its sleep lasts 600 seconds, so its absence
  // means that it was killed in some other way.
  for (qint64 child : children)
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(child))) << "child " << child << " outlived pebra";
}

TEST_F(PebraX11, PeersThatNeverAnswerDoNotHoldTheNotch) {
  if (!HungPeer::available()) GTEST_SKIP() << "python3-dbus missing";
  // The private bus stands for both buses: a hung UPower, notification
  // server and media player.
  HungPeer peer(bus.address(), {"org.freedesktop.UPower", "org.freedesktop.Notifications",
                                "org.mpris.MediaPlayer2.hung"});
  ASSERT_TRUE(peer.ok());
  auto x = OwnXServer::xvfb("1024x768");
  ASSERT_TRUE(x->ok());
  launch(*x, {1024, 768});
  ASSERT_TRUE(notchAt(*x, 512));
  // Shows that a call really is waiting unanswered at the peer. Without it the test would also
  // pass if the program never spoke to the bus.
  EXPECT_TRUE(waitUntil([&] { return peer.holds("GetAll"); }, kPatienceMs)) << peer.calls().join("; ").toStdString();
}

TEST_F(PebraX11, SecondLaunchOpensSettingsAndCtrlQClosesOnlyThem) {
  auto x = OwnXServer::xvfb("1024x768");
  ASSERT_TRUE(x->ok());
  launch(*x, {1024, 768});
  ASSERT_TRUE(notchAt(*x, 512));
  // No such window at first, so the one found later is owed to the second launch.
  EXPECT_EQ(windowNamed(*x, "Pebra Settings"), 0u);

  EXPECT_EQ(pebra->runSecondLaunch(), 0);
  quint64 settings = 0;
  // Assigns inside the condition to keep the window id, which the focus command below needs.
  ASSERT_TRUE(waitUntil([&] { return (settings = windowNamed(*x, "Pebra Settings")) != 0; }, kPatienceMs))
      << "the first process opened no settings window";
  EXPECT_EQ(pebra->process().state(), QProcess::Running);

  // Ctrl+Q, typed into the settings window.
  x->run("xdotool", {"windowfocus", "--sync", QString::number(settings)});
  x->run("xte", {"keydown Control_L", "key q", "keyup Control_L"});
  EXPECT_TRUE(waitUntil([&] { return windowNamed(*x, "Pebra Settings") == 0; }, kPatienceMs)) << "settings still open";
  // waitForFinished returns false on timeout, so this line passes after the process has stayed
  // alive for a full second.
  EXPECT_FALSE(pebra->process().waitForFinished(1000)) << "Ctrl+Q ended the process";
  EXPECT_TRUE(isBlack(x->screenshot(), 512, 12));
}

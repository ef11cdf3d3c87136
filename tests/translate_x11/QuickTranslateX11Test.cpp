// Quick translate end to end: the built program on an X server of its own
// under openbox, a GTK entry with its text selected, Control+C twice typed
// through XTest; the popup is found in screenshots, its Copy button clicked
// and the clipboard read back with xclip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra::test;

namespace {

const char* const kSentence = "The cat is on the table.";

bool dark(const QImage& shot, int x, int y) {
  const QRgb p = shot.pixel(x, y);
  return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
}

// The dark card below the notch, if one shows: the rows that hold a dark
// run of 300 pixels or more (text on the card breaks only some of them).
std::optional<QRect> cardIn(const QImage& shot) {
  if (shot.isNull()) return std::nullopt;
  int left = shot.width(), top = -1, right = -1, bottom = -1;
  for (int y = 60; y < shot.height(); ++y) {
    int run = 0;
    for (int x = 0; x <= shot.width(); ++x) {
      if (x < shot.width() && dark(shot, x, y)) {
        ++run;
        continue;
      }
      if (run >= 300) {
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x - run);
        right = std::max(right, x - 1);
      }
      run = 0;
    }
  }
  if (top < 0 || bottom - top < 60) return std::nullopt;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

class QuickTranslateOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "openbox", "xlogo", "xprop", "xte", "xdotool", "zenity", "xclip", "import"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
    x = OwnXServer::xvfb("1512x982");
    ASSERT_TRUE(x->ok());
    ASSERT_TRUE(x->whiteDesktop({1512, 982}));
    wm = std::make_unique<Openbox>(*x, false);
    ASSERT_TRUE(wm->running());
  }
  void TearDown() override {
    if (entry.state() != QProcess::NotRunning) {
      entry.kill();
      entry.waitForFinished(3000);
    }
    pebra.reset();
    wm.reset();
  }

  // Pebra with the target language Spanish, on the given session bus.
  void launch(const QString& busAddress) {
    QDir().mkpath(home.path() + "/config/Pebra");
    QFile defaults(home.path() + "/config/Pebra/defaults.json");
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(R"({"translate.target":{"string":"es"},"welcomeSeen":{"bool":true}})");
    defaults.close();
    pebra = std::make_unique<PebraProcess>(*x, home.path(), busAddress);
    ASSERT_TRUE(pebra->start());
    ASSERT_TRUE(waitUntil([&] { return dark(x->screenshot(), 756, 10); }, kPatienceMs)) << "no notch";
  }
  // A GTK entry holding the sentence, selected and focused.
  void openEntry(const QString& busAddress) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x->display());
    env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    env.insert("GTK_THEME", "Adwaita");
    entry.setProcessEnvironment(env);
    entry.setStandardOutputFile(QProcess::nullDevice());
    entry.setStandardErrorFile(QProcess::nullDevice());
    entry.start("zenity", {"--entry", "--title=Entry", QStringLiteral("--entry-text=") + kSentence});
    ASSERT_TRUE(entry.waitForStarted(kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Entry"; }, kPatienceMs)) << activeTitle().toStdString();
  }
  QString activeTitle() const {
    QByteArray out;
    if (!x->run("xdotool", {"getactivewindow", "getwindowname"}, &out)) return {};
    return QString::fromUtf8(out).trimmed();
  }
  // Control held over two presses of C, as a hand would.
  void copyTwice() {
    ASSERT_TRUE(x->run("xte", {"keydown Control_L", "key c", "usleep 200000", "key c", "usleep 150000",
                               "keyup Control_L"}));
  }
  std::optional<QRect> waitForCard() {
    std::optional<QRect> card;
    waitUntil([&] { return (card = cardIn(x->screenshot())).has_value(); }, kPatienceMs);
    return card;
  }
  QString clipboard() const {
    QByteArray out;
    x->run("xclip", {"-o", "-selection", "clipboard"}, &out);
    return QString::fromUtf8(out);
  }

  std::unique_ptr<OwnXServer> x;
  std::unique_ptr<Openbox> wm;
  QTemporaryDir home;
  std::unique_ptr<PebraProcess> pebra;
  QProcess entry;
};

// Where the entry's selection is, as the accessibility bus tells it (asked
// by a client of its own).
std::optional<QRect> selectionOnScreen(const QString& sessionAddress, qint64 pid) {
  QProcess walk;
  walk.start("/usr/bin/python3", {"-c", R"(
import dbus, sys
session = dbus.bus.BusConnection(sys.argv[1]); pid = int(sys.argv[2])
bus = dbus.bus.BusConnection(session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus'))
def call(n, p, i, m, *a): return bus.get_object(n, p, introspect=False).get_dbus_method(m, i)(*a)
for (n, p) in call('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root', 'org.a11y.atspi.Accessible', 'GetChildren'):
    if call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'GetConnectionUnixProcessID', n) != pid: continue
    queue = [(n, p)]
    while queue:
        e = queue.pop(0)
        if call(e[0], e[1], 'org.a11y.atspi.Accessible', 'GetRoleName') == 'text':
            s = call(e[0], e[1], 'org.a11y.atspi.Text', 'GetSelection', 0)
            r = call(e[0], e[1], 'org.a11y.atspi.Text', 'GetRangeExtents', s[0], s[1], dbus.UInt32(0))
            print(int(r[0]), int(r[1]), int(r[2]), int(r[3])); sys.exit(0)
        queue += [(c[0], c[1]) for c in call(e[0], e[1], 'org.a11y.atspi.Accessible', 'GetChildren')]
)",
                                        sessionAddress, QString::number(pid)});
  if (!walk.waitForFinished(kPatienceMs)) {
    walk.kill();
    walk.waitForFinished(1000);
    return std::nullopt;
  }
  const QStringList v = QString::fromUtf8(walk.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
  if (v.size() != 4) return std::nullopt;
  return QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
}

}  // namespace

TEST_F(QuickTranslateOnX, BelowTheSelectionWithTheAccessibilityBus) {
  if (!QFile::exists("/usr/share/apertium/modes/eng-spa.mode")) GTEST_SKIP() << "apertium-eng-spa is not installed";
  if (!QFile::exists("/usr/libexec/at-spi-bus-launcher")) GTEST_SKIP() << "at-spi2-core is not installed";
  PrivateDbus bus;
  ASSERT_TRUE(bus.ok());
  launch(bus.address());
  openEntry(bus.address());
  std::optional<QRect> selection;
  ASSERT_TRUE(waitUntil([&] { return (selection = selectionOnScreen(bus.address(), entry.processId())).has_value(); },
                        kPatienceMs));

  copyTwice();
  const auto card = waitForCard();
  const QImage shot = x->screenshot();
  saveShot(shot, "translate-x11/below-selection.png");
  ASSERT_TRUE(card) << "no popup";
  EXPECT_EQ(card->topLeft(), QPoint(selection->left(), selection->top() + selection->height() + 6));
  EXPECT_EQ(card->width(), 360);
  EXPECT_EQ(activeTitle(), "Entry");  // the entry keeps the focus

  // The Copy button, bottom right inside the card.
  ASSERT_TRUE(waitUntil([&] { return clipboard() == kSentence; }, kPatienceMs));
  const QPoint copy = card->bottomRight() - QPoint(14 + 20, 14 + 10);
  ASSERT_TRUE(x->moveMouse(copy.x(), copy.y()));
  ASSERT_TRUE(x->run("xte", {"mouseclick 1"}));
  EXPECT_TRUE(waitUntil([&] { return clipboard().contains("gato") && clipboard().contains("mesa"); }, kPatienceMs))
      << clipboard().toStdString();
  saveShot(x->screenshot(), "translate-x11/copied.png");
  EXPECT_EQ(activeTitle(), "Entry");

  // Escape hides it.
  ASSERT_TRUE(x->run("xte", {"key Escape"}));
  EXPECT_TRUE(waitUntil([&] { return !cardIn(x->screenshot()); }, kPatienceMs));
}

TEST_F(QuickTranslateOnX, BelowThePointerWithoutTheAccessibilityBus) {
  // A session bus that is not there: no accessibility bus either.
  const QString noBus = QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus");
  launch(noBus);
  openEntry(noBus);
  ASSERT_TRUE(x->moveMouse(300, 200));
  copyTwice();
  const auto card = waitForCard();
  saveShot(x->screenshot(), "translate-x11/below-pointer.png");
  ASSERT_TRUE(card) << "no popup";
  EXPECT_EQ(card->topLeft(), QPoint(300, 210));
  EXPECT_EQ(activeTitle(), "Entry");

  // A click outside hides it.
  ASSERT_TRUE(x->moveMouse(1200, 800));
  ASSERT_TRUE(x->run("xte", {"mouseclick 1"}));
  EXPECT_TRUE(waitUntil([&] { return !cardIn(x->screenshot()); }, kPatienceMs));
}

// The settings window on a real X server with openbox (its Ctrl+Alt
// bindings left out) and real clients: the earlier active window comes
// back after Ctrl+Q, the size holds, the hot keys step aside while a
// combination is recorded, and the four tabs in two languages are looked
// at. The parent test starts a private server and runs this program again
// on it as the scene.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <vector>

#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "snapping/SnapHotkeys.h"
#include "support/PebraUnderX.h"
#include "support/QuickSettle.h"
#include "support/SceneRun.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using test::waitUntil;

// The parent test needs these command-line tools, starts a private server and has the
// SettingsScene tests run on it; an environment variable tells the two roles apart. In the scene,
// the window under test lives in this process while xterm and xlogo run as separate clients, so
// focus, size and key grabs pass through the real server. State is read from both sides: xprop and
// xwininfo report what the server holds, and the controller, settings and hot-key singletons
// report what the program holds. Those singletons outlast a single test, which is why the fixture
// closes the window and kills the clients after each one.
bool haveTools(QString* missing) {
  for (const char* tool : {"Xvfb", "openbox", "xterm", "xlogo", "xdotool", "xprop", "xwininfo", "import"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      *missing = tool;
      return false;
    }
  }
  return true;
}

// Only the exact value counts; unset or anything else makes this process the parent.
bool inScene() { return qgetenv("PEBRA_SETTINGS_SCENE") == "openbox"; }

TEST(SettingsOnX, UnderOpenbox) {
  QString missing;
  if (!haveTools(&missing)) GTEST_SKIP() << missing.toStdString() << " is not installed";
  if (inScene()) GTEST_SKIP() << "the scene itself";
  const auto x = test::OwnXServer::xvfb("1280x800");
  ASSERT_TRUE(x->ok());
  test::Openbox wm(*x, false);
  ASSERT_TRUE(wm.running());
  // The 5 matches the number of SettingsScene tests below, so it has to change when one is added
  // or removed.
  test::runScene(*x, {{"PEBRA_SETTINGS_SCENE", "openbox"}}, "SettingsScene.*", 5);
}

// ---- The scene ----------------------------------------------------------------

bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  return test::runClient(program, args, out);
}

// _NET_ACTIVE_WINDOW, 0 for none.
quint32 activeWindow() {
  QByteArray out;
  if (!run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}, &out)) return 0;
  // A reply ending in "0x1c00007, 0x0" is cut at the comma and read as hex, giving 29360135. A
  // reply without "0x" gives 0, the same as a failed call.
  const int at = out.indexOf("0x");
  return at < 0 ? 0 : out.mid(at).trimmed().split(',').first().toUInt(nullptr, 16);
}

QSize clientSize(quint32 window) {
  QByteArray info;
  // A failed call returns an invalid QSize of -1 by -1, while a label that is not found counts as
  // 0, so neither can equal an expected size.
  if (!run("xwininfo", {"-id", QString::number(window)}, &info)) return {};
  auto field = [&info](const char* name) {
    // The search is case-sensitive, so "Width:" does not stop at the "Border width:" line.
    const int at = info.indexOf(name);
    return at < 0 ? 0 : info.mid(at + qsizetype(strlen(name))).trimmed().split('\n').first().toInt();
  };
  return QSize(field("Width:"), field("Height:"));
}

class SettingsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here keeps the test body from running, but TearDown still runs; it then finds no
    // window and no clients.
    if (!inScene()) GTEST_SKIP() << "runs on a private server started by SettingsOnX";
    UserDefaults::standard().setValue("pebra.lang", "en");
  }
  void TearDown() override {
    auto& c = SettingsWindowController::shared();
    // A test that stopped at a failed assertion may have left the window open, and the next test
    // would then begin with it.
    if (c.window()) {
      // The spy is connected before the close so that a signal sent during performClose is counted
      // too.
      QSignalSpy tail(&c, &SettingsWindowController::windowChanged);
      c.performClose();
      EXPECT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
    }
    for (auto& p : clients) {
      p->kill();
      p->waitForFinished(2000);
    }
  }
  // Starts an X client whose window is titled `title`; its window id.
  quint32 start(const QString& program, const QStringList& args, const QString& title) {
    auto p = std::make_unique<QProcess>();
    p->start(program, args);
    if (!p->waitForStarted(5000)) return 0;
    // The process is stored before its window is looked for, so TearDown kills it even if the
    // window never appears.
    clients.push_back(std::move(p));
    return test::waitForWindowNamed(title);
  }
  static bool activate(quint32 window) {
    // The result of xdotool is ignored; what decides is whether the root window's property names
    // this window in time.
    run("xdotool", {"windowactivate", "--sync", QString::number(window)});
    return waitUntil([&] { return activeWindow() == window; }, kPatienceMs);
  }
  // Opens the settings window and waits until openbox has made it active.
  QQuickWindow* openSettings(std::optional<SettingsTab> tab = std::nullopt) {
    auto& c = SettingsWindowController::shared();
    c.show(AppSettings::shared(), std::nullopt, tab);
    auto* w = qobject_cast<QQuickWindow*>(c.window());
    if (!w || !QTest::qWaitForWindowExposed(w, kPatienceMs)) {
      // ASSERT macros return nothing and cannot be used in a function with a result, so failures
      // are added by hand and callers check for null.
      ADD_FAILURE() << "the settings window was not exposed";
      return nullptr;
    }
    if (!waitUntil([&] { return activeWindow() == quint32(w->winId()); }, kPatienceMs)) {
      ADD_FAILURE() << "active: 0x" << std::hex << activeWindow() << ", settings: 0x" << quint32(w->winId());
      return nullptr;
    }
    return w;
  }
  static void closeAndWaitForTail() {
    auto& c = SettingsWindowController::shared();
    // Connecting first matters here as well: the wait needs one windowChanged, whether it comes
    // during the close or later from the event loop.
    QSignalSpy tail(&c, &SettingsWindowController::windowChanged);
    c.performClose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
  }
  static QQuickItem* find(QQuickWindow* w, const QString& name) {
    // Visibility is not checked, so this also finds an item that is present but hidden.
    for (QObject* o : test::objectsUnder(w->contentItem()))
      if (o->objectName() == name) return qobject_cast<QQuickItem*>(o);
    return nullptr;
  }
  std::vector<std::unique_ptr<QProcess>> clients;
};

TEST_F(SettingsScene, CtrlQGivesTheActiveWindowBackToTheTerminal) {
  const quint32 term = start("xterm", {"-T", "setterm", "-geometry", "60x20+50+50"}, "setterm");
  ASSERT_TRUE(term);
  // The terminal must be active before the settings window opens, because that is the window
  // previous() is expected to hold.
  ASSERT_TRUE(activate(term));
  QQuickWindow* w = openSettings();
  ASSERT_TRUE(w);
  EXPECT_EQ(SettingsWindowController::shared().previous(), term);
  // No window is named, so the keys go to whichever window has the focus; openSettings has already
  // made sure it is the settings window.
  ASSERT_TRUE(run("xdotool", {"key", "ctrl+q"}));
  ASSERT_TRUE(waitUntil([] { return !SettingsWindowController::shared().window(); }, kPatienceMs));
  EXPECT_TRUE(waitUntil([&] { return activeWindow() == term; }, kPatienceMs)) << activeWindow();
}

TEST_F(SettingsScene, AnotherWindowActiveAtTheCloseKeepsIt) {
  const quint32 sentinel = start("xlogo", {"-title", "sentinel", "-geometry", "100x100+1000+50"}, "sentinel");
  const quint32 term = start("xterm", {"-T", "setterm2", "-geometry", "60x20+50+50"}, "setterm2");
  // The terminal is active when the settings open, which makes it the window a restore would pick.
  // The logo takes over before the close, and the sentinel is kept back to mark the end of the
  // watch.
  ASSERT_TRUE(sentinel && term && activate(term));
  ASSERT_TRUE(openSettings());
  const quint32 logo = start("xlogo", {"-title", "setlogo", "-geometry", "200x200+700+400"}, "setlogo");
  ASSERT_TRUE(logo && activate(logo));
  // Every change of the active window from here on.
  QProcess spy;
  QByteArray seen;
  QObject::connect(&spy, &QProcess::readyReadStandardOutput, [&] { seen += spy.readAllStandardOutput(); });
  // Into a pipe, xprop would hold its output back in blocks; stdbuf makes it write line by line so
  // each change arrives as it happens.
  spy.start("stdbuf", {"-oL", "xprop", "-spy", "-root", "_NET_ACTIVE_WINDOW"});
  ASSERT_TRUE(spy.waitForStarted(5000));
  // xprop prints ids in lower-case hex without leading zeros, and this builds the same form for
  // the search.
  const auto hex = [](quint32 id) { return QByteArray("0x") + QByteArray::number(id, 16); };
  // With -spy, xprop first prints the current value, so the logo's id proves that the watch is
  // running before the close.
  ASSERT_TRUE(waitUntil([&] { return seen.contains(hex(logo)); }, kPatienceMs));
  closeAndWaitForTail();
  // A request of the tail would reach openbox before this one.
  ASSERT_TRUE(activate(sentinel));
  ASSERT_TRUE(waitUntil([&] { return seen.contains(hex(sentinel)); }, kPatienceMs)) << seen.toStdString();
  spy.kill();
  spy.waitForFinished(2000);
  // The terminal was last active before the watch began, so its id can only appear here if the
  // close activated it again.
  EXPECT_FALSE(seen.contains(hex(term))) << seen.toStdString();
}

TEST_F(SettingsScene, SizeHoldsAndThePlaceSurvivesAClose) {
  QQuickWindow* w = openSettings();
  ASSERT_TRUE(w);
  const quint32 id = quint32(w->winId());
  EXPECT_EQ(clientSize(id), QSize(900, 680));
  // One request is smaller than the fixed size and one larger, so both limits are tried.
  ASSERT_TRUE(run("xdotool", {"windowsize", QString::number(id), "500", "400"}));
  ASSERT_TRUE(run("xdotool", {"windowsize", QString::number(id), "1100", "760"}));
  QTest::qWait(0);
  EXPECT_TRUE(waitUntil([&] { return clientSize(id) == QSize(900, 680); }, kPatienceMs)) << clientSize(id).width();
  // The server's size was checked above; this checks that Qt's own idea of the size agrees with
  // it.
  EXPECT_EQ(w->size(), QSize(900, 680));

  const QPoint centred = w->position();
  ASSERT_TRUE(run("xdotool", {"windowmove", QString::number(id), "100", "80"}));
  ASSERT_TRUE(waitUntil([&] { return w->position() != centred; }, kPatienceMs));
  // The position is taken as Qt reports it, not as the 100, 80 requested, since the window frame
  // can shift it. The reopened window is compared with this same kind of value.
  const QPoint at = w->position();
  EXPECT_LT(at.x(), 200);
  closeAndWaitForTail();
  QQuickWindow* again = openSettings();
  ASSERT_TRUE(again);
  EXPECT_TRUE(waitUntil([&] { return again->position() == at; }, kPatienceMs))
      << again->position().x() << "," << again->position().y();
}

TEST_F(SettingsScene, RecordingStepsTheHotKeysAsideAndIsStored) {
  AppSettings& settings = AppSettings::shared();
  settings.setSnapKeys(true);
  // Clearing the stored shortcuts brings back the default set, which the count of 19 below relies
  // on.
  settings.setSnapShortcuts({});
  QObject owner;
  SnapHotkeys::follow(settings, &owner);
  ASSERT_TRUE(waitUntil([] { return SnapHotkeys::shared().refs().size() == 19; }, kPatienceMs));

  QQuickWindow* w = openSettings(SettingsTab::windows);
  ASSERT_TRUE(w);
  QQuickItem* field = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (field = find(w, "field.rightHalf")) != nullptr; }, kPatienceMs));
  // The click below uses screen coordinates, so a layout still in motion would put it beside the
  // field.
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  // The field's centre goes from item to scene to screen coordinates because xdotool moves the
  // real pointer.
  const QPointF centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2));
  const QPoint global = w->mapToGlobal(centre.toPoint());
  ASSERT_TRUE(run("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"}));
  ASSERT_TRUE(waitUntil([&] { return field->property("active").toBool(); }, kPatienceMs));
  // No hot key while recording: the combination reaches the recorder.
  EXPECT_TRUE(SnapHotkeys::shared().refs().isEmpty());
  ASSERT_TRUE(run("xdotool", {"key", "ctrl+alt+Left"}));
  ASSERT_TRUE(waitUntil([&] { return !field->property("active").toBool(); }, kPatienceMs));
  EXPECT_EQ(settings.snapShortcuts().value("rightHalf"), (Shortcut{123, Shortcut::control | Shortcut::option}));
  // Left was the combination of leftHalf and now belongs to rightHalf. One action is left without
  // a key, so 19 hot keys become 18.
  EXPECT_EQ(find(w, "field.leftHalf")->property("text").toString(), "None");
  EXPECT_EQ(SnapHotkeys::shared().refs().size(), 18);

  // Read back from the defaults file.
  ASSERT_TRUE(UserDefaults::standard().flush());
  QFile file(UserDefaults::standard().filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
  // The file keeps the shortcuts as an object whose "data" text is base64; decoding it gives the
  // bytes that decodeShortcuts reads.
  const QByteArray data = QByteArray::fromBase64(stored.value("snapShortcuts").toObject().value("data").toString().toLatin1());
  const auto shortcuts = decodeShortcuts(data);
  ASSERT_TRUE(shortcuts);
  EXPECT_EQ(shortcuts->value("rightHalf"), (Shortcut{123, 0x1800}));
  EXPECT_EQ(shortcuts->value("leftHalf"), Shortcut{});

  // Closing the window mid-recording gives the hot keys back.
  ASSERT_TRUE(run("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"}));
  ASSERT_TRUE(waitUntil([&] { return field->property("active").toBool(); }, kPatienceMs));
  EXPECT_TRUE(SnapHotkeys::shared().refs().isEmpty());
  closeAndWaitForTail();
  // The count returns to 18 and not 19: the abandoned recording changed nothing, and the earlier
  // one still stands.
  EXPECT_EQ(SnapHotkeys::shared().refs().size(), 18);

  // With snapKeys off, Ctrl+Alt+Left reaches the terminal.
  settings.setSnapKeys(false);
  // The grabs must be gone before the key is sent, or the terminal would not receive it.
  ASSERT_TRUE(waitUntil([] { return SnapHotkeys::shared().refs().isEmpty(); }, kPatienceMs));
  // The argument after the script becomes $0, the output file. Raw mode passes bytes on without
  // waiting for Return, head ends after three of them, and the sleep keeps the window from closing
  // at once.
  const quint32 term = start("xterm", {"-T", "keyterm", "-geometry", "60x20+50+50", "-e", "sh", "-c",
                                       "stty raw -echo; head -c 3 | od -An -tx1 > \"$0\"; sleep 30",
                                       test::tempRoot() + "/keys.txt"},
                             "keyterm");
  ASSERT_TRUE(term && activate(term));
  ASSERT_TRUE(run("xdotool", {"key", "ctrl+alt+Left"}));
  QFile keys(test::tempRoot() + "/keys.txt");
  // The shell creates the file empty as soon as the pipeline starts, so its existence alone does
  // not show that a key arrived.
  EXPECT_TRUE(waitUntil([&] { return keys.exists() && keys.size() > 0; }, kPatienceMs));
  // The settings object is shared by the tests that follow in this process, so the defaults are
  // put back.
  settings.setSnapKeys(true);
  settings.setSnapShortcuts({});
}

TEST_F(SettingsScene, ShotsOfTheFourTabs) {
  // The same colour for front and back turns the logo into a plain sheet the size of the screen,
  // an even backdrop for pictures taken of the root window.
  const quint32 logo = start("xlogo", {"-title", "desk", "-bg", "#5a6b7c", "-fg", "#5a6b7c", "-geometry", "1280x800+0+0"},
                             "desk");
  ASSERT_TRUE(logo);
  AppSettings::shared().setMenuBarReadings({Reading::cpu, Reading::memory, Reading::battery});
  QQuickWindow* w = openSettings();
  ASSERT_TRUE(w);
  for (const char* lang : {"en", "vi"}) {
    // The language changes while the window stays open, so the second round shows the live switch
    // and not a fresh window.
    UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(lang));
    for (SettingsTab tab : {SettingsTab::alerts, SettingsTab::menuBar, SettingsTab::windows, SettingsTab::about}) {
      SettingsWindowController::shared().nav().setTab(tab);
      ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
      QTest::qWait(200);
      const QString path = test::shotsDir() + QStringLiteral("/settings-x11/%1-%2.png").arg(lang, enumName::rawValue(tab));
      QDir().mkpath(QFileInfo(path).path());
      EXPECT_TRUE(run("import", {"-window", "root", path})) << path.toStdString();
    }
  }
  UserDefaults::standard().setValue("pebra.lang", "en");
}

}  // namespace
}  // namespace pebra

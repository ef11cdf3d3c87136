// Window snapping on real X servers of the tests' own, with openbox as the
// window manager and real clients (xlogo, xterm). Each parent test starts a
// server and its manager and runs this program again with one scene's tests
// enabled on it; the scene drives the real facilities in process: the window
// system on its own connection, the hot keys on Qt's, the screens from Qt.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "core/UserDefaults.h"
#include "platform/Screens.h"
#include "platform/VirtualKeys.h"
#include "settings/AppSettings.h"
#include "snapping/SnapHotkeys.h"
#include "snapping/WindowSnapper.h"
#include "SnapX11Support.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra;
using pebra::test::Openbox;
using pebra::test::OwnXServer;
using pebra::test::waitUntil;
using namespace pebra::test::snapx11;

TEST(SnapOnX, OpenboxWithoutItsBindings) {
  PEBRA_NEEDS_TOOLS();
  const auto x = OwnXServer::xvfb("1280x800");
  ASSERT_TRUE(x->ok());
  sceneUnderOpenbox(*x, false, "openbox", "SnapScene.*", 9);
}

TEST(SnapOnX, StockOpenboxKeepsCtrlAltArrows) {
  PEBRA_NEEDS_TOOLS();
  const auto x = OwnXServer::xvfb("1280x800");
  ASSERT_TRUE(x->ok());
  sceneUnderOpenbox(*x, true, "stock", "SnapStockScene.*", 1);
}

TEST(SnapOnX, TwoMonitors) {
  PEBRA_NEEDS_TOOLS();
  const auto x = OwnXServer::twoMonitors({1280, 800}, {1024, 768});
  if (!x->ok()) GTEST_SKIP() << "no Xorg with the dummy driver";
  sceneUnderOpenbox(*x, false, "two", "SnapTwoMonitorScene.*", 1);
}

namespace {

// The panel's menus draw on a dark grey; the bare root stays black.
bool menuAt(const OwnXServer& x, int px, int py) {
  const QImage shot = x.screenshot();
  if (shot.isNull() || !shot.rect().contains(px, py)) return false;
  const QColor c = shot.pixelColor(px, py);
  return c.red() > 15 && c.red() < 60 && std::abs(c.red() - c.blue()) < 8;
}

}  // namespace

// The program itself: the open panel's context menu, Windows, Left half.
TEST(SnapOnX, ContextMenuLeftHalfSnapsTheFocusedWindow) {
  PEBRA_NEEDS_TOOLS();
  if (!QFile::exists(test::PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
  const auto x = OwnXServer::xvfb("1280x800");
  ASSERT_TRUE(x->ok());
  Openbox wm(*x, false);
  ASSERT_TRUE(wm.running());
  QTemporaryDir home;
  test::PrivateDbus bus;
  ASSERT_TRUE(bus.ok());
  x->moveMouse(640, 600);
  test::PebraProcess pebra(*x, home.path(), bus.address());
  ASSERT_TRUE(pebra.start());

  QProcess logo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", x->display());
  logo.setProcessEnvironment(env);
  logo.start("xlogo", {"-title", "menulogo", "-geometry", "300x200+200+300"});
  ASSERT_TRUE(logo.waitForStarted(5000));
  const quint32 window = test::waitForWindowNamed("menulogo", x.get());
  ASSERT_TRUE(window);
  ASSERT_TRUE(x->run("xdotool", {"windowactivate", "--sync", QString::number(window)}));

  // Hover opens the panel: its buttons and tabs light up the black band
  // below the notch. A right click in it opens the menu there.
  const auto panelShows = [&] {
    const QImage shot = x->screenshot();
    for (int py = 40; py < 290; py += 2)
      for (int px = 200; px < 1080; px += 2)
        if (!shot.isNull() && qGray(shot.pixel(px, py)) > 60) return true;
    return false;
  };
  // The pointer stirs over the notch until the program, starting, sees it.
  int stir = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        x->moveMouse(640 + (++stir % 2), 9);
        return panelShows();
      },
      test::kPatienceMs))
      << "the panel did not open";
  const QPoint at(500, 150);
  x->moveMouse(at.x(), at.y());
  x->run("xte", {"mouseclick 3"});
  ASSERT_TRUE(waitUntil([&] { return menuAt(*x, at.x() + 150, at.y() + 60); }, test::kPatienceMs)) << "no context menu";
  // The fourth row opens Windows beside it; its first entry is Left half.
  const int row = at.y() + 6 + 3 * 24 + 12;
  x->moveMouse(at.x() + 100, row);
  x->run("xte", {"mouseclick 1"});
  ASSERT_TRUE(waitUntil([&] { return menuAt(*x, at.x() + 228 + 150, row + 20); }, test::kPatienceMs)) << "no Windows submenu";
  x->moveMouse(at.x() + 228 + 60, row);
  x->run("xte", {"mouseclick 1"});
  EXPECT_TRUE(waitUntil([&] { return near(outerFrame(window, x.get()), QRect(0, 0, 640, 800)); }, test::kPatienceMs))
      << show(outerFrame(window, x.get()));

  // The menu takes the keys, so Escape closes it, and the focus stays with
  // the window its layouts apply to.
  x->moveMouse(at.x(), at.y());
  x->run("xte", {"mouseclick 3"});
  ASSERT_TRUE(waitUntil([&] { return menuAt(*x, at.x() + 150, at.y() + 60); }, test::kPatienceMs)) << "no context menu";
  x->run("xdotool", {"key", "Escape"});
  EXPECT_TRUE(waitUntil([&] { return !menuAt(*x, at.x() + 150, at.y() + 60); }, test::kPatienceMs))
      << "Escape left the menu open";
  QByteArray focus;
  EXPECT_TRUE(x->run("xdotool", {"getwindowfocus"}, &focus));
  EXPECT_EQ(focus.trimmed().toUInt(), window);
  logo.kill();
  logo.waitForFinished(2000);
}

// ---- The scenes: this process on the private server ----------------------------

namespace {

// Keys through XTest, as a keyboard would type them.
void key(const QString& combo) { ASSERT_TRUE(run("xdotool", {"key", combo})); }

// A rectangle of Qt's (here X's) work area split like a layout: halves and
// quarters of it.
QRect part(const QRect& area, double x, double y, double w, double h) {
  return QRect(int(area.x() + x * area.width()), int(area.y() + y * area.height()), int(w * area.width()),
               int(h * area.height()));
}

QMap<SnapLayout, Shortcut> defaults() {
  QMap<SnapLayout, Shortcut> m;
  for (SnapLayout l : enumName::allCases<SnapLayout>()) m.insert(l, snapLayout::defaultShortcut(l));
  return m;
}

// This test's own X client: a dock with a strut, grabs and states.
class TestClient {
 public:
  TestClient() {
    c = xcb_connect(nullptr, nullptr);
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr);
  }
  ~TestClient() {
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(c);
  }
  void sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

  // A dock across the top that reserves `height` pixels.
  xcb_window_t dock(int height) {
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {0x303030};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, screen->width_in_pixels, uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_ewmh_set_wm_window_type(&ewmh, w, 1, &ewmh._NET_WM_WINDOW_TYPE_DOCK);
    xcb_ewmh_wm_strut_partial_t strut{};
    strut.top = uint32_t(height);
    strut.top_end_x = screen->width_in_pixels - 1u;
    xcb_ewmh_set_wm_strut_partial(&ewmh, w, strut);
    xcb_ewmh_set_wm_strut(&ewmh, w, 0, 0, uint32_t(height), 0);
    xcb_map_window(c, w);
    sync();
    return w;
  }

  // A managed window named `title` that counts the key presses it gets.
  xcb_window_t keyWindow(const QByteArray& title) {
    keys = xcb_generate_id(c);
    const uint32_t values[] = {0x2E7D32, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, keys, screen->root, 300, 300, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, keys, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.constData());
    xcb_map_window(c, keys);
    sync();
    return keys;
  }
  // Presses of one key (the modifiers held with it reach the window on
  // their own either way).
  int keyPresses(quint32 virtualKey) {
    const xcb_keycode_t code = *platform::virtualKeys::toX(virtualKey);
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS && reinterpret_cast<xcb_key_press_event_t*>(e)->detail == code)
        ++presses;
      std::free(e);
    }
    return presses;
  }

  void setState(quint32 window, xcb_atom_t a, xcb_atom_t b) {
    xcb_ewmh_request_change_wm_state(&ewmh, 0, window, XCB_EWMH_WM_STATE_ADD, a, b,
                                     XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    sync();
  }
  bool hasState(quint32 window, xcb_atom_t a) {
    xcb_ewmh_get_atoms_reply_t r;
    if (!xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window), &r, nullptr)) return false;
    const bool has = std::find(r.atoms, r.atoms + r.atoms_len, a) != r.atoms + r.atoms_len;
    xcb_ewmh_get_atoms_reply_wipe(&r);
    return has;
  }

  // A passive grab of a stored shortcut on the root, as another program
  // would take it; false when someone holds it.
  bool grab(const Shortcut& s) {
    xcb_generic_error_t* e = xcb_request_check(
        c, xcb_grab_key_checked(c, 0, screen->root, xModifiers(s), *platform::virtualKeys::toX(s.key),
                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(e);
    return e == nullptr;
  }
  void ungrab(const Shortcut& s) {
    xcb_ungrab_key(c, *platform::virtualKeys::toX(s.key), screen->root, xModifiers(s));
    sync();
  }
  static uint16_t xModifiers(const Shortcut& s) {
    uint16_t m = 0;
    if (s.modifiers & Shortcut::control) m |= XCB_MOD_MASK_CONTROL;
    if (s.modifiers & Shortcut::option) m |= XCB_MOD_MASK_1;
    if (s.modifiers & Shortcut::command) m |= XCB_MOD_MASK_4;
    if (s.modifiers & Shortcut::shift) m |= XCB_MOD_MASK_SHIFT;
    return m;
  }

  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_ewmh_connection_t ewmh{};
  xcb_window_t keys = 0;
  int presses = 0;
};

// The scenes' shared frame: X clients started and ended per test.
class SnapSceneBase : public ::testing::Test {
 protected:
  void TearDown() override {
    SnapHotkeys::shared().set({});
    WindowSnapper::reset();
    for (auto& p : clients) {
      p->kill();
      p->waitForFinished(2000);
    }
    clients.clear();
    // The server ends a client's windows a little after the client.
    for (quint32 w : windows) waitUntil([w] { return !outerFrame(w); }, test::kPatienceMs);
    windows.clear();
  }
  // Starts a client whose title is `title` and waits for its window; the
  // window manager gives it the focus.
  quint32 start(const QString& program, QStringList args, const QString& title) {
    auto p = std::make_unique<QProcess>();
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(program, args);
    if (!p->waitForStarted(5000)) return 0;
    clients.push_back(std::move(p));
    const quint32 w = windowNamed(title);
    if (w) windows.append(w);
    return w;
  }
  quint32 xlogo(const QString& geometry = "300x200+200+150") {
    const QString title = QStringLiteral("snaplogo%1").arg(++started);
    return start("xlogo", {"-title", title, "-geometry", geometry}, title);
  }
  static quint32 windowNamed(const QString& title) {
    return test::waitForWindowNamed(title);
  }
  // Presses a combination and waits until the window's frame is r (±3).
  static void press(const QString& combo, quint32 window, const QRect& r) {
    key(combo);
    EXPECT_TRUE(waitUntil([&] { return near(outerFrame(window), r); }, test::kPatienceMs))
        << combo.toStdString() << ": " << show(outerFrame(window));
  }
  // The default hot keys and a focused xlogo.
  quint32 focusedLogo(const QString& geometry = "300x200+200+150") {
    SnapHotkeys::shared().set(defaults());
    const quint32 logo = xlogo(geometry);
    EXPECT_TRUE(logo && activate(logo));
    return logo;
  }
  static bool activate(quint32 window) {
    return run("xdotool", {"windowactivate", "--sync", QString::number(window)});
  }
  // The frame once it has stopped changing.
  static std::optional<QRect> settled(quint32 window) {
    std::optional<QRect> last;
    waitUntil(
        [&] {
          const auto now = outerFrame(window);
          const bool same = now && last && *now == *last;
          last = now;
          return same;
        },
        test::kPatienceMs);
    return last;
  }
  std::vector<std::unique_ptr<QProcess>> clients;
  QList<quint32> windows;
  static inline int started = 0;
};

class SnapScene : public SnapSceneBase {
 protected:
  static void SetUpTestSuite() {
    if (!scene("openbox")) return;
    client = new TestClient;
    client->dock(40);
  }
  static void TearDownTestSuite() {
    delete client;
    client = nullptr;
  }
  void SetUp() override {
    if (!scene("openbox")) GTEST_SKIP() << "runs on a private server started by SnapOnX";
    // The work area below the dock, as the screens report it.
    ASSERT_TRUE(waitUntil(
        [] {
          const auto s = platform::SystemScreens::get().screens();
          return !s.isEmpty() && s.first().availableGeometry.top() == 40;
        },
        test::kPatienceMs));
    area = workArea();
    ASSERT_EQ(area, QRect(0, 40, 1280, 760));
  }
  static TestClient* client;
  QRect area;
};
TestClient* SnapScene::client = nullptr;

}  // namespace

TEST_F(SnapScene, LeftHalfOfTheWorkAreaForXlogoAndWithinACellForXterm) {
  const quint32 logo = focusedLogo();
  EXPECT_EQ(SnapHotkeys::shared().refs().size(), 19);
  press("ctrl+alt+Left", logo, part(area, 0, 0, 0.5, 1));

  const quint32 term = start("xterm", {"-T", "snapterm", "-geometry", "60x20+400+300"}, "snapterm");
  ASSERT_TRUE(term && activate(term));
  QByteArray hints;
  run("xprop", {"-id", QString::number(term), "WM_NORMAL_HINTS"}, &hints);
  const QList<int> inc = numbers(hints.mid(hints.indexOf("resize increment:")));
  ASSERT_GE(inc.size(), 2);
  key("ctrl+alt+Right");
  const QRect right = part(area, 0.5, 0, 0.5, 1);
  // Openbox gives a terminal whole cells: at most one cell short.
  const auto withinACell = [&](const std::optional<QRect>& f) {
    return f && std::abs(f->x() - right.x()) <= 3 && std::abs(f->y() - right.y()) <= 3 &&
           right.width() - f->width() >= -3 && right.width() - f->width() < inc[0] + 3 &&
           right.height() - f->height() >= -3 && right.height() - f->height() < inc[1] + 3;
  };
  EXPECT_TRUE(waitUntil([&] { return withinACell(outerFrame(term)); }, test::kPatienceMs)) << show(outerFrame(term));
}

TEST_F(SnapScene, ReturnFillsTheWorkAreaAndBackspaceGivesTheFirstFrameBack) {
  const quint32 logo = focusedLogo();
  const auto first = settled(logo);
  ASSERT_TRUE(first);
  press("ctrl+alt+u", logo, part(area, 0, 0, 0.5, 0.5));
  press("ctrl+alt+Return", logo, area);
  press("ctrl+alt+BackSpace", logo, *first);
}

TEST_F(SnapScene, MaximizedWindowSnapsFullScreenOneNeverMoves) {
  const quint32 logo = focusedLogo();
  client->setState(logo, client->ewmh._NET_WM_STATE_MAXIMIZED_VERT, client->ewmh._NET_WM_STATE_MAXIMIZED_HORZ);
  ASSERT_TRUE(waitUntil([&] { return near(outerFrame(logo), area); }, test::kPatienceMs)) << show(outerFrame(logo));
  press("ctrl+alt+Right", logo, part(area, 0.5, 0, 0.5, 1));
  EXPECT_FALSE(client->hasState(logo, client->ewmh._NET_WM_STATE_MAXIMIZED_VERT));

  client->setState(logo, client->ewmh._NET_WM_STATE_FULLSCREEN, XCB_ATOM_NONE);
  ASSERT_TRUE(waitUntil([&] { return near(outerFrame(logo), QRect(0, 0, 1280, 800)); }, test::kPatienceMs));
  WindowSnapper::forget(logo);
  // The mover sends nothing for a full-screen window.
  WindowSnapper::run(SnapLayout::leftHalf);
  WindowSnapper::run(SnapLayout::center);
  EXPECT_FALSE(WindowSnapper::saved().contains(logo));
  EXPECT_TRUE(client->hasState(logo, client->ewmh._NET_WM_STATE_FULLSCREEN));
  EXPECT_TRUE(near(settled(logo), QRect(0, 0, 1280, 800)));
}

TEST_F(SnapScene, WithSnapKeysOffTheKeysReachTheFocusedWindow) {
  QTemporaryDir dir;
  UserDefaults store(dir.path() + "/defaults.json");
  AppSettings settings(store, [] { return QStringList(); });
  QObject owner;
  SnapHotkeys::follow(settings, &owner);
  ASSERT_TRUE(waitUntil([] { return SnapHotkeys::shared().refs().size() == 19; }, test::kPatienceMs));

  const quint32 window = client->keyWindow("snapkeys");
  ASSERT_EQ(windowNamed("snapkeys"), window);
  ASSERT_TRUE(activate(window));
  press("ctrl+alt+u", window, part(area, 0, 0, 0.5, 0.5));
  EXPECT_EQ(client->keyPresses(32), 0);  // U

  settings.setSnapKeys(false);
  ASSERT_TRUE(waitUntil([] { return SnapHotkeys::shared().refs().isEmpty(); }, test::kPatienceMs));
  key("ctrl+alt+u");
  EXPECT_TRUE(waitUntil([&] { return client->keyPresses(32) >= 1; }, test::kPatienceMs));
  xcb_destroy_window(client->c, window);
  client->sync();
}

TEST_F(SnapScene, SetTwiceHoldsOneGrabPerLayoutAndEmptyGivesThemBack) {
  SnapHotkeys::shared().set(defaults());
  SnapHotkeys::shared().set(defaults());
  EXPECT_EQ(SnapHotkeys::shared().refs().size(), 19);
  for (const Shortcut& s : defaults()) EXPECT_FALSE(client->grab(s)) << s.key << " is not held";
  SnapHotkeys::shared().set({});
  for (const Shortcut& s : defaults()) {
    EXPECT_TRUE(client->grab(s)) << s.key << " is still held";
    client->ungrab(s);
  }
}

TEST_F(SnapScene, ACombinationAnotherClientHoldsHasNoHotKey) {
  const Shortcut bottomLeft = snapLayout::defaultShortcut(SnapLayout::bottomLeft);
  ASSERT_TRUE(client->grab(bottomLeft));
  SnapHotkeys::shared().set(defaults());
  EXPECT_EQ(SnapHotkeys::shared().refs().size(), 18);
  client->ungrab(bottomLeft);
  const quint32 logo = xlogo();
  ASSERT_TRUE(logo && activate(logo));
  press("ctrl+alt+k", logo, part(area, 0.5, 0.5, 0.5, 0.5));
}

TEST_F(SnapScene, RecordEndsWhenItsWindowIsDestroyed) {
  const quint32 logo = focusedLogo();
  key("ctrl+alt+Left");
  ASSERT_TRUE(waitUntil([&] { return WindowSnapper::saved().contains(logo); }, test::kPatienceMs));
  clients.back()->kill();
  EXPECT_TRUE(waitUntil([&] { return !WindowSnapper::saved().contains(logo); }, test::kPatienceMs));
}

TEST_F(SnapScene, KeyTextFollowsTheKeyboardLayout) {
  const Shortcut y{16, 0x1800};
  ASSERT_TRUE(run("setxkbmap", {"us"}));
  EXPECT_TRUE(waitUntil([&] { return y.text() == QString::fromUtf8("⌃⌥Y"); }, test::kPatienceMs)) << y.text().toStdString();
  ASSERT_TRUE(run("setxkbmap", {"de"}));
  EXPECT_TRUE(waitUntil([&] { return y.text() == QString::fromUtf8("⌃⌥Z"); }, test::kPatienceMs)) << y.text().toStdString();
  ASSERT_TRUE(run("setxkbmap", {"us"}));
  EXPECT_TRUE(waitUntil([&] { return y.text() == QString::fromUtf8("⌃⌥Y"); }, test::kPatienceMs));
}

namespace {
// A window of this process that keeps the shortcut of its last key press.
class Recorder : public QWindow {
 public:
  std::optional<Shortcut> last;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (const auto s = Shortcut::fromKeyEvent(*e)) last = s;
  }
};
}  // namespace

// A window of this process: its key presses give shortcuts, and the mover
// never takes it.
TEST_F(SnapScene, OwnWindowRecordsShortcutsAndIsNeverSnapped) {
  Recorder recorder;
  recorder.setTitle("snaprecorder");
  recorder.resize(200, 100);
  recorder.show();
  const quint32 window = windowNamed("snaprecorder");
  ASSERT_TRUE(window && activate(window));
  key("ctrl+alt+y");
  EXPECT_TRUE(waitUntil([&] { return recorder.last == Shortcut{16, 0x1800}; }, test::kPatienceMs));
  key("super+shift+4");
  EXPECT_TRUE(waitUntil([&] { return recorder.last == Shortcut{21, 0x0300}; }, test::kPatienceMs));

  const auto before = settled(window);
  WindowSnapper::run(SnapLayout::leftHalf);
  EXPECT_FALSE(WindowSnapper::saved().contains(window));
  EXPECT_EQ(settled(window), before);
}

// ---- Openbox with its stock bindings ---------------------------------------------

namespace {
class SnapStockScene : public SnapSceneBase {
 protected:
  void SetUp() override {
    if (!scene("stock")) GTEST_SKIP() << "runs on a private server started by SnapOnX";
  }
};
}  // namespace

TEST_F(SnapStockScene, CtrlAltArrowsStayTheDesktopsTheRestWork) {
  const quint32 logo = focusedLogo();
  EXPECT_EQ(SnapHotkeys::shared().refs().size(), 15);
  press("ctrl+alt+u", logo, part(workArea(), 0, 0, 0.5, 0.5));
}

// ---- Two monitors side by side -----------------------------------------------------

namespace {
class SnapTwoMonitorScene : public SnapSceneBase {
 protected:
  void SetUp() override {
    if (!scene("two")) GTEST_SKIP() << "runs on a private server started by SnapOnX";
    ASSERT_TRUE(waitUntil([] { return platform::SystemScreens::get().screens().size() == 2; }, test::kPatienceMs));
  }
};
}  // namespace

TEST_F(SnapTwoMonitorScene, DisplayMoveAndHalvesAcrossTheMonitors) {
  const quint32 logo = focusedLogo();
  const QRect left(0, 0, 1280, 800), right(1280, 0, 1024, 768);
  key("ctrl+alt+super+Right");
  EXPECT_TRUE(waitUntil([&] { const auto f = outerFrame(logo); return f && right.contains(*f); }, test::kPatienceMs))
      << show(outerFrame(logo));
  press("ctrl+alt+Left", logo, part(right, 0, 0, 0.5, 1));
  press("ctrl+alt+Left", logo, part(left, 0.5, 0, 0.5, 1));
}

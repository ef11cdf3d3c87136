// Drag to snap on real X servers of the tests' own: openbox moves xlogo
// windows dragged by their title bars, the pointer is driven through XTest
// as a hand would move it, and the application's delegate runs in the scene
// process on the real pointer monitor, window system and screens.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "SnapX11Support.h"
#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/surface/NotchWindow.h"
#include "platform/Screens.h"
#include "settings/SettingsWindowController.h"
#include "snapping/SnapController.h"
#include "snapping/SnapPreviewWindow.h"
#include "snapping/WindowDrag.h"
#include "snapping/WindowSnapper.h"

using namespace pebra;
using pebra::test::OwnXServer;
using pebra::test::waitUntil;
using namespace pebra::test::snapx11;

TEST(DragSnapOnX, OneScreen) {
  PEBRA_NEEDS_TOOLS();
  const auto x = OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  sceneUnderOpenbox(*x, false, "drag", "DragScene.*", 4);
}

TEST(DragSnapOnX, TwoMonitorsSideBySide) {
  PEBRA_NEEDS_TOOLS();
  const auto x = OwnXServer::twoMonitors({1512, 982}, {1024, 768});
  if (!x->ok()) GTEST_SKIP() << "no Xorg with the dummy driver";
  sceneUnderOpenbox(*x, false, "drag-two", "DragTwoScene.AtTheSharedEdge*", 1);
}

// Arranged before the program starts: Qt 6.4 does not follow a monitor
// that moves without changing its mode.
TEST(DragSnapOnX, AMonitorAbove) {
  PEBRA_NEEDS_TOOLS();
  const auto x = OwnXServer::twoMonitors({1512, 982}, {1024, 768});
  if (!x->ok()) GTEST_SKIP() << "no Xorg with the dummy driver";
  ASSERT_TRUE(x->run("xrandr", {"--output", "DUMMY1", "--above", "DUMMY0"}));
  // --above moves only the vertical position.
  ASSERT_TRUE(x->run("xrandr", {"--output", "DUMMY1", "--pos", "0x0"}));
  sceneUnderOpenbox(*x, false, "drag-two", "DragTwoScene.WithAMonitorAbove*", 1);
}

namespace {

// The pointer through XTest, on a connection of the test's own.
class Hand {
 public:
  Hand() : m_c(xcb_connect(nullptr, nullptr)) {
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
  }
  ~Hand() {
    if (m_down) up();
    xcb_disconnect(m_c);
  }
  void moveTo(QPoint p) {
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(p.x()), int16_t(p.y()), 0);
    sync();
    m_at = p;
  }
  void down() {
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
    m_down = true;
  }
  void up() {
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
    m_down = false;
  }
  // In steps at a hand's pace, the event loop turning between them.
  void glide(QPoint to, int steps = 10) {
    const QPoint from = m_at;
    for (int i = 1; i <= steps; ++i) {
      moveTo(from + (to - from) * i / steps);
      pause();
    }
  }
  static void pause(int ms = 40) { waitUntil([] { return false; }, ms); }

 private:
  void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }
  xcb_connection_t* m_c;
  xcb_window_t m_root = 0;
  QPoint m_at;
  bool m_down = false;
};

// Where the preview shows, as xwininfo finds it by its title; none while
// it is not on screen.
std::optional<QRect> preview() {
  QByteArray info;
  if (!run("xwininfo", {"-name", SnapPreviewWindow::kTitle}, &info) || !info.contains("IsViewable")) return std::nullopt;
  auto field = [&info](const char* name) {
    const int at = info.indexOf(name);
    return at < 0 ? 0 : numbers(info.mid(at + qsizetype(strlen(name)), 12)).value(0);
  };
  return QRect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
}

class DragSceneBase : public ::testing::Test {
 protected:
  static void launch() {
    UserDefaults::standard().setValue(QStringLiteral("welcomeSeen"), true);
    AppDelegate::Environment env;
    env.adapterProgram = QString();
    env.handleTerminateSignal = false;
    app = new AppDelegate(env);
    app->applicationDidFinishLaunching();
  }
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(app && app->window());
    ASSERT_TRUE(waitUntil([] { return app->window()->isExposed(); }, test::kPatienceMs));
    app->controller().setActiveView(QStringLiteral("media"));
  }
  void TearDown() override {
    hand.reset();
    for (auto& p : clients) {
      p->kill();
      p->waitForFinished(2000);
    }
    clients.clear();
    WindowSnapper::reset();
  }
  quint32 xlogo(const QString& geometry) {
    const QString title = QStringLiteral("draglogo%1").arg(++started);
    auto p = std::make_unique<QProcess>();
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start("xlogo", {"-title", title, "-geometry", geometry});
    if (!p->waitForStarted(5000)) return 0;
    clients.push_back(std::move(p));
    const quint32 w = test::waitForWindowNamed(title);
    if (!w) return 0;
    waitUntil([w] { return outerFrame(w).has_value(); }, test::kPatienceMs);
    return w;
  }
  // A point on the title bar that openbox draws above the window, left of
  // its middle (a maximized window's middle lies under the notch).
  static QPoint titleBar(quint32 window) {
    const auto f = outerFrame(window);
    return f ? QPoint(f->x() + f->width() / 4, f->y() + 10) : QPoint();
  }
  // Takes a window by its title bar and moves it until the tracker has it.
  void take(quint32 window) {
    hand = std::make_unique<Hand>();
    hand->moveTo(titleBar(window));
    Hand::pause();
    hand->down();
    hand->glide(titleBar(window) + QPoint(40, 30), 4);
    ASSERT_TRUE(waitUntil([] { return app->windowDrag()->phase() == WindowDrag::Phase::window; }, test::kPatienceMs));
  }
  static bool onSnapPage() { return app->controller().isOpen() && app->controller().activeView() == "snap"; }
  static QImage grab() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/shot.png";
    run("import", {"-window", "root", path});
    return QImage(path);
  }

  static inline AppDelegate* app = nullptr;
  std::unique_ptr<Hand> hand;
  std::vector<std::unique_ptr<QProcess>> clients;
  static inline int started = 0;
};

class DragScene : public DragSceneBase {
 protected:
  static void SetUpTestSuite() {
    if (scene("drag")) launch();
  }
  void SetUp() override {
    if (!scene("drag")) GTEST_SKIP() << "runs on a private server started by DragSnapOnX";
    DragSceneBase::SetUp();
  }
};

class DragTwoScene : public DragSceneBase {
 protected:
  static void SetUpTestSuite() {
    if (scene("drag-two")) launch();
  }
  void SetUp() override {
    if (!scene("drag-two")) GTEST_SKIP() << "runs on a private server started by DragSnapOnX";
    ASSERT_TRUE(waitUntil([] { return platform::SystemScreens::get().screens().size() == 2; }, test::kPatienceMs));
    DragSceneBase::SetUp();
  }
};

}  // namespace

TEST_F(DragScene, LeftEdgeShowsTheLeftHalfAndTheReleaseSnapsThere) {
  const quint32 logo = xlogo("300x200+500+400");
  ASSERT_TRUE(logo);
  take(logo);
  hand->glide({2, 500});
  EXPECT_TRUE(waitUntil([] { return near(preview(), QRect(0, 0, 756, 982), 1); }, test::kPatienceMs))
      << show(preview());
  hand->up();
  EXPECT_TRUE(waitUntil([&] { return near(outerFrame(logo), QRect(0, 0, 756, 982)); }, test::kPatienceMs))
      << show(outerFrame(logo));
  EXPECT_TRUE(waitUntil([] { return !preview(); }, test::kPatienceMs));
}

TEST_F(DragScene, NearTheNotchTheSnapPageOpensAndItsSixthColumnMaximizes) {
  const quint32 logo = xlogo("300x200+500+500");
  ASSERT_TRUE(logo);
  take(logo);
  // The sixth column: 80 wide from 756 - 394 + 400.
  hand->glide({790, 100});
  ASSERT_TRUE(waitUntil(onSnapPage, test::kPatienceMs));
  EXPECT_EQ(app->snapController().highlight(), SnapLayout::maximize);
  EXPECT_TRUE(waitUntil([] { return near(preview(), QRect(0, 0, 1512, 982), 1); }, test::kPatienceMs))
      << show(preview());
  // The lit tile grows white once the page has faded in: the sixth tile's middle.
  QImage shot;
  const auto lit = [&shot] {
    shot = grab();
    return !shot.isNull() && qGray(shot.pixel(756 - 394 + 5 * 80 + 34, 18 + 27 + 18 + 24)) > 200;
  };
  EXPECT_TRUE(waitUntil(lit, test::kPatienceMs));
  EXPECT_TRUE(test::saveShot(shot, QStringLiteral("drag-snap/snap-page-maximize.png")));

  // Down past 170 points: the page closes and the earlier page returns.
  hand->glide({790, 200}, 4);
  EXPECT_TRUE(waitUntil([] { return !app->controller().isOpen(); }, test::kPatienceMs));
  EXPECT_EQ(app->controller().activeView(), "media");
  EXPECT_FALSE(app->snapController().highlight());
  // Back up and released over the sixth column: the work area.
  hand->glide({790, 100}, 4);
  ASSERT_TRUE(waitUntil(onSnapPage, test::kPatienceMs));
  hand->up();
  EXPECT_TRUE(waitUntil([&] { return near(outerFrame(logo), workArea()); }, test::kPatienceMs))
      << show(outerFrame(logo));
  EXPECT_TRUE(waitUntil([] { return !app->controller().isOpen(); }, test::kPatienceMs));
  EXPECT_EQ(app->controller().activeView(), "media");
}

TEST_F(DragScene, AMaximizedWindowDraggedAwayGetsItsSizeBack) {
  const quint32 logo = xlogo("300x200+500+500");
  ASSERT_TRUE(logo);
  const auto before = outerFrame(logo);
  ASSERT_TRUE(before);
  const QRectF area = WindowSnapper::flip(WindowSnapper::visibleFrameOf(platform::SystemScreens::get().screens()[0]));
  WindowSnapper::place(logo, area, area, SnapLayout::maximize);
  ASSERT_TRUE(waitUntil([&] { return near(outerFrame(logo), workArea()); }, test::kPatienceMs));
  take(logo);
  hand->glide({400, 500});
  hand->up();
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto f = outerFrame(logo);
        return f && std::abs(f->width() - before->width()) <= 3 && std::abs(f->height() - before->height()) <= 3;
      },
      test::kPatienceMs))
      << show(outerFrame(logo));
}

TEST_F(DragScene, DraggingTheSettingsWindowShowsNothing) {
  SettingsWindowController::shared().show(app->settings());
  QWindow* settings = SettingsWindowController::shared().window();
  ASSERT_TRUE(settings);
  ASSERT_TRUE(waitUntil([&] { return settings->isExposed() && outerFrame(quint32(settings->winId())); },
                        test::kPatienceMs));
  const quint32 id = quint32(settings->winId());
  hand = std::make_unique<Hand>();
  hand->moveTo(titleBar(id));
  Hand::pause();
  hand->down();
  bool shown = false;
  for (const QPoint to : {QPoint(2, 500), QPoint(790, 100)}) {
    hand->glide(to);
    Hand::pause(300);
    shown = shown || preview() || onSnapPage();
  }
  EXPECT_EQ(app->windowDrag()->phase(), WindowDrag::Phase::ignored);
  hand->up();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(onSnapPage());
  SettingsWindowController::shared().performClose();
}

// B (1024 x 768) to the right of A: A's right edge is shared down to 768.
TEST_F(DragTwoScene, AtTheSharedEdgeThePreviewWaitsForARest) {
  const quint32 logo = xlogo("300x200+500+400");
  ASSERT_TRUE(logo);
  take(logo);
  hand->glide({1400, 400});
  ASSERT_FALSE(preview());
  QElapsedTimer rest;
  rest.start();
  hand->moveTo({1500, 400});  // 12 from the edge: in its 24-point zone
  ASSERT_TRUE(waitUntil([] { return preview().has_value(); }, test::kPatienceMs));
  EXPECT_GE(rest.elapsed(), 140);
  EXPECT_TRUE(near(preview(), QRect(756, 0, 756, 982), 1)) << show(preview());
  hand->up();
  EXPECT_TRUE(waitUntil([&] { return near(outerFrame(logo), QRect(756, 0, 756, 982)); }, test::kPatienceMs))
      << show(outerFrame(logo));
}

// B above A: the page waits 0.3 s in the zone.
TEST_F(DragTwoScene, WithAMonitorAboveThePageOpensLate) {
  const auto screens = platform::SystemScreens::get().screens();
  ASSERT_EQ(screens[0].geometry, QRect(0, 768, 1512, 982));
  ASSERT_EQ(screens[1].geometry, QRect(0, 0, 1024, 768));
  ASSERT_EQ(app->window()->geometry().top(), 768);
  const quint32 logo = xlogo("300x200+500+1200");
  ASSERT_TRUE(logo);
  take(logo);
  hand->glide({756, 768 + 250});
  ASSERT_FALSE(onSnapPage());
  QElapsedTimer rest;
  rest.start();
  hand->moveTo({756, 768 + 100});
  ASSERT_TRUE(waitUntil(onSnapPage, test::kPatienceMs));
  EXPECT_GE(rest.elapsed(), 290);
  hand->up();
  EXPECT_TRUE(waitUntil([] { return !app->controller().isOpen(); }, test::kPatienceMs));
}

// The keyboard lock on a real X server: a private Xvfb per run, so the
// keyboard grab and the pointer have the server to themselves. The parent
// test starts the server and runs this program again with the scene tests
// enabled on it.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "alerts/KeyboardLockController.h"
#include "alerts/KeyboardLockHold.h"
#include "platform/KeyboardGrab.h"
#include "support/PebraUnderX.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

using pebra::KeyboardLockController;
using pebra::KeyboardLockHold;
using pebra::test::kPatienceMs;
using pebra::test::saveShot;

namespace {

// ---- The parent: a private server ------------------------------------------

}  // namespace

TEST(KeyboardLockOnX, PrivateServer) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
  for (const char* tool : {"Xvfb", "xdotool", "xte"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  }
  const auto server = pebra::test::OwnXServer::xvfb(QStringLiteral("1280x800"));
  ASSERT_TRUE(server->ok()) << "could not start the private X server";

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", server->display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("PEBRA_LOCK_SCENE", "1");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KeyboardLockScene.*"});
  ASSERT_TRUE(child.waitForStarted(kPatienceMs));
  const bool finished = child.waitForFinished(100000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (!finished) child.kill();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 5 tests")) << output.toStdString();
}

// ---- The child: the scene on its own server ----------------------------------

namespace {

// Another X client: a window that has the keyboard focus and counts the key
// presses it receives, like xev.
class KeyClient {
 public:
  KeyClient() {
    c = xcb_connect(nullptr, nullptr);
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    const uint32_t values[] = {0x2E7D32, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, window);
    xcb_flush(c);
  }
  ~KeyClient() { xcb_disconnect(c); }

  void focus() {
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(c);
  }

  bool viewable() {
    auto* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool on = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return on;
  }

  // Key presses received since the last call. Typing runs to its end before
  // this is called, so the server has made every event of it; a round trip
  // puts them all ahead of its reply.
  int presses() {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    int n = 0;
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c)) {
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS) ++n;
      std::free(e);
    }
    return n;
  }

  bool grabKeyboard() {
    auto* r = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    if (r) lastStatus = r->status;
    std::free(r);
    return ok;
  }
  void ungrabKeyboard() {
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // processed
  }

  QImage screenshot() {
    auto* r = xcb_get_image_reply(c,
                                  xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                screen->width_in_pixels, screen->height_in_pixels, ~0u),
                                  nullptr);
    if (!r) return {};
    const QImage view(xcb_get_image_data(r), screen->width_in_pixels, screen->height_in_pixels, QImage::Format_RGB32);
    QImage copy = view.copy();
    std::free(r);
    return copy;
  }

  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_window_t window = 0;
  int lastStatus = -1;
};

bool run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(kPatienceMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Typing through XTest, as a keyboard would.
void type(const QString& keys) {
  ASSERT_TRUE(run("xdotool", QStringList{"key", "--delay", "20"} + keys.split(' ', Qt::SkipEmptyParts)));
}
// Real pointer motion and buttons through XTest.
void pointer(const QStringList& commands) { ASSERT_TRUE(run("xte", commands)); }

QQuickItem* named(QQuickItem* in, const QString& name) {
  for (QQuickItem* c : in->childItems()) {
    if (c->objectName() == name) return c;
    if (QQuickItem* found = named(c, name)) return found;
  }
  return nullptr;
}

class KeyboardLockScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("PEBRA_LOCK_SCENE")) GTEST_SKIP() << "runs on a private server started by KeyboardLockOnX";
    client = std::make_unique<KeyClient>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->viewable(); }, kPatienceMs));
    client->focus();
    client->presses();
  }
  void TearDown() override {
    if (!client) return;
    pointer({"mouseup 1"});
    lock().unlock();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  KeyboardLockController& lock() { return KeyboardLockController::shared(); }

  // Locks and waits until the first overlay shows; the hold button's centre
  // in screen coordinates.
  QPoint lockAndFindButton() {
    lock().lock();
    if (!lock().isLocked() || lock().overlays().isEmpty()) return {};
    QQuickWindow* overlay = lock().overlays().first();
    if (!QTest::qWaitForWindowExposed(overlay, kPatienceMs)) return {};
    QQuickItem* button = named(overlay->contentItem(), "holdButton");
    if (!button || !pebra::test::waitUntilStill(overlay->contentItem())) return {};
    return overlay->mapToGlobal(button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
  }

  QString holdLabel() {
    if (lock().overlays().isEmpty()) return {};
    QQuickItem* label = named(lock().overlays().first()->contentItem(), "holdLabel");
    return label ? label->property("text").toString() : QString();
  }
  bool holding() { return holdLabel() == "Unlocking…"; }

  // The hold that started after t and has ended: when it lasted less than
  // the hold time, no unlock may follow until that time is over. (A machine
  // too busy to end the hold in time proves nothing either way.)
  void expectNoUnlockUntilTheHoldTimeFrom(const QElapsedTimer& t) {
    const qint64 held = t.elapsed();
    if (held >= KeyboardLockHold::kHoldMs) return;
    EXPECT_FALSE(QTest::qWaitFor([&] { return !lock().isLocked(); }, int(KeyboardLockHold::kHoldMs - held) + 300));
    EXPECT_EQ(holdLabel(), "Hold to unlock");
  }

  std::unique_ptr<KeyClient> client;
};

}  // namespace

TEST_F(KeyboardLockScene, KeysDoNotReachOtherClientsWhileLocked) {
  type("a b Return");
  EXPECT_EQ(client->presses(), 3);  // the window has the keyboard

  lock().lock();
  ASSERT_TRUE(lock().isLocked());
  ASSERT_EQ(lock().overlays().size(), 1);
  EXPECT_EQ(lock().overlays()[0]->geometry(), QRect(0, 0, 1280, 800));
  type("a b Return Caps_Lock Caps_Lock shift+x ctrl+alt+t XF86AudioRaiseVolume");
  EXPECT_EQ(client->presses(), 0);

  lock().unlock();
  EXPECT_FALSE(lock().isLocked());
  type("c");
  EXPECT_EQ(client->presses(), 1);  // works again at once
}

TEST_F(KeyboardLockScene, AKeyboardHeldByAnotherClientMeansNoLock) {
  ASSERT_TRUE(client->grabKeyboard());
  lock().lock();
  EXPECT_FALSE(lock().isLocked());
  EXPECT_TRUE(lock().overlays().isEmpty());
  client->ungrabKeyboard();

  lock().lock();
  EXPECT_TRUE(lock().isLocked());
  EXPECT_FALSE(client->grabKeyboard());  // now the lock holds it
}

TEST_F(KeyboardLockScene, TheButtonUnlocksAfterTheHoldTimeAndNotBefore) {
  const QPoint centre = lockAndFindButton();
  ASSERT_FALSE(centre.isNull());
  EXPECT_EQ(holdLabel(), "Hold to unlock");
  EXPECT_TRUE(saveShot(lock().overlays().first()->grabWindow(), "strips/keyboard-lock-overlay.png"));
  EXPECT_TRUE(saveShot(client->screenshot(), "strips/keyboard-lock-screen.png"));

  // Released early: still locked, the label is back.
  QElapsedTimer t;
  t.start();
  pointer({QString("mousemove %1 %2").arg(centre.x()).arg(centre.y()), "mousedown 1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return holding() || !lock().isLocked(); }, kPatienceMs));
  EXPECT_TRUE(saveShot(client->screenshot(), "strips/keyboard-lock-holding.png"));
  pointer({"mouseup 1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !holding() || !lock().isLocked(); }, kPatienceMs));
  expectNoUnlockUntilTheHoldTimeFrom(t);
  if (!lock().isLocked()) {  // too slow a machine to tell
    ASSERT_FALSE(lockAndFindButton().isNull());
  }

  // Held through: unlocked, no sooner than the hold time after the press.
  t.restart();
  pointer({"mousedown 1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !lock().isLocked(); }, kPatienceMs));
  EXPECT_GE(t.elapsed(), KeyboardLockHold::kHoldMs - 10);
  EXPECT_TRUE(lock().overlays().isEmpty());
  pointer({"mouseup 1"});
}

TEST_F(KeyboardLockScene, MovingTooFarCancelsTheHold) {
  const QPoint centre = lockAndFindButton();
  ASSERT_FALSE(centre.isNull());

  // 100 pt away while holding: cancelled, the lock stays.
  QElapsedTimer t;
  t.start();
  pointer({QString("mousemove %1 %2").arg(centre.x()).arg(centre.y()), "mousedown 1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return holding() || !lock().isLocked(); }, kPatienceMs));
  pointer({"mousermove 0 50", "mousermove 0 50"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !holding() || !lock().isLocked(); }, kPatienceMs));
  expectNoUnlockUntilTheHoldTimeFrom(t);
  pointer({"mouseup 1"});
  if (!lock().isLocked()) {  // too slow a machine to tell
    ASSERT_FALSE(lockAndFindButton().isNull());
  }

  // 40 pt is within reach: the hold completes.
  pointer({QString("mousemove %1 %2").arg(centre.x()).arg(centre.y()), "mousedown 1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return holding() || !lock().isLocked(); }, kPatienceMs));
  pointer({"mousermove 40 0"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lock().isLocked(); }, kPatienceMs));
  pointer({"mouseup 1"});
}

TEST_F(KeyboardLockScene, TheRealGrabFollowsLockAndUnlock) {
  pebra::platform::KeyboardGrab& grab = pebra::platform::KeyboardGrabs::get();
  EXPECT_TRUE(grab.available());
  lock().lock();
  EXPECT_TRUE(grab.held());
  lock().lock();  // twice: one grab
  EXPECT_TRUE(grab.held());
  lock().unlock();
  EXPECT_FALSE(grab.held());
  EXPECT_TRUE(client->grabKeyboard()) << client->lastStatus;  // given back to the server
  client->ungrabKeyboard();
}

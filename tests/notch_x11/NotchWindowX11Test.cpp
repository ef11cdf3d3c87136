// The notch window on a real X server: a private Xvfb at 1512×982 without a
// compositor, bare and under openbox. Each server runs this program again
// with the scene tests enabled, so the scene has the server to itself.
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "core/Qml.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/NotchShapeItem.h"
#include "notch/surface/NotchWindow.h"
#include "platform/Screens.h"
#include "support/PebraUnderX.h"
#include "support/TestEnv.h"

using namespace pebra;
using pebra::test::kPatienceMs;

namespace {

constexpr QRgb kDesktop = 0xFF2E7D32;

// ---- The parent: a private server per variant --------------------------

struct Server {
  std::unique_ptr<pebra::test::OwnXServer> x;
  QProcess wm;
  QString display;

  bool start(bool withWindowManager) {
    x = pebra::test::OwnXServer::xvfb(QStringLiteral("1512x982"));
    if (!x->ok()) return false;
    display = x->display();
    if (!withWindowManager) return true;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    wm.setProcessEnvironment(env);
    wm.setProgram("openbox");
    wm.setArguments({"--sm-disable"});
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    wm.start();
    if (!wm.waitForStarted(5000)) return false;
    // Wait until the window manager announces itself on the root window.
    const QByteArray dpy = display.toLatin1();
    xcb_connection_t* c = xcb_connect(dpy.constData(), nullptr);
    bool ready = false;
    if (!xcb_connection_has_error(c)) {
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
      auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr);
      ready = QTest::qWaitFor(
          [&] {
            auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, root, a->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool announced = r && xcb_get_property_value_length(r) == 4;
            std::free(r);
            return announced;
          },
          kPatienceMs);
      std::free(a);
    }
    xcb_disconnect(c);
    return ready;
  }

  ~Server() {
    if (wm.state() == QProcess::NotRunning) return;
    wm.terminate();
    if (!wm.waitForFinished(3000)) {
      wm.kill();
      wm.waitForFinished(3000);
    }
  }
};

void runScene(const char* variant, bool withWindowManager) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
  Server server;
  ASSERT_TRUE(server.start(withWindowManager)) << "could not start the private X server";

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", server.display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("PEBRA_NOTCH_SCENE", variant);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NotchWindowScene.*"});
  ASSERT_TRUE(child.waitForStarted(kPatienceMs));
  const bool finished = child.waitForFinished(100000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (!finished) child.kill();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests")) << output.toStdString();
}

}  // namespace

TEST(NotchWindowOnX, WithoutWindowManager) { runScene("bare", false); }
TEST(NotchWindowOnX, UnderOpenbox) { runScene("openbox", true); }

// ---- The child: the scene on its own server ------------------------------

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> reply(T* r) {
  return Reply<T>(r, &std::free);
}

// The test's own client: a desktop window below everything, the pointer and
// keyboard (XTest), screenshots and property reads.
class Client {
 public:
  Client() {
    c = xcb_connect(nullptr, nullptr);
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    root = screen->root;
  }
  ~Client() { xcb_disconnect(c); }

  xcb_atom_t atom(const char* name) {
    auto r = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  }

  xcb_window_t makeWindow(QRect g, uint32_t pixel, const char* type) {
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {pixel, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, int16_t(g.x()), int16_t(g.y()), uint16_t(g.width()),
                      uint16_t(g.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const xcb_atom_t t = atom(type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &t);
    // Placed where asked (USPosition | USSize).
    uint32_t hints[18] = {1 | 2, uint32_t(g.x()), uint32_t(g.y()), uint32_t(g.width()), uint32_t(g.height())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    xcb_map_window(c, w);
    xcb_flush(c);
    return w;
  }

  QList<xcb_atom_t> atoms(xcb_window_t w, const char* property) {
    QList<xcb_atom_t> out;
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!r || r->format != 32) return out;
    const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i) out.append(v[i]);
    return out;
  }

  std::optional<uint32_t> cardinal(xcb_window_t w, const char* property) {
    auto r = reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!r || xcb_get_property_value_length(r.get()) != 4) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  }

  QRect rootGeometry(xcb_window_t w) {
    auto g = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    auto t = reply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
    if (!g || !t) return {};
    return QRect(t->dst_x, t->dst_y, g->width, g->height);
  }

  // The window's input shape, in its own coordinates.
  QRegion inputShape(xcb_window_t w) {
    auto r = reply(xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_INPUT), nullptr));
    QRegion out;
    if (!r) return out;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r.get()); ++i)
      out += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return out;
  }

  QRect boundingExtents(xcb_window_t w) {
    auto r = reply(xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, w), nullptr));
    if (!r || !r->bounding_shaped) return {};
    return QRect(r->bounding_shape_extents_x, r->bounding_shape_extents_y, r->bounding_shape_extents_width,
                 r->bounding_shape_extents_height);
  }

  QImage screenshot() {
    auto r = reply(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, screen->width_in_pixels, screen->height_in_pixels, ~0u),
        nullptr));
    if (!r) return {};
    const QImage view(xcb_get_image_data(r.get()), screen->width_in_pixels, screen->height_in_pixels,
                      QImage::Format_RGB32);
    return view.copy();
  }

  // A real click through XTest: the pointer moves there, then button 1.
  void click(QPoint p) {
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(p.x()), int16_t(p.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
  }

  void key(uint8_t keycode) {
    xcb_test_fake_input(c, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
  }

  // Button presses our own windows received since the last call, once
  // `expected` of them have come (a window manager may hold a press back
  // before it lets it through), and all that came with them. A press goes to
  // one client only: one that Qt's window got is one ours did not.
  QList<xcb_window_t> presses(int expected) {
    QList<xcb_window_t> out;
    const auto take = [&](xcb_generic_event_t* e) {
      if ((e->response_type & 0x7f) == XCB_BUTTON_PRESS)
        out.append(reinterpret_cast<xcb_button_press_event_t*>(e)->event);
      std::free(e);
    };
    (void)QTest::qWaitFor(
        [&] {
          while (xcb_generic_event_t* e = xcb_poll_for_event(c)) take(e);
          return out.size() >= expected;
        },
        kPatienceMs);
    reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c)) take(e);
    return out;
  }

  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_window_t root = 0;
};

class PressCounter : public QObject {
 public:
  int presses = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }
};

class NotchWindowScene : public ::testing::Test {
 protected:
  void SetUp() override {
    variant = qEnvironmentVariable("PEBRA_NOTCH_SCENE");
    if (variant.isEmpty()) GTEST_SKIP() << "runs on a private server started by NotchWindowOnX";
    client = std::make_unique<Client>();
    // Mapped once the window manager gets to it (a scene waits for what it
    // needs to see).
    desktop = client->makeWindow({0, 0, 1512, 982}, kDesktop & 0xFFFFFF, "_NET_WM_WINDOW_TYPE_DESKTOP");
  }
  static bool desktopAt(const QImage& shot, QPoint p) {
    return shot.rect().contains(p) && (shot.pixel(p) | 0xFF000000) == kDesktop;
  }
  static bool blackAt(const QImage& shot, QPoint p) {
    return shot.rect().contains(p) && (shot.pixel(p) | 0xFF000000) == 0xFF000000;
  }
  QString variant;
  std::unique_ptr<Client> client;
  xcb_window_t desktop = 0;
};

}  // namespace

TEST_F(NotchWindowScene, ShowsOnlyTheNotchAndLetsClicksThrough) {
  const auto screen = NotchScreen::withNotch();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->geometry, QRect(0, 0, 1512, 982));
  // The server's one RandR output gives the display id.
  EXPECT_TRUE(screen->displayID.has_value()) << screen->name.toStdString();
  EXPECT_FALSE(screen->builtIn);

  NotchWindow w(*screen);
  QQmlEngine engine;
  ASSERT_TRUE(w.load(engine, pebra::qmlFile("notch/surface", "NotchWindowContent"), {{"closedRect", w.closedNotchRect()}}));
  EXPECT_FALSE(w.translucent());  // no compositor here
  PressCounter presses;
  w.installEventFilter(&presses);
  w.show();
  const auto win = xcb_window_t(w.winId());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = client->screenshot();
        return client->rootGeometry(win) == QRect(0, 0, 1512, 520) &&
               client->boundingExtents(win) == QRect(666, 0, 180, 24) && blackAt(shot, {756, 12}) &&
               desktopAt(shot, {100, 300});
      },
      kPatienceMs))
      << "the notch window did not come up";

  EXPECT_EQ(w.geometry(), QRect(0, 0, 1512, 520));
  EXPECT_EQ(client->rootGeometry(win), QRect(0, 0, 1512, 520));
  EXPECT_EQ(client->boundingExtents(win), QRect(666, 0, 180, 24));

  const QList<xcb_atom_t> state = client->atoms(win, "_NET_WM_STATE");
  for (const char* s : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
    EXPECT_TRUE(state.contains(client->atom(s))) << s;
  // On every workspace (a window manager keeps the state's sticky flag to itself).
  if (variant == "bare") {
    EXPECT_TRUE(state.contains(client->atom("_NET_WM_STATE_STICKY")));
  }
  EXPECT_EQ(client->atoms(win, "_NET_WM_WINDOW_TYPE"), QList<xcb_atom_t>{client->atom("_NET_WM_WINDOW_TYPE_DOCK")});
  EXPECT_EQ(client->cardinal(win, "_NET_WM_DESKTOP"), 0xFFFFFFFFu);
  // Showing did not take the focus.
  EXPECT_NE(QGuiApplication::focusWindow(), &w);

  const QImage shot = client->screenshot();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(pebra::test::saveShot(shot, QStringLiteral("notch-window-%1.png").arg(variant)));
  auto px = [&](int x, int y) { return shot.pixel(x, y) | 0xFF000000; };
  const QRgb black = 0xFF000000;
  EXPECT_EQ(px(756, 12), black);
  EXPECT_EQ(px(666, 0), black);  // the top edge spans 666 … 845
  EXPECT_EQ(px(845, 0), black);
  EXPECT_EQ(px(665, 0), kDesktop);
  EXPECT_EQ(px(846, 0), kDesktop);
  EXPECT_EQ(px(676, 12), black);  // the body, 10 in from each side
  EXPECT_EQ(px(835, 12), black);
  EXPECT_EQ(px(675, 12), kDesktop);
  EXPECT_EQ(px(836, 12), kDesktop);
  // The rest of the 520-point band, and below it, is the desktop.
  int stray = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1512; ++x) {
      const bool inNotch = x >= 666 && x < 846 && y < 24;
      const QRgb p = px(x, y);
      if (inNotch ? (p != black && p != kDesktop) : p != kDesktop) ++stray;
    }
  EXPECT_EQ(stray, 0);

  // Click-through: a click in the band and one on the notch reach the desktop.
  client->click({100, 300});
  EXPECT_EQ(client->presses(1), QList<xcb_window_t>{desktop});
  client->click({756, 10});
  EXPECT_EQ(client->presses(1), QList<xcb_window_t>{desktop});
  EXPECT_EQ(presses.presses, 0);

  // Taking the pointer: only the drawn region does. The shape comes over
  // Qt's connection, the clicks over ours.
  w.setIgnoresMouseEvents(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return client->inputShape(win).contains(QPoint(756, 10)); }, kPatienceMs));
  EXPECT_FALSE(client->inputShape(win).contains(QPoint(100, 300)));
  client->click({756, 10});
  EXPECT_TRUE(QTest::qWaitFor([&] { return presses.presses == 1; }, kPatienceMs)) << presses.presses;
  EXPECT_TRUE(client->presses(0).isEmpty());
  client->click({100, 300});
  EXPECT_EQ(client->presses(1), QList<xcb_window_t>{desktop});
  EXPECT_EQ(presses.presses, 1);

  // The outline grows over content drawn before, outside the old shape: X
  // shows the window over the new part, and the window hands X what is
  // there, white on the left and at the bottom, black elsewhere.
  bool drawn = false;
  QObject::connect(&w, &QQuickWindow::frameSwapped, &w, [&] { drawn = true; });
  QQmlComponent patch(&engine);
  patch.setData("import QtQuick\nRectangle { color: \"white\" }", QUrl("qrc:/test/Patch.qml"));
  std::unique_ptr<QObject> left(patch.create()), bottom(patch.create());
  for (auto [o, r] : {std::pair{left.get(), QRectF(580, 60, 40, 40)}, std::pair{bottom.get(), QRectF(736, 100, 40, 15)}}) {
    auto* item = qobject_cast<QQuickItem*>(o);
    ASSERT_TRUE(item) << patch.errorString().toStdString();
    item->setParentItem(w.rootItem());
    item->setPosition(r.topLeft());
    item->setSize(r.size());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawn; }, kPatienceMs));  // drawn while outside the shape
  auto* shape = w.rootItem()->findChild<NotchShapeItem*>();
  ASSERT_TRUE(shape);
  shape->setOutlineRect(QRectF(-110, 0, 400, 120));  // 556 … 955, down to 120
  QImage grown;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        grown = client->screenshot();
        return client->boundingExtents(win) == QRect(556, 0, 400, 120) &&
               (grown.pixel(600, 80) | 0xFF000000) == 0xFFFFFFFF &&
               (grown.pixel(756, 108) | 0xFF000000) == 0xFFFFFFFF && blackAt(grown, {900, 60}) &&
               desktopAt(grown, {540, 100});
      },
      kPatienceMs))
      << "the grown part was not drawn";
  EXPECT_TRUE(pebra::test::saveShot(grown, QStringLiteral("notch-window-grown-%1.png").arg(variant)));
  left.reset();
  bottom.reset();
  shape->resetOutlineRect();
  ASSERT_TRUE(QTest::qWaitFor([&] { return client->boundingExtents(win) == QRect(666, 0, 180, 24); }, kPatienceMs));

  // Above normal windows: one mapped later under the notch stays below it.
  if (variant == "openbox") {
    client->makeWindow({600, 0, 300, 200}, 0xFFFFFF, "_NET_WM_WINDOW_TYPE_NORMAL");
    QImage after;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          after = client->screenshot();
          return (after.pixel(756, 100) | 0xFF000000) == 0xFFFFFFFF;
        },
        kPatienceMs))
        << "the normal window does not show";
    EXPECT_EQ(after.pixel(756, 12) | 0xFF000000, black);
  }
}

TEST_F(NotchWindowScene, TakesKeyboardFocusForATextFieldOnly) {
  const auto screen = NotchScreen::withNotch();
  ASSERT_TRUE(screen);
  NotchWindow w(*screen);
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(R"(
    import QtQuick
    import Pebra.Notch.Surface
    Item {
      property alias text: field.text
      property int taps: 0
      NotchShapeItem { x: 456; width: 600; height: 200; topRadius: 10; panelBottomRadius: 10; shapesWindow: true }
      MouseArea { x: 500; y: 40; width: 200; height: 100; onPressed: parent.taps++ }
      TextInput { id: field; x: 800; y: 40; width: 200; height: 100; color: "white" }
    })",
                    QUrl("qrc:/tests/FocusScene.qml"));
  auto* root = qobject_cast<QQuickItem*>(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString() << component.status();
  w.setRootItem(root);
  w.setIgnoresMouseEvents(false);
  w.show();
  const auto win = xcb_window_t(w.winId());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QRegion input = client->inputShape(win);
        return w.isExposed() && input.contains(QPoint(600, 90)) && input.contains(QPoint(900, 90));
      },
      kPatienceMs))
      << "the window does not take the pointer";
  EXPECT_NE(QGuiApplication::focusWindow(), &w);

  // A tap on a control acts but leaves the focus where it was.
  client->click({600, 90});
  EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("taps").toInt() == 1; }, kPatienceMs));
  EXPECT_FALSE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &w; }, 400)) << "the tap took the focus";

  // A click into the text field takes the keyboard.
  client->click({900, 90});
  EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &w; }, kPatienceMs));
  client->key(38);  // "a"
  EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("text").toString() == "a"; }, kPatienceMs))
      << root->property("text").toString().toStdString();
}

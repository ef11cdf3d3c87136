// The media views loaded from their QML, fed by the now-playing service over
// a fake adapter. Set PEBRA_SHOTS_DIR to keep screenshots of them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThreadPool>

#include "media/DiscView.h"
#include "media/NowPlayingManager.h"
#include "media/WaveformMotion.h"
#include "platform/DesktopApps.h"
#include "settings/AppSettings.h"
#include "support/FakeAdapterProcesses.h"
#include "support/FakeDesktopApps.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {
}  // namespace pebra

using namespace pebra;

namespace {

// Returns a gradient with a disc right of and above the centre, as PNG bytes. A new QImage has
// undefined pixels, so the gradient fills the whole rectangle. The off-centre disc makes a turned
// or mirrored cover easy to see in a screenshot.
QByteArray cover() {
  QImage img(120, 120, QImage::Format_ARGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 120, 120);
  g.setColorAt(0, QColor(250, 120, 60));
  g.setColorAt(1, QColor(120, 40, 200));
  p.fillRect(img.rect(), g);
  p.setBrush(QColor(255, 230, 120));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(80, 40), 18, 18);
  p.end();
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return out;
}

// Wraps a JSON payload in the adapter's data envelope, as one line with its newline.
QByteArray line(const QByteArray& payload) { return R"({"type":"data","payload":)" + payload + "}\n"; }

// Runs the media QML on a real NowPlayingManager whose process layer is faked. play() feeds an
// adapter line to the fake, the manager turns it into its info, and load() hands the manager to
// the scene as np. A test may call play() before or after load(): before, the scene starts with a
// track; after, it has to react to the change.
class MediaViews : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
  }

  void SetUp() override {
    // The fake is installed before the manager exists, so the adapter process the manager starts
    // is a fake one. Ownership moves to Processes, and the plain pointer is kept only to feed
    // lines and read the runs; it must not be used after TearDown().
    auto f = std::make_unique<test::FakeAdapterProcesses>();
    fake = f.get();
    platform::Processes::install(std::move(f));
    manager = std::make_unique<NowPlayingManager>(test::fixturePath("adapter/fake-adapter.sh"));
  }

  // Users go before what they use: the scene before the manager it is bound to, the manager before
  // the process layer. The scene needs its own reset because setParentItem() gives it a visual
  // parent, not an owner.
  void TearDown() override {
    created.reset();
    window.reset();
    manager.reset();
    platform::Processes::reset();
  }

  // Title, artist and the position, 74 of 200 s, are the same in each call, so only the state,
  // cover and source vary. Without artwork the field is left out altogether, not sent empty. The
  // closing brace is added last, behind the optional field.
  void play(bool playing, bool artwork = true, const QByteArray& source = "org.example.Player") {
    QByteArray p = R"({"title":"Midnight Drive","artist":"The Night Owls","duration":200,"elapsedTime":74,)"
                   R"("bundleIdentifier":")" + source + R"(","playing":)" + (playing ? "true" : "false");
    if (artwork) p += R"(,"artworkData":")" + cover().toBase64() + "\"";
    fake->latest()->feed(line(p + "}"));
  }

  // Loads a QML body (imports added) in a window of the given size.
  QQuickItem* load(const QByteArray& body, QSize size) {
    // The old scene goes before its window is replaced. Item pointers from an earlier load() are
    // invalid from here on.
    created.reset();
    window = std::make_unique<QQuickWindow>();
    window->resize(size);
    window->setColor(QColor(40, 44, 52));
    component = std::make_unique<QQmlComponent>(&engine);
    // Five import lines stand before the body, so line numbers in QML errors are 5 higher than in
    // the body. The URL is the base for relative paths and the name shown in those errors.
    component->setData("import QtQuick\nimport Pebra.Core\nimport Pebra.Media\nimport Pebra.Notch.Blocks\nimport Pebra.Settings\n" + body,
                       QUrl("file:///harness/Harness.qml"));
    EXPECT_TRUE(component->isReady()) << component->errorString().toStdString();
    // Passed as an initial property, np is set before the bindings first run; set afterwards,
    // np.info would first be read from an undefined value.
    QObject* o = component->createWithInitialProperties({{"np", QVariant::fromValue<QObject*>(manager.get())}});
    EXPECT_NE(o, nullptr) << component->errorString().toStdString();
    // Owned at once, so the object is freed even if it is no item and null is returned.
    created.reset(o);
    auto* item = qobject_cast<QQuickItem*>(o);
    if (!item) return nullptr;
    item->setParentItem(window->contentItem());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::kPatienceMs));
    return item;
  }

  // Once the background work (cover colours) has come in and nothing moves.
  void shoot(const QString& name) {
    // The order matters: a cover colour that came in after the stillness check would start an
    // animation, and the shot would catch it halfway.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(test::kPatienceMs));
    EXPECT_TRUE(test::waitUntilStill(window->contentItem()))
        << test::movingUnder(window->contentItem()).join(", ").toStdString();
    EXPECT_TRUE(test::saveShot(window->grabWindow(), name + ".png"));
  }

  // Every object under item with a "running" property (timers, animations,
  // waveform motion, record spin) whose value is true.
  static QStringList running(QQuickItem* root) {
    // Looks for the property by name, so a new animated type is covered without being listed here.
    // Removing duplicates means the result tells which classes run, not how many objects.
    QStringList out;
    for (const QObject* o : test::objectsUnder(root)) {
      const QVariant r = o->property("running");
      if (r.isValid() && r.toBool()) out << QString::fromLatin1(o->metaObject()->className());
    }
    out.removeDuplicates();
    return out;
  }

  test::FakeAdapterProcesses* fake = nullptr;
  std::unique_ptr<NowPlayingManager> manager;
  // Members are destroyed in reverse order, so the engine outlives the component, which TearDown()
  // leaves alone.
  QQmlEngine engine;
  std::unique_ptr<QQmlComponent> component;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QObject> created;
};

// The item with an object name anywhere under root, through child items
// (made by repeaters and loaders) too.
QQuickItem* named(QQuickItem* root, const QString& name) {
  // Used as a stack, the list gives a depth-first search that begins with the last child. If a
  // name occurs twice, the later item can therefore be the one returned. The root itself is tested
  // too.
  QList<QQuickItem*> stack{root};
  while (!stack.isEmpty()) {
    QQuickItem* i = stack.takeLast();
    if (i->objectName() == name) return i;
    stack << i->childItems();
  }
  return nullptr;
}

// All objects of a type anywhere under an item (through child items too).
template <class T>
QList<T*> allOf(QQuickItem* root) {
  // Combines two trees: childItems() leads through the visual one, and at each item findChildren()
  // adds direct QObject children, which need not be items. Invisible objects are found as well.
  QList<T*> out;
  QList<QQuickItem*> stack{root};
  while (!stack.isEmpty()) {
    QQuickItem* i = stack.takeLast();
    QList<T*> found = i->findChildren<T*>(Qt::FindDirectChildrenOnly);
    if (auto* t = qobject_cast<T*>(i)) found << t;
    // An item can be both a QObject child and a visual child, so it may turn up twice.
    for (T* t : found)
      if (!out.contains(t)) out << t;
    stack << i->childItems();
  }
  return out;
}

// The view is given no width: 280 has to come from the two wings and the notch, 50 + 180 + 50. The
// properties waveStyle and wave on the root are there to be changed from C++ while the scene is
// live.
const QByteArray kActivity = R"(
Rectangle {
    property var np
    property string waveStyle: "bars"
    property bool wave: true
    width: 300; height: 32; color: "black"
    LiveActivityView {
        objectName: "activity"
        x: 10
        notchHeight: 32
        info: np.info
        waveColor: "#34C759"
        style: parent.waveStyle
        showWaveform: parent.wave
        notchWidth: 180
        sideWidth: 50
        gap: 8
    }
})";

}  // namespace

TEST_F(MediaViews, ClosedNotchActivityGeometry) {
  play(true);
  QQuickItem* root = load(kActivity, {300, 32});
  ASSERT_TRUE(root);
  auto* activity = root->findChild<QQuickItem*>("activity");
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity->width(), 280);
  auto* art = activity->findChild<QQuickItem*>("activityArtwork");
  auto* wave = activity->findChild<QQuickItem*>("activityWaveform");
  ASSERT_TRUE(art && wave);
  // A 32-point notch: 20 × 20 cover hugging the notch 8 points from it, a
  // 20 × 12 waveform 8 points right of it.
  EXPECT_EQ(art->size(), QSizeF(20, 20));
  // The cover ends 8 before the notch at 50, so it starts at 22; (32 - 20) / 2 centres it at y 6.
  EXPECT_EQ(art->mapToItem(activity, QPointF(0, 0)), QPointF(50 - 8 - 20, 6));
  EXPECT_EQ(wave->size(), QSizeF(20, 12));
  // Wing, notch and gap put the waveform at x 238.
  EXPECT_EQ(wave->mapToItem(activity, QPointF(0, 0)).x(), 50 + 180 + 8);
  const auto motions = allOf<WaveformMotion>(activity);
  ASSERT_EQ(motions.size(), 1);
  EXPECT_EQ(motions[0]->count(), 5);
  EXPECT_TRUE(motions[0]->running());
  shoot("activity-bars");

  root->setProperty("waveStyle", "equalizer");
  shoot("activity-equalizer");

  // Without the waveform the right wing is empty but keeps its width.
  root->setProperty("wave", false);
  EXPECT_EQ(activity->width(), 280);
  // The waveform has to leave the item tree; one that was only hidden would still be found here.
  EXPECT_TRUE(allOf<WaveformMotion>(activity).isEmpty());
  shoot("activity-no-waveform");

  // No artwork: the placeholder note.
  root->setProperty("wave", true);
  play(true, false, "org.example.Other");
  shoot("activity-no-artwork");
}

TEST_F(MediaViews, NothingRunsWhileNothingPlays) {
  // The setting is shared by the whole process, so the test sets the value it needs instead of
  // relying on what an earlier test left.
  AppSettings::shared().setShowWaveform(true);
  QQuickItem* root = load(R"(
Item {
    property var np
    property string style: "vinyl"
    width: 560; height: 220
    MediaView { objectName: "page"; x: 20; y: 8; width: 520; nowPlaying: np; style: parent.style }
    MediaFace { x: 20; y: 230; width: 182; height: 72; info: np.info; style: "wave" }
})",
                          {560, 320});
  ASSERT_TRUE(root);
  // Gives timers and animations time to start; checked at once, the list could be empty too early.
  QTest::qWait(50);
  EXPECT_EQ(running(root), QStringList()) << running(root).join(", ").toStdString();
  // Without these two checks the empty list above, and allRun below, would also pass on a scene
  // with no waveform or record in it.
  ASSERT_FALSE(allOf<WaveformMotion>(root).isEmpty());
  ASSERT_FALSE(allOf<DiscSpin>(root).isEmpty());

  play(true);
  // Looks the objects up again at each poll, so no pointer is kept to something the update may
  // have rebuilt.
  const auto allRun = [&] {
    for (auto* m : allOf<WaveformMotion>(root))
      if (!m->running()) return false;
    for (auto* d : allOf<DiscSpin>(root))
      if (!d->running()) return false;
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(allRun, test::kPatienceMs)) << running(root).join(", ").toStdString();
  auto* timer = root->findChild<QObject*>("progressTimer");
  ASSERT_TRUE(timer);
  EXPECT_TRUE(timer->property("running").toBool());

  // Paused: everything stops (the colour easing too, once it ends); the
  // record keeps its angle.
  EXPECT_TRUE(QTest::qWaitFor([&] { return allOf<DiscSpin>(root).first()->angle() > 0; }, test::kPatienceMs));
  const double angle = allOf<DiscSpin>(root).first()->angle();
  play(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return running(root).isEmpty(); }, test::kPatienceMs))
      << running(root).join(", ").toStdString();
  // A turn in nine seconds is 40° per second, so 2.5° leaves about 62 ms between reading the angle
  // and the pause taking effect.
  EXPECT_NEAR(allOf<DiscSpin>(root).first()->angle(), angle, 2.5);
}

TEST_F(MediaViews, PageControlsReachTheService) {
  play(true);
  QQuickItem* root = load(R"(
Item {
    property var np
    width: 560; height: 220
    MediaView { objectName: "page"; x: 20; y: 8; width: 520; nowPlaying: np; style: "classic" }
})",
                          {560, 220});
  ASSERT_TRUE(root);
  auto* bar = named(root, "progressBar");
  ASSERT_TRUE(bar);
  // A click at three quarters of the bar of a 200-second track seeks to 150 s.
  const QPoint at = bar->mapToScene(QPointF(bar->width() * 0.75, 2)).toPoint();
  // mouseClick() wants window coordinates, which are the scene coordinates that mapToScene()
  // gives.
  QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
  auto* playPause = named(root, "transport.playPause");
  ASSERT_TRUE(playPause);
  QTest::mouseClick(window.get(), Qt::LeftButton, {},
                    playPause->mapToScene(QPointF(playPause->width() / 2, playPause->height() / 2)).toPoint());
  const auto runs = fake->runArgs();
  // An ASSERT, because the next lines index both entries.
  ASSERT_EQ(runs.size(), 2u);
  // The adapter gets microseconds: 0.75 × 200 s = 150 s = 150000000.
  EXPECT_EQ(runs[0], QStringList({"seek", "150000000"}));
  EXPECT_EQ(runs[1], QStringList({"send", "2"}));

  // A browser's bar does not seek.
  play(true, true, "firefox");
  QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
  // Still two runs: canSeek() is false for this source, so the click sends nothing.
  EXPECT_EQ(fake->runArgs().size(), 2u);
}

// The page hands its columns to PanelColumns as it is made: each part is
// built once, and a style change rebuilds the layout without leftovers.
TEST_F(MediaViews, PageBuildsEachColumnOnce) {
  play(true);
  QQuickItem* root = load(R"(
Item {
    property var np
    property string style: "classic"
    width: 560; height: 220
    MediaView { objectName: "page"; x: 20; y: 8; width: 520; nowPlaying: np; style: parent.style }
})",
                          {560, 220});
  ASSERT_TRUE(root);
  const auto columns = [&] {
    QStringList ids;
    // Items without a visual parent are not part of the layout and are skipped. Duplicates stay in
    // the list, so a part built twice shows as a repeated id; sorting makes the result independent
    // of the order of creation.
    for (auto* item : root->findChildren<QQuickItem*>())
      if (item->parentItem() && item->property("partId").isValid()) ids << item->property("partId").toString();
    ids.sort();
    return ids;
  };
  EXPECT_EQ(columns(), QStringList({"cover", "player"}));
  root->setProperty("style", "vinyl");
  // Both styles show a cover, so the same two ids are expected, and a leftover from the first
  // layout would make the list longer.
  EXPECT_EQ(columns(), QStringList({"cover", "player"}));
}

TEST_F(MediaViews, Screenshots) {
  QQuickItem* root = load(R"(
Rectangle {
    property var np
    property string style: "classic"
    width: 560; height: 230; color: "black"
    MediaView { x: 20; y: 13; width: 520; nowPlaying: np; style: parent.style }
})",
                          {560, 230});
  ASSERT_TRUE(root);
  // Taken before the first play(), while the manager has no track.
  shoot("page-nothing-playing");
  play(true);
  // The styles change on one live page, so each shot after the first also shows the result of a
  // switch.
  for (const char* s : {"classic", "vinyl", "backdrop", "wave"}) {
    root->setProperty("style", s);
    shoot(QStringLiteral("page-") + s);
  }

  // This destroys the first scene, but the manager keeps its track, so the new views show it
  // without another play(). The second picker gets null instead of a service and has to load all
  // the same.
  root = load(R"(
Rectangle {
    property var np
    width: 820; height: 330; color: "#1c1c1e"
    Column {
        x: 12; y: 12; spacing: 12
        Row {
            spacing: 12
            Repeater {
                model: ["classic", "vinyl", "backdrop", "wave"]
                Rectangle {
                    required property string modelData
                    width: 190; height: 80; radius: 14; color: "#101010"
                    MediaFace { x: 4; y: 4; width: 182; height: 72; info: np.info; style: modelData }
                }
            }
        }
        MediaStylePicker { nowPlaying: np; selection: "vinyl" }
        MediaStylePicker { nowPlaying: null; selection: "classic" }
    }
})",
              {820, 330});
  ASSERT_TRUE(root);
  shoot("faces-and-pickers");
}
TEST_F(MediaViews, SourceAppIconsLoadThroughTheEngine) {
  auto apps = std::make_unique<test::FakeDesktopApps>();
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(QColor(255, 140, 40));
  const QString iconPath = test::tempRoot() + "/player-icon.png";
  ASSERT_TRUE(icon.save(iconPath));
  // Filled before install(), since the move leaves this pointer null.
  apps->apps.insert("org.example.Player", {"Player", iconPath});
  // Installed before load(), because the scene asks SourceApp for its entries while it is being
  // created.
  platform::Apps::install(std::move(apps));

  QQuickItem* root = load(R"(
Item {
    property var np
    readonly property var app: SourceApp.info("org.example.Player")
    readonly property var none: SourceApp.info("system")
    width: 40; height: 40
    Image { objectName: "icon"; width: 16; height: 16; source: parent.app.icon }
})",
                          {40, 40});
  ASSERT_TRUE(root);
  EXPECT_EQ(root->property("app").toMap().value("name").toString(), "Player");
  // The fake has no entry for "system", so there is no icon to name.
  EXPECT_EQ(root->property("none").toMap().value("icon").toString(), "");
  auto* image = named(root, "icon");
  ASSERT_TRUE(image);
  // Polled, as the image may still be loading when load() returns.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return image->property("status").toInt() == 1; }, test::kPatienceMs));  // Image.Ready
  EXPECT_GT(image->property("sourceSize").toSize().width(), 0);
  // TearDown() resets only the process layer, so the fake apps are removed here to keep them out
  // of later tests.
  platform::Apps::reset();
}

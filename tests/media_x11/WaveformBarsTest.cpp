// The painted waveform row in a real window: bars where the geometry puts
// them (also when the row overflows the view), and no repaint for a step of
// the motion that moves no bar by a pixel.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <atomic>
#include <memory>

#include "media/WaveformBars.h"
#include "media/WaveformMotion.h"
#include "support/TestEnv.h"

namespace pebra {
}  // namespace pebra

using namespace pebra;

namespace {

// The painted row, counting its paints (they run on the render thread).
class CountedBars : public WaveformBars {
  Q_OBJECT

 public:
  using WaveformBars::WaveformBars;
  void paint(QPainter* painter) override {
    ++paints;
    WaveformBars::paint(painter);
  }
  static inline std::atomic<int> paints = 0;
};

class WaveformBarsView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qmlRegisterType<CountedBars>("PebraTest", 1, 0, "CountedBars");
  }

  void TearDown() override {
    created.reset();
    window.reset();
  }

  // A red row of bars over black: a WaveformMotion and its painted bars at
  // (40, 10) in a 200 × 40 window.
  WaveformMotion* load(double width, int bars, bool playing) {
    window = std::make_unique<QQuickWindow>();
    window->resize(200, 40);
    window->setColor(Qt::black);
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [this] { ++swaps; },
                     Qt::DirectConnection);
    CountedBars::paints = 0;
    QQmlComponent component(&engine);
    component.setData(QByteArray(R"(
import QtQuick
import Pebra.Media
import PebraTest 1.0
Item {
    id: view
    x: 40; y: 10; width: )") + QByteArray::number(width) +
                          "; height: 20\n"
                          "    WaveformMotion { id: m; objectName: \"motion\"; width: view.width; height: 20;"
                          " color: \"red\"; active: false; barCount: " +
                          QByteArray::number(bars) + "; playing: " + (playing ? "true" : "false") +
                          " }\n"
                          "    CountedBars { motion: m; x: -overhang; width: view.width + 2 * overhang;"
                          " height: view.height }\n"
                          "}\n",
                      QUrl("file:///harness/Bars.qml"));
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    created.reset(component.create());
    auto* item = qobject_cast<QQuickItem*>(created.get());
    if (!item) return nullptr;
    item->setParentItem(window->contentItem());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::kPatienceMs));
    return item->findChild<WaveformMotion*>("motion");
  }

  // Renders one more frame with nothing changed but the window's colour:
  // every repaint asked for before it is done once it is on screen.
  bool renderOnce() {
    const int before = swaps;
    window->setColor(window->color() == QColor(Qt::black) ? QColor(0, 0, 1) : QColor(Qt::black));
    return QTest::qWaitFor([&] { return swaps > before; }, test::kPatienceMs);
  }

  bool red(const QImage& img, double x, double y) {
    const QColor c = img.pixelColor(int(x), int(y));
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  }

  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QObject> created;
  std::atomic<int> swaps = 0;
};

}  // namespace

TEST_F(WaveformBarsView, BarsSitWhereTheRowPutsThem) {
  // 60 wide with 12 bars: 2.25-point bars 3 apart, at rest 3 high about the
  // middle (y 8.5 ... 11.5 of the view).
  WaveformMotion* m = load(60, 12, false);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->count(), 12);
  QImage shot = window->grabWindow();
  for (int i = 0; i < 12; ++i) {
    const double left = 40 + m->barLeft(i);
    EXPECT_TRUE(red(shot, left + m->barWidth() / 2, 10 + 10)) << "bar " << i;
    EXPECT_FALSE(red(shot, left + m->barWidth() / 2, 10 + 4)) << "bar " << i << " is taller than at rest";
    if (i < 11) {
      EXPECT_FALSE(red(shot, left + m->barWidth() + 1.5, 10 + 10)) << "no gap after bar " << i;
    }
  }

  // 10 wide with 12 bars: 2-point bars whose row reaches past both sides.
  m = load(10, 12, true);
  ASSERT_TRUE(m);
  ASSERT_LT(m->barLeft(0), -15);
  shot = window->grabWindow();
  EXPECT_TRUE(red(shot, 40 + m->barLeft(0) + 1, 20)) << "the first bar is cut off";
  EXPECT_TRUE(red(shot, 40 + m->barLeft(11) + 1, 20)) << "the last bar is cut off";
}

TEST_F(WaveformBarsView, OnlyStepsThatMoveAPixelAreDrawn) {
  WaveformMotion* m = load(60, 12, true);
  ASSERT_TRUE(m);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CountedBars::paints > 0; }, test::kPatienceMs)) << "the row was never painted";
  ASSERT_TRUE(renderOnce());  // the window has settled
  const int painted = CountedBars::paints;
  for (int k = 0; k < 5; ++k) m->advance(1e-6);
  ASSERT_TRUE(renderOnce());
  EXPECT_EQ(CountedBars::paints, painted) << "steps that move nothing were drawn";
  m->advance(0.15);
  EXPECT_TRUE(QTest::qWaitFor([&] { return CountedBars::paints > painted; }, test::kPatienceMs))
      << "a step that moves the bars was not drawn";
}

#include "WaveformBarsTest.moc"

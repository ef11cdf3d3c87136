// The painted waveform row in a real window: bars where the geometry puts
// them (also when the row overflows the view), and no frame drawn for a step
// of the motion that moves no bar by a pixel.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "app/QmlTypes.h"
#include "media/WaveformMotion.h"

namespace pebra {
void registerRootViewQmlTypes();
void registerMediaViewsQmlTypes();
}  // namespace pebra

using namespace pebra;

namespace {

class WaveformBarsView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerQmlTypes();
    registerRootViewQmlTypes();
    registerMediaViewsQmlTypes();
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
    QQmlComponent component(&engine);
    component.setData(QByteArray(R"(
import QtQuick
import Pebra 1.0
Item {
    id: view
    x: 40; y: 10; width: )") + QByteArray::number(width) +
                          "; height: 20\n"
                          "    WaveformMotion { id: m; objectName: \"motion\"; width: view.width; height: 20;"
                          " color: \"red\"; active: false; barCount: " +
                          QByteArray::number(bars) + "; playing: " + (playing ? "true" : "false") +
                          " }\n"
                          "    WaveformBars { motion: m; x: -overhang; width: view.width + 2 * overhang;"
                          " height: view.height }\n"
                          "}\n",
                      QUrl("file:///harness/Bars.qml"));
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    created.reset(component.create());
    auto* item = qobject_cast<QQuickItem*>(created.get());
    if (!item) return nullptr;
    item->setParentItem(window->contentItem());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return item->findChild<WaveformMotion*>("motion");
  }

  bool red(const QImage& img, double x, double y) {
    const QColor c = img.pixelColor(int(x), int(y));
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  }

  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QObject> created;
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
  int frames = 0;
  QObject::connect(window.get(), &QQuickWindow::afterRendering, window.get(), [&] { ++frames; },
                   Qt::DirectConnection);
  QTest::qWait(100);
  frames = 0;
  for (int k = 0; k < 5; ++k) {
    m->advance(1e-6);
    QTest::qWait(20);
  }
  EXPECT_EQ(frames, 0) << "steps that move nothing were drawn";
  m->advance(0.15);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 2000)) << "a step that moves the bars was not drawn";
}

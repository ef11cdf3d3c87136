// The history chart's geometry, the ring's arc and the program icons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "monitor/AppIcons.h"
#include "monitor/MonitorItems.h"
#include "monitor/MonitorKit.h"
#include "notch/blocks/PanelBlocks.h"

using namespace pebra;

namespace {

SystemPoint at(double date) {
  SystemPoint p;
  p.date = date;
  return p;
}

constexpr double kEnd = 700000000;

}  // namespace

TEST(HistoryBars, CountBucketAndBarWidthFollowTheChartsWidth) {
  struct Case {
    double width;
    int count;
    double span;
    double bucket;
    double barWidth;
  } const cases[] = {
      {20, 10, 180, 18, 1.5},         // 2 pt a bar: never fewer than 10, each 1.5 wide
      {34, 10, 180, 18, 2.4},         // 10 bars by the pitch too
      {37.4, 11, 180, 180.0 / 11, 37.4 / 11 - 1},
      {340, 100, 180, 1.8, 2.4},
      {340, 100, 86400, 864, 2.4},    // a day of minutes
      {0, 10, 180, 18, 1.5},
  };
  for (const Case& c : cases) {
    const int n = historyBars::count(c.width);
    EXPECT_EQ(n, c.count) << c.width;
    EXPECT_DOUBLE_EQ(historyBars::bucketWidth(c.span, n), c.bucket) << c.width;
    if (c.width > 0) {
      EXPECT_NEAR(historyBars::barWidth(c.width / n), c.barWidth, 1e-9) << c.width;
    }
  }
  // Bars start one step apart across the whole width.
  const auto bars = historyBars::layout({}, Reading::cpu, 180, kEnd, 340, 78);
  ASSERT_EQ(bars.size(), 100);
  EXPECT_DOUBLE_EQ(bars[99].rect.x(), 99 * 3.4);
}

TEST(HistoryBars, EmptyChartsDrawFaintTicks) {
  const auto cpu = historyBars::layout({}, Reading::cpu, 180, kEnd, 340, 78);
  ASSERT_EQ(cpu.size(), 100);
  for (const auto& b : cpu) {
    EXPECT_EQ(b.rect.y(), 77);
    EXPECT_EQ(b.rect.height(), 1);
    EXPECT_EQ(b.color.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(b.color.alphaF(), 0.15, 0.01);
  }
  // Two ways: a faint 1-pt tick just above and just below the middle.
  const auto net = historyBars::layout({}, Reading::network, 180, kEnd, 340, 78);
  ASSERT_EQ(net.size(), 200);
  for (int i = 0; i < net.size(); ++i) {
    EXPECT_EQ(net[i].rect.height(), 1);
    EXPECT_EQ(net[i].rect.y(), i % 2 == 0 ? 39 - 0.5 - 1 : 39 + 0.5);
    EXPECT_NEAR(net[i].color.alphaF(), 0.25, 0.01);
  }
}

TEST(HistoryBars, OneWayLayersStackFromTheBottom) {
  // One full bucket at the right edge (a 10-bar chart of 100 s: 10 s buckets).
  SystemPoint p = at(kEnd);
  struct Case {
    double user, system;
    double userHeight, systemHeight;
  } const cases[] = {
      {0.25, 0.5, 20, 40},
      {1.4, 0.1, 80, 8},   // over 1 fills the height; the stack runs off the top
      {-0.3, 0.2, 1, 16},  // a negative first layer still shows 1 pt
      {0, 0, 1, 0},        // later layers have no minimum
      {std::nan(""), 0.1, 1, 8},
  };
  for (const Case& c : cases) {
    p.user = c.user;
    p.system = c.system;
    const auto bars = historyBars::layout({p}, Reading::cpu, 100, kEnd, 20, 80);
    ASSERT_EQ(bars.size(), 9 + 2);
    const auto& user = bars[9];
    const auto& system = bars[10];
    EXPECT_DOUBLE_EQ(user.rect.height(), c.userHeight) << c.user;
    EXPECT_DOUBLE_EQ(user.rect.bottom(), 80) << c.user;
    EXPECT_EQ(user.color, Meter::cpu());
    EXPECT_DOUBLE_EQ(system.rect.height(), c.systemHeight) << c.user;
    EXPECT_DOUBLE_EQ(system.rect.bottom(), user.rect.top()) << c.user;
    EXPECT_EQ(system.color, Meter::pink());
  }
}

TEST(HistoryBars, TwoWayChartsShareOneScaleOfAtLeastFiftyThousand) {
  const double H = 78, reach = 38;
  struct Case {
    double down, up;
    double downReach, upReach;  // fractions of the reach
  } const cases[] = {
      {20000, 0, 0.4, 1 / reach},            // against 50,000: 40 %
      {2000000, 100000, 1, 0.05},            // one scale for both directions
      {0, 0, 1 / reach, 1 / reach},          // zero still ticks, at full opacity
  };
  for (const Case& c : cases) {
    SystemPoint p = at(kEnd);
    p.down = c.down;
    p.up = c.up;
    const auto bars = historyBars::layout({p}, Reading::network, 100, kEnd, 20, H);
    const auto& down = bars[18];
    const auto& up = bars[19];
    EXPECT_NEAR(down.rect.height(), c.downReach * reach, 1e-9) << c.down;
    EXPECT_NEAR(up.rect.height(), c.upReach * reach, 1e-9) << c.down;
    EXPECT_DOUBLE_EQ(down.rect.bottom(), H / 2 - 0.5);
    EXPECT_DOUBLE_EQ(up.rect.top(), H / 2 + 0.5);
    EXPECT_EQ(down.color.alphaF(), 1);
  }
}

TEST(HistoryBars, ChartPaintsTheServiceHistoryOfItsSpan) {
  QImage image(340, 78, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  SystemPoint p = at(kEnd);
  p.app = 0.5;
  historyBars::paint(painter, historyBars::layout({p}, Reading::memory, 180, kEnd, 340, 78));
  painter.end();
  // The newest bar is memory-coloured halfway up; the oldest only ticks.
  const QColor newest = image.pixelColor(338, 60);
  EXPECT_NEAR(newest.redF(), Meter::memory().redF(), 0.02);
  EXPECT_EQ(image.pixelColor(1, 60), QColor(Qt::black));
}

TEST(Ring, ArcIsClampedAndStartsAtTwelve) {
  EXPECT_EQ(ringDegrees(-0.2), 0);
  EXPECT_EQ(ringDegrees(1.3), 360);
  EXPECT_EQ(ringDegrees(std::nan("")), 0);
  EXPECT_EQ(ringDegrees(0.25), 90);

  const auto paintRing = [](double fraction) {
    RingArc ring;
    ring.setSize({40, 40});
    ring.setLine(6);
    ring.setColor(QColor(255, 0, 0));
    ring.setFraction(fraction);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    ring.paint(&painter);
    return image;
  };
  const auto red = [](const QImage& i, int x, int y) { return i.pixelColor(x, y).red() > 200; };
  const QImage none = paintRing(-0.2);
  const QImage quarter = paintRing(0.25);
  const QImage full = paintRing(1.3);
  // Top (12 o'clock), right (3), bottom (6), left (9) on the ring's line.
  const QPoint top(20, 3), right(37, 20), bottom(20, 37), left(3, 20);
  for (QPoint p : {top, right, bottom, left}) {
    EXPECT_FALSE(red(none, p.x(), p.y()));
    EXPECT_GT(none.pixelColor(p).red(), 20);  // the track shows
    EXPECT_TRUE(red(full, p.x(), p.y()));
  }
  EXPECT_TRUE(red(quarter, 24, 3));   // just clockwise of 12
  EXPECT_FALSE(red(quarter, 16, 3));  // just anticlockwise of 12
  EXPECT_FALSE(red(quarter, bottom.x(), bottom.y()));
}

TEST(AppIcons, OneLookupPerPathFromTheProgramsDesktopEntry) {
  const QString data = qEnvironmentVariable("XDG_DATA_HOME");
  ASSERT_FALSE(data.isEmpty());
  ASSERT_TRUE(QDir().mkpath(data + "/applications"));
  const QString iconFile = data + "/tool-icon.png";
  QImage green(32, 32, QImage::Format_ARGB32);
  green.fill(QColor(0, 200, 0));
  ASSERT_TRUE(green.save(iconFile));
  QFile entry(data + "/applications/org.example.Tool.desktop");
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.write("[Desktop Entry]\nType=Application\nName=Tool\nExec=\"/opt/example tool/bin/tool\" %U\nIcon=" +
              iconFile.toUtf8() + "\n");
  entry.close();

  const int before = AppIcons::lookups();
  const QIcon first = AppIcons::icon("/opt/example tool/bin/tool");
  const QIcon again = AppIcons::icon("/opt/example tool/bin/tool");
  EXPECT_EQ(AppIcons::lookups(), before + 1);
  EXPECT_EQ(first.cacheKey(), again.cacheKey());
  EXPECT_EQ(first.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(0, 200, 0));
  // A program named only by its base name in another folder finds the entry too.
  EXPECT_EQ(AppIcons::icon("/usr/local/bin/tool").pixmap(32, 32).toImage().pixelColor(16, 16), QColor(0, 200, 0));

  // A path that does not exist still gets an icon, cached like any other.
  const QIcon missing = AppIcons::icon("/no/such/program");
  EXPECT_FALSE(missing.pixmap(34, 34).isNull());
  EXPECT_EQ(AppIcons::icon("/no/such/program").cacheKey(), missing.cacheKey());
  EXPECT_EQ(AppIcons::lookups(), before + 3);

  // The provider's URL carries the path percent-encoded and decodes back.
  const QUrl url = AppIcons::url("/opt/example tool/bin/tool");
  EXPECT_EQ(url.scheme(), "image");
  EXPECT_FALSE(url.toEncoded().contains(' '));
  const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
  EXPECT_EQ(AppIcons::image(id, {34, 34}).pixelColor(17, 17), QColor(0, 200, 0));
  EXPECT_EQ(AppIcons::lookups(), before + 3);
}

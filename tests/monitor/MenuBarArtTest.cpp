/*
 * Builds MenuBarArt descriptions from made-up snapshots, history points and settings, then checks
 * both the description (bars, text, speeds) and the pictures that image() draws from it at 1x and
 * 2x. Pixels are probed at computed places, so the tests pin the column geometry as well as the
 * numbers. The settings are read when a MenuBarArt is built, so a test changes them first and
 * constructs afterwards.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QColor>
#include <QFontMetricsF>
#include <cmath>
#include <limits>

#include "core/UserDefaults.h"
#include "monitor/MenuBarArt.h"
#include "notch/blocks/PanelBlocks.h"
#include "settings/AppSettings.h"
#include "support/TestEnv.h"

using namespace pebra;

namespace {

class MenuBarArtTest : public ::testing::Test {
 protected:
  // The order of these three matters: defaults takes its path from dir, and settings is built on
  // defaults. They are destroyed the other way round, so the directory goes last.
  QTemporaryDir dir{test::tempRoot() + "/menubar-art-XXXXXX"};
  UserDefaults defaults{dir.path() + "/defaults.json"};
  AppSettings settings{defaults};

  static SystemSnapshot cores(int n, int efficiency) {
    // The load of 0.5 makes columns of half height, which leaves the tests free to vary the number
    // and kind of cores.
    SystemSnapshot s;
    for (int i = 0; i < n; ++i) s.cores.append(0.5);
    s.efficiencyCores = efficiency;
    return s;
  }
  static QList<SystemPoint> points(QList<double> cpu) {
    QList<SystemPoint> list;
    for (double v : cpu) {
      SystemPoint p;
      p.cpu = v;
      list.append(p);
    }
    return list;
  }
  // QColor's constructor from a QRgb ignores the alpha, so the result is opaque and compares
  // directly with the rgb() of a Meter colour.
  static QRgb at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).rgb(); }
};

TEST_F(MenuBarArtTest, PerCoreColumnsLeadWithTheEfficiencyCoresInPink) {
  const MenuBarArt art(Reading::cpu, cores(10, 4), {}, settings, true);
  ASSERT_EQ(art.bars.size(), 10);
  EXPECT_TRUE(art.text.isEmpty());  // numbers off
  const MenuBarPicture picture = art.image();
  // Ten columns at 4 pt each plus 12 pt for the frame: 4 * 10 + 12 = 52.
  EXPECT_EQ(picture.size, QSizeF(52, 18));
  // A template picture is recoloured by its host, which would lose the pink.
  EXPECT_FALSE(picture.isTemplate);
  ASSERT_EQ(picture.at1.size(), QSize(52, 18));
  ASSERT_EQ(picture.at2.size(), QSize(104, 36));
  // Column i spans x 10 + 4i ... + 3 from 3 pt above the bottom; at 2x its
  // middle is at 23 + 8i, and its lowest row at y 29.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(at(picture.at2, 23 + 8 * i, 29), (i < 4 ? Meter::pink() : Meter::cpu()).rgb()) << "column " << i;
  // Between two columns lies the frame's faint fill, not a column.
  EXPECT_NE(at(picture.at2, 27, 29), Meter::cpu().rgb());
}

TEST_F(MenuBarArtTest, HistoryColumnsFillTwelveWithFlatOnesOnTheLeft) {
  settings.setMenuBarCores(false);
  const MenuBarArt art(Reading::cpu, cores(8, 0), points({0.5, 0.5, 0.5, 0.5, 1.0}), settings, false);
  ASSERT_EQ(art.bars.size(), 12);
  // Five points leave 12 - 5 = 7 places, filled from the left so that the newest point stays at
  // the right edge. Heights are in pixels of the 2x picture: 24 is the full column, 2 the flat
  // one.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(art.bars[i].height, 2) << i;
  EXPECT_EQ(art.bars[7].height, 12);
  EXPECT_EQ(art.bars[11].height, 24);
  const MenuBarPicture picture = art.image();
  EXPECT_EQ(picture.size, QSizeF(60, 18));
  EXPECT_EQ(picture.at2.size(), QSize(120, 36));
  // The last column reaches 12 pt up: rows 6...29 at 2x, nothing above.
  const int x = (10 + 4 * 11) * 2 + 3;
  EXPECT_EQ(at(picture.at2, x, 6), Meter::cpu().rgb());
  EXPECT_NE(at(picture.at2, x, 5), Meter::cpu().rgb());
  // A flat column is 1 pt: rows 28 and 29.
  EXPECT_EQ(at(picture.at2, 23, 28), Meter::cpu().rgb());
  EXPECT_NE(at(picture.at2, 23, 27), Meter::cpu().rgb());

  // More than twelve points: the newest twelve; none: twelve flat columns.
  QList<double> many(20, 1.0);
  // The newest twelve of twenty are points 8 to 19. The zero sits at 7, just outside, so a window
  // one point too long or too early would show a flat first column.
  many[7] = 0;
  EXPECT_EQ(MenuBarArt(Reading::cpu, {}, points(many), settings, false).bars.size(), 12);
  EXPECT_EQ(MenuBarArt(Reading::cpu, {}, points(many), settings, false).bars[0].height, 24);
  const MenuBarArt none(Reading::memory, {}, {}, settings, false);
  EXPECT_EQ(none.bars, QList<MenuBarArt::Bar>(12, MenuBarArt::Bar{2, false}));
}

TEST_F(MenuBarArtTest, ColumnHeights) {
  const struct {
    double fraction;
    // The height is the fraction times 24, rounded and kept within 2 to 24. So 0.125 gives 3,
    // 0.104 gives 2.496 and then 2, and 2.5 rounds up to 3. A NaN ends at the full height, not at
    // the flat one.
    int height;
  } cases[] = {{1.0, 24},   {1.7, 24}, {0.1, 2}, {0.125, 3}, {std::numeric_limits<double>::quiet_NaN(), 24},
               {-1, 2},     {0, 2},    {0.5, 12}, {2.5 / 24, 3}, {0.104, 2}};
  for (const auto& c : cases) EXPECT_EQ(MenuBarArt::barHeight(c.fraction), c.height) << c.fraction;
}

TEST_F(MenuBarArtTest, WhatEachReadingShows) {
  SystemSnapshot s = cores(2, 0);
  s.cpu = 0.42;
  s.up = 999.4 * 1024;
  s.down = 999.6 * 1024;
  const struct {
    const char* name;
    Reading reading;
    bool graph;
    bool number;
    int bars;
    bool symbol;
    bool hasText;
  } cases[] = {
      {"cpu graph, numbers off", Reading::cpu, true, false, 2, false, false},
      {"cpu graph and number", Reading::cpu, true, true, 2, false, true},
      {"temp has no graph", Reading::temp, true, false, 0, true, true},
      {"graph off: symbol and value", Reading::memory, false, false, 0, true, true},
      {"network: rates, no title", Reading::network, false, true, 0, false, false},
      {"fans show their text with numbers off", Reading::fans, true, false, 0, true, true},
  };
  for (const auto& c : cases) {
    settings.setMenuBarGraph(c.graph);
    settings.setMenuBarNumber(c.number);
    const MenuBarArt art(c.reading, s, {}, settings, true);
    EXPECT_EQ(art.bars.size(), c.bars) << c.name;
    EXPECT_EQ(!art.text.isEmpty(), c.hasText) << c.name;
    EXPECT_EQ(art.speeds.size(), c.reading == Reading::network ? 2 : 0) << c.name;
    const MenuBarPicture picture = art.image();
    // With no coloured bars in it, the picture can be a template.
    EXPECT_EQ(picture.isTemplate, c.bars == 0) << c.name;
    if (c.symbol) EXPECT_EQ(picture.size.height(), 18) << c.name;
  }
  settings.setMenuBarNumber(true);
  EXPECT_EQ(MenuBarArt(Reading::cpu, s, {}, settings, true).text, "42%");
  const MenuBarPicture rates = MenuBarArt(Reading::network, s, {}, settings, true).image();
  EXPECT_EQ(rates.size, QSizeF(54, 22));
  EXPECT_EQ(rates.at2.size(), QSize(108, 44));
}

TEST_F(MenuBarArtTest, FanAndRateTexts) {
  const struct {
    QList<double> rpm;
    const char* text;
  } fans[] = {{{2345}, "2350"}, {{2344}, "2340"}, {{}, "--"}, {{1200, 2344, 900}, "2340"}, {{0}, "0"}};
  for (const auto& c : fans) {
    SystemSnapshot s;
    for (double r : c.rpm) s.fans.append(FanSpeed{r});
    EXPECT_EQ(MenuBarArt(Reading::fans, s, {}, settings, true).text, c.text) << c.text;
  }
  const struct {
    double kbps;
    const char* text;
  } rates[] = {{999.4, "999 KB/s"}, {999.6, "1000 KB/s"}, {1000, "1,0 MB/s"}, {102400, "100 MB/s"}};
  for (const auto& c : rates) {
    SystemSnapshot s;
    s.up = c.kbps * 1024;
    s.down = c.kbps * 1024;
    EXPECT_EQ(MenuBarArt(Reading::network, s, {}, settings, true).speeds, QStringList({c.text, c.text})) << c.text;
  }
}

TEST_F(MenuBarArtTest, EqualityAndTheReservedWidths) {
  const SystemSnapshot s = cores(4, 1);
  // Equality covers the last flag and the kinds of the cores too. A difference missed here would
  // leave an old picture on show, since redrawing depends on a changed description.
  EXPECT_EQ(MenuBarArt(Reading::cpu, s, {}, settings, true), MenuBarArt(Reading::cpu, s, {}, settings, true));
  EXPECT_NE(MenuBarArt(Reading::cpu, s, {}, settings, true), MenuBarArt(Reading::cpu, s, {}, settings, false));
  EXPECT_NE(MenuBarArt(Reading::cpu, s, {}, settings, true), MenuBarArt(Reading::cpu, cores(4, 2), {}, settings, true));

  const QFontMetricsF fm(MenuBarArt::font());
  // The reserved width is that of the widest expected text, leading space included, rounded up to
  // whole points.
  EXPECT_EQ(MenuBarArt::width(Reading::temp), int(std::ceil(fm.horizontalAdvance(" 100°"))));
  EXPECT_EQ(MenuBarArt::width(Reading::fans), int(std::ceil(fm.horizontalAdvance(" 8888"))));
  EXPECT_EQ(MenuBarArt::width(Reading::memory), int(std::ceil(fm.horizontalAdvance(" 100%"))));
  EXPECT_EQ(MenuBarArt::font().pixelSize(), 12);
  EXPECT_EQ(MenuBarArt::font().weight(), QFont::Medium);
  // Equal-width digits: a number keeps its width as it changes.
  EXPECT_EQ(fm.horizontalAdvance("1111"), fm.horizontalAdvance("8888"));
}

}  // namespace

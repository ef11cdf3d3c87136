// The launcher's lists: the desktop's favourites, installed applications in
// name order, and cached icons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/QtPrinters.h"
#include "platform/DesktopEntries.h"
#include "services/AppLauncher.h"
#include "support/FakeFavourites.h"

using pebra::AppLauncher;

namespace {

// Checks which desktop entries AppLauncher picks from a list of folders, and in what order. The
// tests write entries into two temporary folders, high and low, and compare the returned paths,
// which also show the folder each entry came from. For favourites an entry in high hides one with
// the same id in low, while the installed list names both. TearDown removes the favourites source
// a test may have installed, so that it does not reach the next test.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    high = dir.path() + "/high/applications";
    low = dir.path() + "/low/applications";
    QDir().mkpath(high);
    QDir().mkpath(low);
  }
  void TearDown() override { pebra::platform::Favourites::reset(); }
  static void entry(const QString& folder, const QString& id, const QString& lines) {
    QFile f(folder + "/" + id + ".desktop");
    // WriteOnly truncates, so writing an id again in the same folder replaces its entry; the tests
    // use this to change one.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Desktop Entry]\n" + lines + "\n").toUtf8());
  }
  static void app(const QString& folder, const QString& id, const QString& name, const QString& extra = {}) {
    entry(folder, id, "Type=Application\nName=" + name + "\nExec=" + id + "\n" + extra);
  }
  QTemporaryDir dir;
  QString high, low;
};

}  // namespace

TEST_F(Launcher, DockAppsAreTheFirstEightInstalledFavourites) {
  QStringList ids;
  for (int i = 1; i <= 12; ++i) {
    const QString id = QString("org.example.App%1").arg(i);
    ids << id + ".desktop";
    // Odd numbers go to high and even ones to low, which leaves ten of the twelve installed.
    if (i != 2 && i != 5) app(i % 2 ? high : low, id, id);  // 2 and 5 are not installed
  }
  entry(low, "org.example.App3", "Type=Application\nName=Masked\nExec=x");  // shadowed by the one in high
  // Replaces the App7 written by the loop, since 7 is odd and so in high. A hidden entry counts as
  // not installed.
  entry(high, "org.example.App7", "Type=Application\nName=Gone\nHidden=true\nExec=x");
  // An id that leads out of the folders yields nothing and uses up none of the eight places.
  ids.insert(0, "../escape.desktop");
  const QStringList dock = AppLauncher::dockAppsFrom(ids, {high, low});
  // Without 2, 5 and the hidden 7, nine are left, and the limit of eight drops App12.
  EXPECT_EQ(dock, (QStringList{high + "/org.example.App1.desktop", high + "/org.example.App3.desktop",
                               low + "/org.example.App4.desktop", low + "/org.example.App6.desktop",
                               low + "/org.example.App8.desktop", high + "/org.example.App9.desktop",
                               low + "/org.example.App10.desktop", high + "/org.example.App11.desktop"}));
  EXPECT_TRUE(AppLauncher::dockAppsFrom({}, {high, low}).isEmpty());

  // From the platform's favourites, in the XDG folders.
  pebra::platform::Favourites::install(std::make_unique<pebra::test::FakeFavourites>(QStringList{"nothing.desktop"}));
  EXPECT_TRUE(AppLauncher::dockApps().isEmpty());
}

TEST_F(Launcher, InstalledByNameWithoutRegardToCase) {
  app(high, "b", "banana");
  app(high, "a", "Apple");
  app(high, "c", "Cherry");
  app(low, "a2", "apple");         // the same name: after the high one
  app(low, "b", "banana");          // an id in two folders is listed twice
  app(low, "hidden", "Hidden", "Hidden=true");
  app(low, "nodisplay", "Settings helper", "NoDisplay=true");
  entry(low, "link", "Type=Link\nName=Web\nURL=https://example.org");
  entry(low, "broken", "Name=No type");
  QFile notEntry(low + "/notes.txt");
  ASSERT_TRUE(notEntry.open(QIODevice::WriteOnly));
  // A folder whose name ends like an entry's must not be listed either.
  QDir().mkpath(low + "/sub.desktop");
  // The missing folder in the middle adds nothing and does not stop the search of low.
  const QStringList list = AppLauncher::installedIn({high, dir.path() + "/missing/applications", low});
  // Equal names keep the order of the folders. A sort that regards case would put Cherry before
  // apple and banana.
  EXPECT_EQ(list, (QStringList{high + "/a.desktop", low + "/a2.desktop", high + "/b.desktop", low + "/b.desktop",
                               high + "/c.desktop"}));
}

TEST_F(Launcher, ListedNames) {
  EXPECT_EQ(AppLauncher::listedName("[Desktop Entry]\nType=Application\nName=Files\n"), "Files");
  EXPECT_FALSE(AppLauncher::listedName("[Desktop Entry]\nType=Application\nName=F\nNoDisplay=true\n"));
  EXPECT_FALSE(AppLauncher::listedName("[Desktop Entry]\nType=Directory\nName=F\n"));
  // Keys outside a [Desktop Entry] group do not count.
  EXPECT_FALSE(AppLauncher::listedName("Type=Application\nName=F\n"));
  EXPECT_FALSE(AppLauncher::listedName(""));
}

TEST_F(Launcher, IconsAreCachedByPath) {
  app(high, "tile", "Tile", "Icon=no-such-icon-anywhere");
  const QString path = high + "/tile.desktop";
  const QIcon first = AppLauncher::icon(path);
  EXPECT_FALSE(first.isNull());  // always an image
  app(high, "tile", "Tile", "Icon=" + dir.path() + "/other.png");
  // Equal cache keys mean the very same icon: the entry now names another one, but its path has
  // not changed.
  EXPECT_EQ(AppLauncher::icon(path).cacheKey(), first.cacheKey());
  // A path with no file behind it still gets an icon.
  EXPECT_FALSE(AppLauncher::icon(dir.path() + "/absent.desktop").isNull());
}

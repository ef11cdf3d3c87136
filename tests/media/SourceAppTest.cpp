/*
 * Checks how a player's identifier becomes an app name and an icon. The first tests use a fake
 * table of installed apps, which also records the lookups made; the last one reads real desktop
 * files that it writes under the test's own data directory. The fake has to be installed before
 * any query, and is removed after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include "media/SourceApp.h"
#include "platform/DesktopApps.h"
#include "support/FakeDesktopApps.h"
#include "support/TestEnv.h"

using pebra::platform::DesktopApp;
using pebra::test::FakeDesktopApps;
namespace sourceApp = pebra::sourceApp;

namespace {

class SourceAppFake : public ::testing::Test {
 protected:
  void SetUp() override {
    auto f = std::make_unique<FakeDesktopApps>();
    // Only borrowed: after the move, the installed layer owns the object until reset().
    fake = f.get();
    pebra::platform::Apps::install(std::move(f));
  }
  void TearDown() override { pebra::platform::Apps::reset(); }
  FakeDesktopApps* fake = nullptr;
};

// QFile does not create missing directories, so they are made first. The path is handed back for
// use in an expression.
QString writeFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(data);
  return path;
}

}  // namespace

TEST_F(SourceAppFake, NoPlayerGivesNothingWithoutALookup) {
  // The two words are the sources the now-playing manager reports when no player is named. They
  // are answered before the desktop is asked.
  for (const char* id : {"", "none", "system"}) {
    const auto info = sourceApp::info(QString::fromLatin1(id));
    EXPECT_FALSE(info.hasIcon());
    EXPECT_TRUE(info.name.isEmpty());
  }
  EXPECT_TRUE(fake->lookups.isEmpty());
  // Not installed.
  EXPECT_TRUE(sourceApp::info("org.example.Missing").name.isEmpty());
  EXPECT_TRUE(sourceApp::iconUrl("org.example.Missing").isEmpty());
}

TEST_F(SourceAppFake, NameWithoutDotAppAndIconFromAFile) {
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  const QString iconPath = pebra::test::tempRoot() + "/icons/player.png";
  QDir().mkpath(QFileInfo(iconPath).absolutePath());
  ASSERT_TRUE(icon.save(iconPath));
  // The three entries differ in their icon: a real image, no path, and a path that leads nowhere.
  // Only the first counts as having an icon, but Quiet still gets its name. The ending .app is cut
  // from the name.
  fake->apps.insert("org.example.Player", DesktopApp{"Player.app", iconPath});
  fake->apps.insert("org.example.NoIcon", DesktopApp{"Quiet", QString()});
  fake->apps.insert("org.example.Gone", DesktopApp{"Gone", "/nowhere/gone.png"});

  const auto p = sourceApp::info("org.example.Player");
  EXPECT_EQ(p.name, "Player");
  EXPECT_TRUE(p.hasIcon());
  // The address names an image provider and passes it the identifier, not the icon's file path.
  EXPECT_EQ(sourceApp::iconUrl("org.example.Player").toString(), "image://pebra-appicon/org.example.Player");

  EXPECT_EQ(sourceApp::info("org.example.NoIcon").name, "Quiet");
  EXPECT_FALSE(sourceApp::info("org.example.NoIcon").hasIcon());
  EXPECT_FALSE(sourceApp::info("org.example.Gone").hasIcon());

  const QVariantMap m = pebra::SourceAppObject::info("org.example.NoIcon");
  EXPECT_EQ(m.value("name").toString(), "Quiet");
  EXPECT_EQ(m.value("icon").toString(), "");
}

TEST(DesktopApps, FindsEntriesByFileNameOnly) {
  const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
  // Stops before anything is written unless the directory lies under the test root.
  ASSERT_TRUE(apps.startsWith(pebra::test::tempRoot()));
  // The first Icon key of the main group wins over the second and over the one in the action
  // group, and \s stands for a space.
  writeFile(apps + "/org.example.Tune.desktop",
            "[Desktop Entry]\nType=Application\nName=Tune\nIcon=/opt/tune/icon\\s1.png\nIcon=second\nExec=tune\n"
            "[Desktop Action New]\nIcon=other\n");
  writeFile(apps + "/org.example.Hidden.desktop", "[Desktop Entry]\nType=Application\nName=H\nHidden=true\n");
  writeFile(apps + "/org.example.Link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=https://example.org\n");
  // A complete entry outside the applications directory, there to be found if an identifier were
  // followed as a path.
  writeFile(pebra::test::tempRoot() + "/data/outside.desktop", "[Desktop Entry]\nType=Application\nName=Out\n");

  pebra::platform::LinuxDesktopApps desktop;
  const auto tune = desktop.find("org.example.Tune");
  ASSERT_TRUE(tune);
  EXPECT_EQ(tune->name, "Tune");
  EXPECT_EQ(tune->icon, "/opt/tune/icon 1.png");
  EXPECT_FALSE(desktop.find("org.example.Hidden"));
  EXPECT_FALSE(desktop.find("org.example.Link"));
  EXPECT_FALSE(desktop.find("org.example.Missing"));
  // An identifier from a player is never a path.
  EXPECT_FALSE(desktop.find("../outside"));
  EXPECT_FALSE(desktop.find("../../data/outside"));
  EXPECT_FALSE(desktop.find("sub/org.example.Tune"));
  EXPECT_FALSE(desktop.find(apps + "/org.example.Tune"));
  EXPECT_FALSE(desktop.find(""));

  // The key counts only inside the main group, and spaces around the key and the value are
  // dropped.
  EXPECT_EQ(pebra::platform::LinuxDesktopApps::iconOf("[Other]\nIcon=x\n"), "");
  EXPECT_EQ(pebra::platform::LinuxDesktopApps::iconOf("[Desktop Entry]\nIcon = spaced \n"), "spaced");
}

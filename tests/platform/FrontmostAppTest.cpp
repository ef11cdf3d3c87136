/*
 * Turns what X11 and desktop entry files say about a window into an application id and a name to
 * show. The first two tests call the static parsers with fixed input: one splits raw WM_CLASS
 * bytes, the other picks a name for a locale. The fixture then writes entries into a home and a
 * system folder and asks a resolver over both, so the order of lookups shows in the results.
 * Entries exist before the resolver is made, except in the last test, which adds one afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/FrontmostApp.h"

namespace pebra::platform {
namespace {

TEST(WmClass, SplitsInstanceAndClass) {
  // The lengths are given because the values hold NUL bytes, at which a plain C string would end:
  // 5 + 1 + 5 + 1 makes 12 for the first.
  struct Case {
    QByteArray raw;
    QString instance, cls;
  } cases[] = {
      {QByteArray("xlogo\0XLogo\0", 12), "xlogo", "XLogo"},
      {QByteArray("xlogo\0XLogo", 11), "xlogo", "XLogo"},  // last NUL missing
      {QByteArray("only", 4), "only", ""},
      {QByteArray(), "", ""},
      {QByteArray("\0Cls\0", 5), "", "Cls"},
      {QByteArray("caf\xe9\0C\0", 7), QString::fromUtf8("café"), "C"},  // Latin-1
  };
  for (const Case& c : cases) {
    const auto [instance, cls] = FrontmostApp::splitWmClass(c.raw);
    EXPECT_EQ(instance, c.instance) << c.raw.toStdString();
    EXPECT_EQ(cls, c.cls) << c.raw.toStdString();
  }
}

TEST(DesktopEntryNames, LocaleFallbacks) {
  const auto entry = DesktopEntries::parse(
      "[Desktop Entry]\nType=Application\nName=Logo\nName[sr]=Logo sr\nName[sr@latin]=Logo latin\n"
      "Name[pt_BR]=Logo BR\nName[pt]=Logo PT\nName[vi]=\nName[de]=Erstes\nName[de]=Zweites\n");
  ASSERT_TRUE(entry);
  // sr_RS@latin takes the modifier's entry before plain sr, and pt_PT falls back to pt. An empty
  // Name[vi] counts as absent, and of two Name[de] lines the first wins.
  struct Case {
    const char* locale;
    const char* name;
  } cases[] = {
      {"pt_BR.UTF-8", "Logo BR"}, {"pt_PT", "Logo PT"},      {"sr_RS@latin", "Logo latin"},
      {"sr_RS", "Logo sr"},       {"vi_VN", "Logo"},         {"de_DE", "Erstes"},
      {"", "Logo"},               {"fr_FR.UTF-8@euro", "Logo"},
  };
  for (const Case& c : cases) EXPECT_EQ(entry->nameFor(c.locale), c.name) << c.locale;
}

struct Resolver : ::testing::Test {
  QTemporaryDir home, system;

  void SetUp() override {
    QDir().mkpath(home.path() + "/applications");
    QDir().mkpath(system.path() + "/applications");
  }
  // The file is flushed and closed when f goes out of scope, so a resolver asked afterwards reads
  // all of it.
  static void write(const QString& dir, const QString& file, const QByteArray& body) {
    QFile f(dir + "/applications/" + file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nExec=true\n" + body);
  }
  // The home folder comes first in the list, which gives its entries precedence over system ones
  // with the same file name.
  AppResolver make() {
    return AppResolver({home.path() + "/applications", system.path() + "/applications"}, "vi_VN");
  }
};

TEST_F(Resolver, FindsTheEntryOfAWindow) {
  write(system.path(), "org.example.Logo.desktop", "Name=Logo\nName[vi]=Biểu trưng\nStartupWMClass=XLogo\n");
  write(system.path(), "org.example.LastPass.desktop", "Name=Vault\nStartupWMClass=vaultlogo\n");
  write(system.path(), "org.gnome.Editor.desktop", "Name=Editor\n");
  write(system.path(), "xterm.desktop", "Name=XTerm\n");
  write(system.path(), "hidden.desktop", "Name=Hidden\nHidden=true\nStartupWMClass=Ghost\n");
  write(home.path(), "org.gnome.Editor.desktop", "Name=My Editor\n");  // the home folder wins
  AppResolver r = make();
  struct Case {
    const char* name;
    QString gtk, instance, cls;
    QString id, shown;
  } cases[] = {
      {"by GTK application id", "org.gnome.Editor", "editor", "Editor", "org.gnome.Editor", "My Editor"},
      {"by StartupWMClass, class", "", "xlogo", "XLogo", "org.example.Logo", "Biểu trưng"},
      {"by StartupWMClass, instance first", "", "vaultlogo", "XLogo", "org.example.LastPass", "Vault"},
      {"StartupWMClass, case ignored", "", "x", "xLOGO", "org.example.Logo", "Biểu trưng"},
      {"by WM_CLASS as id, lower-cased", "", "XTerm", "XTerm", "xterm", "XTerm"},
      {"unknown GTK id falls through", "org.gone.App", "xterm", "XTerm", "xterm", "XTerm"},
      {"no entry: the class", "", "foo", "Foo", "Foo", "Foo"},
      {"hidden entries do not count", "", "ghost", "Ghost", "Ghost", "Ghost"},
      {"no class: the instance", "", "bare", "", "bare", "bare"},
  };
  for (const Case& c : cases) {
    const FrontApp app = r.resolve(c.gtk, c.instance, c.cls);
    EXPECT_EQ(app.appId, c.id) << c.name;
    EXPECT_EQ(app.name, c.shown) << c.name;
    // The window's own strings come back unchanged, even where the match ignored case or failed.
    EXPECT_EQ(app.instance, c.instance);
    EXPECT_EQ(app.windowClass, c.cls);
  }
}

TEST_F(Resolver, ANewEntryIsFoundOnceItsFolderChanged) {
  AppResolver r = make();
  // This miss comes first on purpose: the resolver has now seen the folder without the entry and
  // must notice the change later.
  EXPECT_EQ(r.resolve("", "late", "Late").appId, "Late");
  // A folder's time stamp has a resolution of its file system: wait until
  // the new file moves it.
  const QDateTime before = QFileInfo(system.path() + "/applications").lastModified();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Rewriting an existing file would leave the folder's time stamp alone; removing and
        // creating it changes the folder itself on every try.
        QFile::remove(system.path() + "/applications/org.example.Late.desktop");
        write(system.path(), "org.example.Late.desktop", "Name=Late\nStartupWMClass=Late\n");
        return QFileInfo(system.path() + "/applications").lastModified() != before;
      },
      5000));
  EXPECT_EQ(r.resolve("", "late", "Late").appId, "org.example.Late");
}

}  // namespace
}  // namespace pebra::platform

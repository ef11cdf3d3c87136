// The open-with menu over the desktop's application database (GIO), with
// desktop entries written for a type no installed application opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include "shelf/OpenWithMenu.h"
#include "support/FakeUrlOpener.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::kPatienceMs;

namespace {

const char* kType = "application/x-blender";  // *.blend

// Creates missing parent folders and overwrites an existing file. The ASSERT only leaves this
// helper, so a failed open is recorded but the calling test runs on.
void write(const QString& path, const QByteArray& text, bool executable = false) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
  f.close();
  if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

}  // namespace

TEST(OpenWithMenu, DefaultFirstEachProgramOnceAtMostFifteenAndAPickLaunches) {
  const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
  const QString work = test::tempRoot() + "/open-with";
  const QString record = work + "/record.sh";
  const QString launched = work + "/launched.txt";
  // The recorder writes one argument per line, so a path with a space still shows as a single
  // argument. It needs the execute bit because the entries below run it directly.
  write(record, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + launched.toUtf8() + "'\n", true);
  // The application database reads the types of a folder's entries from its
  // cache, which the desktop's database tool writes.
  QByteArray cache = QByteArray("[MIME Cache]\n") + kType + "=";
  // Sixteen programs plus one duplicate make seventeen entries. Without the duplicate sixteen are
  // left, still one over the cap of fifteen, so both rules have work to do.
  for (int i = 1; i <= 16; ++i) {
    const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
    // Each entry runs its own program: the recorder with its number.
    write(apps + "/pebra-test-" + n + ".desktop",
          "[Desktop Entry]\nType=Application\nName=Viewer " + n + "\nExec=" + record.toUtf8() + " " + n +
              " %F\nMimeType=" + kType + ";\n");
    cache += "pebra-test-" + n + ".desktop;";
    // The copy stands right beside 03, early in the list, so it is not simply an entry at the end
    // that the cap would cut.
    if (i == 3) cache += "pebra-test-copy.desktop;";
  }
  write(apps + "/mimeinfo.cache", cache + "\n");
  // Viewer 03 once more under another entry.
  write(apps + "/pebra-test-copy.desktop", "[Desktop Entry]\nType=Application\nName=Viewer 03 again\nExec=" +
                                               record.toUtf8() + " 03 %F\nMimeType=" + kType + ";\n");
  // The default is 09, from the middle of the cache, so list order alone would not put it first.
  write(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/mimeapps.list",
        QByteArray("[Default Applications]\n") + kType + "=pebra-test-09.desktop\n");

  const QList<QUrl> files{QUrl::fromLocalFile(work + "/scene one.blend"), QUrl::fromLocalFile(work + "/two.blend")};
  const auto items = OpenWithMenu::candidates(files);
  ASSERT_EQ(items.size(), 15);
  EXPECT_EQ(items.first().name, "Viewer 09");
  QStringList names;
  for (const auto& app : items) names << app.name;
  // Either of the two names may survive, but not both and not neither.
  EXPECT_EQ(names.count("Viewer 03") + names.count("Viewer 03 again"), 1);

  OpenWithMenu menu;
  // A start value that the hook never sets, so the later check proves that show() called it.
  QPoint placedAt(-1, -1);
  menu.place = [&](QQuickWindow& w) {
    w.setPosition(40, 50);
    placedAt = w.position();
  };
  menu.show(files);
  ASSERT_TRUE(menu.window());
  EXPECT_EQ(placedAt, QPoint(40, 50));
  EXPECT_EQ(menu.entries().size(), 15);
  EXPECT_EQ(menu.window()->property("entries").toList().first().toMap()["title"], "Viewer 09");
  // Index 0 is Viewer 09, so the recorder must get 09 as its first argument.
  QMetaObject::invokeMethod(menu.window(), "picked", Q_ARG(int, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(launched); }, kPatienceMs));
  QFile out(launched);
  // The shell creates the output file empty before printf fills it, so existence alone is too
  // early to read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return out.size() > 0; }, kPatienceMs));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(out.readAll()).split('\n', Qt::SkipEmptyParts),
            (QStringList{"09", work + "/scene one.blend", work + "/two.blend"}));
}

TEST(OpenWithMenu, WithoutAnApplicationEachFileOpensByItsDefault) {
  auto opener = std::make_unique<test::FakeUrlOpener>();
  // Kept before the move, because install() takes the ownership and the test still has to read
  // what was opened.
  auto* urls = opener.get();
  platform::Urls::install(std::move(opener));
  OpenWithMenu menu;
  const QList<QUrl> files{QUrl::fromLocalFile("/data/a.pebra-nothing-opens-this"), QUrl::fromLocalFile("/data/b")};
  menu.show(files);
  EXPECT_FALSE(menu.window());
  EXPECT_EQ(urls->opened, files);
  // Cleared so that the last check sees only what the empty list opens.
  urls->opened.clear();
  menu.show({});
  EXPECT_TRUE(urls->opened.isEmpty());
  platform::Urls::reset();
}

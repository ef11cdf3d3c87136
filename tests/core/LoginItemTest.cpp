/*
 * Checks how the program is entered into and removed from the desktop's autostart folder. Quoting
 * is tested by itself on a table of paths, then the entry file is written, rewritten and removed,
 * and last the writing is made to fail. The tests share one entry path below the temporary root,
 * so each leaves it free for the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/LoginItem.h"
#include "support/TestEnv.h"

using namespace pebra;

TEST(LoginItem, ExecArgumentQuoting) {
  struct Case {
    QString path;
    QString exec;
  };
  // Two layers of escaping follow each other. Inside the quotes a backslash goes before ", $, `
  // and \, then the string rules of the desktop file double every backslash: a"b becomes a\"b and
  // then a\\"b, and a single backslash ends up as four. A newline belongs to the second layer
  // only, so it gets one backslash. "%" is doubled because it would otherwise start a field code.
  const QList<Case> cases{
      {"/usr/bin/pebra", R"("/usr/bin/pebra")"},
      {"/opt/My Apps/pebra", R"("/opt/My Apps/pebra")"},
      {"/opt/a\"b", R"("/opt/a\\"b")"},
      {"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
      {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
      {"/opt/100%/pebra", R"("/opt/100%%/pebra")"},
      {"/opt/semi;colon&amp'quote", R"("/opt/semi;colon&amp'quote")"},
      {"/opt/new\nline", R"("/opt/new\nline")"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoginItem::quoteExecArgument(c.path), c.exec) << c.path.toStdString();
}

TEST(LoginItem, EnableWritesAutostartEntryAndDisableRemovesIt) {
  const QString path = LoginItem::entryPath();
  // Guards the user's real autostart folder: set() below writes to and deletes this path.
  EXPECT_TRUE(path.startsWith(test::tempRoot())) << path.toStdString();
  EXPECT_TRUE(path.endsWith("/autostart/pebra.desktop"));

  LoginItem::set(true, "/opt/Pebra App/bin/pebra");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  f.close();
  EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(text.contains("\nType=Application\n"));
  EXPECT_TRUE(text.contains("\nExec=\"/opt/Pebra App/bin/pebra\"\n")) << text.toStdString();

  // Enabling again rewrites it; disabling twice is fine.
  EXPECT_NO_THROW(LoginItem::set(true));
  EXPECT_NO_THROW(LoginItem::set(false));
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_NO_THROW(LoginItem::set(false));
}

TEST(LoginItem, FailureThrows) {
  const QString dir = QFileInfo(LoginItem::entryPath()).absolutePath();
  // The folder may be left from another test, and the blocking file can only take its name once it
  // is gone.
  QDir(dir).removeRecursively();
  {
    QFile blocker(dir);  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  // With a plain file in the folder's place the entry cannot be created, and the caller must hear
  // of it by exception.
  EXPECT_THROW(LoginItem::set(true, "/usr/bin/pebra"), LoginItemError);
  // Frees the name again, so that the folder can be made in later tests.
  QFile::remove(dir);
}

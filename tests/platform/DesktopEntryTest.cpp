// Desktop entries: ids, the search order, the Exec line's quoting, escapes
// and field codes, and launching the result as an argument list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/AppLauncher.h"
#include "platform/DesktopEntries.h"
#include "platform/ProgramEntries.h"
#include "support/TestEnv.h"

using pebra::platform::DesktopAppLauncher;
using pebra::platform::DesktopEntries;
using pebra::platform::LaunchCommand;
using pebra::test::kPatienceMs;

namespace {

// The order matters: an entry in the first folder hides one with the same id in the second.
QStringList fixtureDirs() {
  return {pebra::test::fixturePath("desktop/high/applications"), pebra::test::fixturePath("desktop/low/applications")};
}

}  // namespace

// An id is one file name, with or without ".desktop". Anything with a slash, a double dot or a
// control character such as a newline is refused, and so is a name that is empty once the suffix
// is taken off.
TEST(DesktopEntries, IdsNameAFileInTheFolderOnly) {
  struct Case {
    const char* id;
    bool valid;
  };
  for (const Case& c : {Case{"org.example.App", true}, Case{"org.example.App.desktop", true},
                        Case{"firefox-esr", true}, Case{"../evil", false}, Case{"../low/applications/evil", false},
                        Case{"sub/app", false}, Case{"/usr/share/applications/app.desktop", false},
                        Case{"..", false}, Case{"a..b", false}, Case{"", false}, Case{".desktop", false},
                        Case{"bad\nname", false}}) {
    EXPECT_EQ(DesktopEntries::isValidId(QString::fromUtf8(c.id)), c.valid) << c.id;
  }
  EXPECT_EQ(DesktopEntries::fileName("org.example.App"), "org.example.App.desktop");
  EXPECT_EQ(DesktopEntries::fileName("org.example.App.desktop"), "org.example.App.desktop");

  // "../" never leaves the folders, even where the file exists.
  EXPECT_TRUE(QFile::exists(pebra::test::fixturePath("desktop/low/applications/evil.desktop")));
  // The file is there, as checked above, so an empty answer can only come from refusing the id;
  // the plain id "evil" is found below.
  EXPECT_EQ(DesktopEntries::locate("../low/applications/evil", fixtureDirs()), std::nullopt);
  EXPECT_EQ(DesktopEntries::command("../low/applications/evil", fixtureDirs()), std::nullopt);
  EXPECT_TRUE(DesktopEntries::locate("evil", fixtureDirs()).has_value());
}

TEST(DesktopEntries, SearchFoldersFollowTheXdgVariables) {
  const QByteArray home = qgetenv("XDG_DATA_HOME");
  const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
  qputenv("XDG_DATA_HOME", "/data/pebra");
  // Of these four items the relative and the empty one are dropped, and the slash at the end of
  // the last is not doubled in the result.
  qputenv("XDG_DATA_DIRS", "/opt/share:relative/share::/usr/share/");
  EXPECT_EQ(DesktopEntries::searchDirectories(),
            (QStringList{"/data/pebra/applications", "/opt/share/applications", "/usr/share/applications"}));
  // Without the variable the two standard folders take its place, in this order.
  qunsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(DesktopEntries::searchDirectories(),
            (QStringList{"/data/pebra/applications", "/usr/local/share/applications", "/usr/share/applications"}));
  // The environment belongs to the whole process, so it is put back for the tests that follow.
  qputenv("XDG_DATA_HOME", home);
  if (dirs.isNull()) qunsetenv("XDG_DATA_DIRS");
  else qputenv("XDG_DATA_DIRS", dirs);
}

// The Exec line is split into arguments without a shell. No value at all means that the line
// cannot be run: an open quote, an unknown or cut-off field code, or no program name.
TEST(DesktopEntries, ExecArguments) {
  struct Case {
    const char* exec;
    std::optional<QStringList> args;
  };
  // A field code that stands alone takes its whole argument with it, but inside "--file=%f" only
  // the code goes and "--file=" stays. "%%" is read first as one percent sign, so "%%f" gives "%f"
  // and not a file code. An empty pair of quotes is kept as an empty argument, yet refused in the
  // place of the program.
  const Case cases[] = {
      {"app %U", QStringList{"app"}},
      {"app --new-window %u", QStringList{"app", "--new-window"}},
      {"  app   a\tb  ", QStringList{"app", "a", "b"}},
      {R"("/opt/My App/run" --name "a \"q\" b")", QStringList{"/opt/My App/run", "--name", "a \"q\" b"}},
      {R"(sh -c "echo \$HOME \`x\` \\")", QStringList{"sh", "-c", "echo $HOME `x` \\"}},
      {R"(app "it's" "")", QStringList{"app", "it's", ""}},
      {"app --file=%f", QStringList{"app", "--file="}},
      {"app 100%% %%f", QStringList{"app", "100%", "%f"}},
      {"app %f %F %u %U %i %c %k %d %D %n %N %v %m", QStringList{"app"}},
      {"app\\ name arg", QStringList{"app name", "arg"}},
      {R"(app "unterminated)", std::nullopt},
      {"app %z", std::nullopt},
      {"app %", std::nullopt},
      {"%U", std::nullopt},
      {"", std::nullopt},
      {R"("" arg)", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopEntries::execArguments(QString::fromUtf8(c.exec)), c.args) << c.exec;
}

TEST(DesktopEntries, TheMainGroupIsParsedWithItsEscapes) {
  // Known escapes are replaced, so \s becomes a space. The unknown ones \; and \q keep their
  // backslash, which leaves them for a later step to read.
  EXPECT_EQ(DesktopEntries::unescape(R"(a\sb\tc\nd\\e\;f\q)"), "a b\tc\nd\\e\\;f\\q");
  const auto entry = DesktopEntries::parse(
      "# c\n[Other]\nExec=no\n[Desktop Entry]\r\nType = Application\r\nName=N\nExec=x\nExec=y\n[Desktop Action A]\nPath=/nope\n");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->type, "Application");
  EXPECT_EQ(entry->name, "N");
  // The first of two Exec lines in the group counts, and the one in [Other] does not.
  EXPECT_EQ(entry->exec, "x");
  // Path stands in the action's group, which begins after the main one, so it must not leak into
  // the entry.
  EXPECT_EQ(entry->path, "");
  EXPECT_EQ(DesktopEntries::parse("[Other]\nExec=x\n"), std::nullopt);
  EXPECT_EQ(DesktopEntries::parse(QByteArray()), std::nullopt);
}

TEST(DesktopEntries, CommandsFromTheFixtureFolders) {
  // Quoted arguments, escapes and field codes together.
  const auto quoted = DesktopEntries::command("org.example.Quoted", fixtureDirs());
  ASSERT_TRUE(quoted.has_value());
  EXPECT_EQ(quoted->program, "/opt/My Apps/editor");
  // The file code in "--file=" is gone because nothing is opened, and what was quoted stays one
  // argument, spaces included.
  EXPECT_EQ(quoted->arguments,
            (QStringList{"--title", "Say \"hi\" for $5", "--file=", "100%", "a\\b", "plain", "word"}));
  EXPECT_EQ(quoted->workingDirectory, "/var/empty");
  EXPECT_EQ(DesktopEntries::command("org.example.Quoted.desktop", fixtureDirs()), quoted);

  // Found in the second folder.
  const auto low = DesktopEntries::command("org.example.Low", fixtureDirs());
  ASSERT_TRUE(low.has_value());
  EXPECT_EQ(low->program, "low-app");
  EXPECT_EQ(low->arguments, QStringList{"--new-window"});

  // A hidden entry hides the one below it; links, broken lines and unknown
  // ids start nothing.
  EXPECT_EQ(DesktopEntries::command("org.example.Hidden", fixtureDirs()), std::nullopt);
  EXPECT_EQ(DesktopEntries::command("org.example.Link", fixtureDirs()), std::nullopt);
  EXPECT_EQ(DesktopEntries::command("org.example.Broken", fixtureDirs()), std::nullopt);
  EXPECT_EQ(DesktopEntries::command("org.example.Missing", fixtureDirs()), std::nullopt);
}

TEST(DesktopAppLauncher, StartsTheParsedArgumentListWithoutAShell) {
  QList<LaunchCommand> started;
  // The function that starts the program is passed in, so this launcher records the command and
  // runs nothing.
  DesktopAppLauncher recording(fixtureDirs(), [&](const LaunchCommand& c) {
    started << c;
    return true;
  });
  EXPECT_TRUE(recording.launch("org.example.Quoted"));
  EXPECT_FALSE(recording.launch("../evil"));
  EXPECT_FALSE(recording.launch("org.example.Hidden"));
  // One start for three launches: a refused id or a hidden entry never gets as far as the start
  // function.
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(started[0].program, "/opt/My Apps/editor");

  // A real child: shell characters in the arguments arrive as they are.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir().mkpath(dir.filePath("applications"));
  const QString out = dir.filePath("args.txt");
  QFile entry(dir.filePath("applications/org.example.Record.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  // Single quotes do not quote in an Exec line, so '$(touch pwned)' is split at its space into two
  // plain arguments. %F disappears and x%%y becomes x%y. Path sets the child's working directory.
  entry.write("[Desktop Entry]\nType=Application\nName=Record\nPath=" + dir.path().toUtf8() + "\nExec=\"" +
              pebra::test::fixturePath("desktop/record-args.sh").toUtf8() +
              "\" \"two words\" '$(touch pwned)' ;echo %F \"semi;colon\" x%%y\n");
  entry.close();
  // The child inherits this variable, so it has to be set before the launch.
  qputenv("PEBRA_ARGS_OUT", out.toUtf8());
  DesktopAppLauncher real({dir.filePath("applications")}, &DesktopAppLauncher::startDetached);
  ASSERT_TRUE(real.launch("org.example.Record"));
  // The child runs detached and launch does not wait for it, so its output file is the sign that
  // it ran.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, kPatienceMs));
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines, (QStringList{QDir(dir.path()).canonicalPath(), "two words", "'$(touch", "pwned)'", ";echo",
                                "semi;colon", "x%y"}));
  // A shell would have run the touch in the working directory, which is this folder.
  EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
  qunsetenv("PEBRA_ARGS_OUT");
}

TEST(ProgramEntries, AnEntryIsFoundByTheProgramItStarts) {
  using pebra::platform::DesktopEntry;
  using pebra::platform::programMatch;
  using pebra::platform::programsOf;
  // The parsed value is dereferenced unchecked, which is fine only because the main group's header
  // is always put in front.
  const auto entry = [](const char* text) { return *DesktopEntries::parse(QByteArray("[Desktop Entry]\n") + text); };
  // Exec and TryExec name the same program, which is listed once and without its arguments.
  EXPECT_EQ(programsOf(entry("Exec=\"/opt/My App/app\" --new %U\nTryExec=/opt/My App/app")), QStringList{"/opt/My App/app"});
  // The first word of Exec is taken as it stands: env is the program here, not the tool that env
  // would start.
  EXPECT_EQ(programsOf(entry("Exec=env FOO=1 tool\nTryExec=tool-bin")), (QStringList{"env", "tool-bin"}));
  // An Exec line that cannot be read does not spoil the entry, as TryExec is still used.
  EXPECT_EQ(programsOf(entry("Exec=\"unterminated\nTryExec=/usr/bin/x")), QStringList{"/usr/bin/x"});
  EXPECT_TRUE(programsOf(entry("Name=No command")).isEmpty());

  struct Case {
    const char* program;
    const char* path;
    int match;
  } const cases[] = {
      {"/usr/bin/tool", "/usr/bin/tool", 2},  {"tool", "/usr/bin/tool", 1}, {"/opt/tool/bin/tool", "/usr/bin/tool", 1},
      {"/usr/bin/tool", "/usr/bin/tool2", 0}, {"", "/usr/bin/tool", 0},     {"tool", "", 0},
      {"/usr/bin/", "/usr/bin/", 2},          {"bin/", "/usr/bin/", 0},
  };
  // 2 is the same full path, 1 the same last part, 0 no match. "/usr/bin/" equals itself and gives
  // 2, but "bin/" against it gives 0, because two empty last parts do not count as equal.
  for (const Case& c : cases) EXPECT_EQ(programMatch(c.program, c.path), c.match) << c.program << " " << c.path;
}

TEST(ProgramEntries, ExactPathsBeforeBaseNamesAndHiddenEntriesSkipped) {
  QTemporaryDir root;
  const auto write = [&](const QString& dir, const QString& file, const QByteArray& text) {
    QDir().mkpath(root.filePath(dir));
    QFile f(root.filePath(dir + "/" + file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\n" + text);
  };
  write("high", "a-base.desktop", "Name=By base name\nExec=player %f\nIcon=base\n");
  write("high", "b-hidden.desktop", "Name=Hidden\nExec=/usr/bin/player\nHidden=true\nIcon=hidden\n");
  write("low", "c-exact.desktop", "Name=Exact\nExec=/usr/bin/player\nIcon=exact\n");
  write("low", "d-try.desktop", "Name=Tried\nExec=sh -c wrapper\nTryExec=/usr/libexec/helper\nIcon=tried\n");
  write("low", "a-base.desktop", "Name=Shadowed\nExec=/usr/bin/other\nIcon=shadowed\n");
  pebra::platform::ProgramEntries entries({root.filePath("high"), root.filePath("low")});
  // The entry in the high folder matches by base name only and the hidden one is passed over, so
  // the exact path wins from the less important folder.
  EXPECT_EQ(entries.find("/usr/bin/player")->icon, "exact");
  // No entry has this exact path. Both "player" and "/usr/bin/player" match by base name, and the
  // more important folder decides.
  EXPECT_EQ(entries.find("/opt/player")->icon, "base");
  // Exec starts sh, so this entry can only be found through its TryExec.
  EXPECT_EQ(entries.find("/usr/libexec/helper")->icon, "tried");
  EXPECT_FALSE(entries.find("/usr/bin/other"));  // its id is taken by the more important folder
  EXPECT_FALSE(entries.find(""));
}

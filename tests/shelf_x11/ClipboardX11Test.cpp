// The clipboard history on an X server of its own under openbox: xlogo
// (with a desktop entry of the test's) is the frontmost application, xclip
// and the probe's --offer mode make the copies, the probe records them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <list>

#include "support/PebraUnderX.h"
#include "support/TestEnv.h"

using namespace pebra::test;

namespace {

const QString kProbe = QStringLiteral(PEBRA_BINARY_DIR "/tests/pebra-clip-probe");

// Three sides meet on one private display: xlogo windows that give the frontmost application,
// processes that own the clipboard, and the probe that watches it. The probe is driven over its
// standard input and answers with one line of JSON per command.
struct ClipboardOnX : ::testing::Test {
  std::unique_ptr<OwnXServer> x;
  std::unique_ptr<Openbox> wm;
  QTemporaryDir home;
  // A list, because a QProcess can be neither copied nor moved, and because references to earlier
  // elements stay valid as more are added.
  std::list<QProcess> clients;  // xlogo windows and offering helpers
  QProcess probe;
  QJsonObject last;
  // Lets logo() tell a new window from earlier ones with the same instance name.
  QStringList windows;  // xlogo windows seen

  void SetUp() override {
    for (const char* tool : {"Xvfb", "openbox", "xlogo", "xclip", "xdotool"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    ASSERT_TRUE(QFile::exists(kProbe));
    ASSERT_TRUE(xvfbWithOpenbox("1024x768", x, wm));
    QDir().mkpath(home.path() + "/data/applications");
    QDir().mkpath(home.path() + "/config");
    // StartupWMClass ties the window class of xlogo to this entry, and its Name is what the
    // history shows as the application.
    entry("org.example.Logo", "Name=Logo\nStartupWMClass=XLogo\n");
    // Its id holds a blocked word; neither window class does.
    entry("org.example.LastPass", "Name=Vault\nStartupWMClass=vaultlogo\n");
  }
  void TearDown() override {
    if (probe.state() != QProcess::NotRunning) {
      probe.kill();
      probe.waitForFinished(3000);
    }
    // The clients end first, then the window manager, then the server, so nobody loses the display
    // while still using it.
    for (QProcess& p : clients) {
      p.kill();
      p.waitForFinished(3000);
    }
    wm.reset();
    x.reset();
  }

  void entry(const QString& id, const QByteArray& body) {
    QFile f(home.path() + "/data/applications/" + id + ".desktop");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nExec=xlogo\n" + body);
  }
  QProcessEnvironment env() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("DISPLAY", x->display());
    e.insert("QT_QPA_PLATFORM", "xcb");
    e.insert("XDG_DATA_HOME", home.path() + "/data");
    // A directory that is never made, so desktop entries installed on the machine cannot match a
    // window; the two written in SetUp are the ones to be found.
    e.insert("XDG_DATA_DIRS", home.path() + "/none");
    e.insert("XDG_CONFIG_HOME", home.path() + "/config");
    e.insert("LANG", "C.UTF-8");
    return e;
  }
  QString active() const {
    QByteArray out;
    // A failing xdotool is read as "no active window" and gives an empty string, which the test
    // with the minimized window waits for.
    if (!x->run("xdotool", {"getactivewindow"}, &out)) return {};
    return QString::fromLatin1(out).trimmed();
  }
  QString tree() const {
    QByteArray out;
    x->run("xwininfo", {"-root", "-tree"}, &out);
    return QString::fromLatin1(out);
  }
  // An xlogo window (its instance name: "xlogo", else the -name given), active.
  QString logo(const QStringList& args = {}) {
    QProcess& p = clients.emplace_back();
    p.setProcessEnvironment(env());
    p.start("xlogo", args + QStringList{"-geometry", "200x200+100+100"});
    EXPECT_TRUE(p.waitForStarted(kPatienceMs));
    const QString instance = args.size() == 2 && args[0] == "-name" ? args[1] : QString("xlogo");
    QString id;
    auto search = [&](bool visible) {
      QByteArray out;
      QStringList args{"search"};
      if (visible) args << "--onlyvisible";
      // The search takes a pattern; ^ and $ make it match the whole instance name and not a part
      // of it.
      x->run("xdotool", args << "--classname" << "^" + instance + "$", &out);
      return QString::fromLatin1(out).split('\n', Qt::SkipEmptyParts);
    };
    // Runs in two stages: first the new window is found whether mapped or not, then it has to
    // become visible. The id is kept between rounds, so a later round carries on with the same
    // window.
    EXPECT_TRUE(waitUntil(
        [&] {
          for (const QString& w : search(false))
            if (!windows.contains(w.trimmed())) id = w.trimmed();
          if (id.isEmpty()) return false;
          if (search(true).contains(id)) return true;
          // Openbox just started may drop a map request: ask again.
          x->run("xdotool", {"windowmap", id});
          return false;
        },
        kPatienceMs))
        << instance.toStdString() << tree().toStdString();
    windows << id;
    x->run("xdotool", {"windowactivate", "--sync", id});
    // Copies are credited to the application that is active at that moment, so a test may go on
    // only when the switch has really happened.
    EXPECT_TRUE(waitUntil([&] { return active() == id; }, kPatienceMs)) << active().toStdString();
    return id;
  }
  void startProbe() {
    probe.setProcessEnvironment(env());
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    // Error output is dropped, so warnings from Qt or X cannot mix with the JSON lines.
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(kProbe, {});
    ASSERT_TRUE(probe.waitForStarted(kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return probe.canReadLine(); }, kPatienceMs));
    // This also takes the greeting off the stream; otherwise the first ask() could read it as its
    // answer.
    ASSERT_TRUE(QJsonDocument::fromJson(probe.readLine()).object().value("ready").toBool());
  }
  // If several lines have come in, the last one counts. An empty object means that no answer
  // arrived in time, and the values read from it are then 0 or empty.
  QJsonObject ask(const QByteArray& command) {
    probe.write(command + "\n");
    QJsonObject o;
    waitUntil(
        [&] {
          while (probe.canReadLine()) o = QJsonDocument::fromJson(probe.readLine()).object();
          return !o.isEmpty();
        },
        kPatienceMs);
    return o;
  }
  // Waits until the probe has examined every change, at least `changes` of them.
  QJsonArray settled(int changes) {
    waitUntil(
        [&] {
          last = ask("state");
          // `changes` counts what the probe has noticed and `last` is the newest change it has
          // dealt with. Only when both agree is nothing pending, so an unchanged list then proves
          // that a copy was skipped and not just late.
          return last.value("changes").toInt() >= changes && last.value("last") == last.value("changes");
        },
        kPatienceMs);
    EXPECT_GE(last.value("changes").toInt(), changes);
    return last.value("items").toArray();
  }
  int changes() { return ask("state").value("changes").toInt(); }
  void xclip(const QByteArray& data, const QStringList& extra = {}) {
    QProcess p;
    p.setProcessEnvironment(env());
    p.start("xclip", QStringList{"-selection", "clipboard", "-i"} + extra);
    ASSERT_TRUE(p.waitForStarted(kPatienceMs));
    p.write(data);
    // xclip reads its input to the end before it takes the selection, so the channel has to be
    // closed.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(kPatienceMs));  // it serves from the background
  }
  QString pasted() {
    QByteArray out;
    x->run("xclip", {"-o", "-selection", "clipboard"}, &out);
    return QString::fromUtf8(out);
  }
  void offer(const QString& kind) {
    // The process is kept in `clients` because the clipboard content lives in its owner and would
    // vanish with it.
    QProcess& p = clients.emplace_back();
    p.setProcessEnvironment(env());
    p.start(kProbe, {"--offer", kind});
    ASSERT_TRUE(p.waitForStarted(kPatienceMs));
    // The helper's first line of output is the sign to go on; copying or checking earlier could
    // miss the offer.
    ASSERT_TRUE(waitUntil([&] { return p.canReadLine(); }, kPatienceMs));
  }
  static QStringList texts(const QJsonArray& items) {
    QStringList out;
    for (const auto& v : items) out << v.toObject().value("text").toString();
    return out;
  }
};

TEST_F(ClipboardOnX, RecordsCopiesOfTheFrontmostApplication) {
  logo();
  xclip("there before");
  startProbe();
  // The starting count need not be 0, so it is read once, and from then on each copy raises the
  // expected number by one.
  int n = changes();
  EXPECT_TRUE(settled(n).isEmpty());  // what was there at start

  xclip("first");
  QJsonArray items = settled(++n);
  ASSERT_EQ(texts(items), QStringList{"first"});
  EXPECT_EQ(items[0].toObject().value("app").toString(), "Logo");
  const QString firstId = items[0].toObject().value("id").toString();

  xclip("second");
  settled(++n);
  xclip("first");
  items = settled(++n);
  ASSERT_EQ(texts(items), (QStringList{"first", "second"}));
  // Copying the same text again does not lengthen the list: the old entry goes and a new one, with
  // a new id, stands at the top.
  EXPECT_NE(items[0].toObject().value("id").toString(), firstId);

  // Several types at once: blank text with a PNG is the image.
  offer("blank-png");
  // Whatever the number of types offered, this is one change and gives one entry.
  items = settled(++n);
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].toObject().value("kind").toString(), "image");
  EXPECT_EQ(items[0].toObject().value("type").toString(), "image/png");

  xclip("file:///tmp/a.pdf\nfile:///tmp/b.pdf\n", {"-t", "text/uri-list"});
  items = settled(++n);
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0].toObject().value("kind").toString(), "files");
  // Two addresses in one copy stay together as a single entry with two URLs.
  EXPECT_EQ(items[0].toObject().value("urls").toArray().size(), 2);

  // Written back: no new entry, at the top, and another client reads it.
  const QString secondId = items[3].toObject().value("id").toString();
  // The newest comes first, so the list is files, image, "first", "second", and index 3 is the
  // oldest.
  ASSERT_EQ(texts(items)[3], "second");
  ask("copy 3");
  // Not ++n, as the entry is expected at the top without counting on a new change having been
  // noticed.
  items = settled(n);
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0].toObject().value("id").toString(), secondId);
  EXPECT_EQ(pasted(), "second");
  // By now the probe may have noticed its own writing as a change. Asking for the current count
  // and waiting until it is dealt with shows that this does not add a fifth entry.
  items = settled(changes());
  EXPECT_EQ(items.size(), 4);
}

TEST_F(ClipboardOnX, SkipsSecretsNoWindowAndBlockedApplications) {
  logo();
  startProbe();
  int n = changes();
  offer("hint");
  // The offer counts as a change although nothing is kept, so n goes up for skipped copies too.
  EXPECT_TRUE(settled(++n).isEmpty());
  xclip("after the secret");
  ASSERT_EQ(texts(settled(++n)), QStringList{"after the secret"});  // the secret did not come back

  // No active window.
  x->run("xdotool", {"windowminimize", "--sync", active()});
  // Minimizing takes a moment; a copy made too early would still be credited to the logo window.
  ASSERT_TRUE(waitUntil([&] { return active().isEmpty(); }, kPatienceMs)) << active().toStdString();
  xclip("nobody's");
  // Still the one earlier entry: without an active window there is no application to credit, and
  // the copy is left out.
  EXPECT_EQ(settled(++n).size(), 1);

  // An application whose desktop id holds a blocked word.
  logo({"-name", "vaultlogo"});
  // The window's class leads to the entry called "Vault", and neither of those names is blocked.
  // The copy is refused because of the desktop id alone.
  xclip("from the vault");
  EXPECT_EQ(settled(++n).size(), 1);

  // The minimized window has the same instance name; the list of windows seen keeps it from being
  // taken for this new one.
  logo();
  xclip("logo again");
  EXPECT_EQ(texts(settled(++n)), (QStringList{"logo again", "after the secret"}));
}

TEST_F(ClipboardOnX, OffEmptiesAndOnSkipsWhatIsThere) {
  logo();
  startProbe();
  int n = changes();
  xclip("kept");
  ASSERT_EQ(settled(++n).size(), 1);
  // The answer to "off" already shows the empty list, so the earlier entry is dropped at once and
  // not at the next copy.
  EXPECT_TRUE(ask("off").value("items").toArray().isEmpty());
  xclip("while off");
  // Noticed (and counted) while off, before recording starts again.
  EXPECT_TRUE(waitUntil([&] { return changes() > n; }, kPatienceMs));
  // Read afresh, so that the copy made while off belongs to the starting count and not to what is
  // expected next.
  n = changes();
  EXPECT_TRUE(ask("on").value("items").toArray().isEmpty());
  // "while off" is still on the clipboard at this point; starting again must not pick it up, just
  // as with content present when the probe starts.
  EXPECT_TRUE(settled(n).isEmpty());
  xclip("on again");
  EXPECT_EQ(texts(settled(++n)), QStringList{"on again"});
}

}  // namespace

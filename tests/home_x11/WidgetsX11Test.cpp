// The agenda, tasks, notes, weather, launcher, toggles and clipboard widgets
// on the home board of the built program, on an X server of the test's own:
// the board with stored tasks and notes, then a press on a launcher icon
// that starts its desktop entry (which touches a marker file) and lets the
// panel close. Read from screenshots of the root window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/UserDefaults.h"
#include "productivity/NotesManager.h"
#include "productivity/TodoManager.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra;
using namespace pebra::test;

namespace {

constexpr int kCentre = 756;  // of the 1512-pixel screen
const QColor kIcon(0xE0, 0x20, 0xC0);  // the launcher entry's icon

bool isDark(const QImage& img, int x, int y) {
  if (img.isNull() || !img.rect().contains(x, y)) return false;
  const QColor c = img.pixelColor(x, y);
  return c.red() < 45 && c.green() < 45 && c.blue() < 45;
}

// The centre of the pixels of a colour, or none.
std::optional<QPoint> centreOf(const QImage& img, const QColor& colour) {
  qint64 sx = 0, sy = 0, n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) < 30) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  if (n < 100) return std::nullopt;
  return QPoint(int(sx / n), int(sy / n));
}

bool write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST(WidgetsX11, OnTheBoardAndALaunch) {
  if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is missing";
  if (!PrivateDbus::available()) GTEST_SKIP() << "no dbus-daemon";
  PrivateDbus bus;
  ASSERT_TRUE(bus.ok());
  QTemporaryDir home;
  const QString data = home.path() + "/data";

  // The board: two rows of these widgets.
  {
    UserDefaults d(home.path() + "/config/Pebra/defaults.json");
    d.setValue("homeRows", 2);
    d.setValue("homeWidgets", QStringList{"events", "tasks", "notes", "weather", "launcher", "toggles", "clipboard",
                                          "none"});
    d.setValue("sideLeft", QStringLiteral("none"));
    d.setValue("sideRight", QStringLiteral("none"));
    d.setValue("clipboardHistory", true);
    // One application whose icon is a plain magenta square and whose
    // command touches a marker.
    QImage icon(64, 64, QImage::Format_RGB32);
    icon.fill(kIcon);
    ASSERT_TRUE(QDir().mkpath(data + "/applications"));
    ASSERT_TRUE(icon.save(home.path() + "/marker-icon.png"));
    ASSERT_TRUE(write(data + "/applications/org.example.Marker.desktop",
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Marker\nIcon=%1\nExec=touch %2\n")
                          .arg(home.path() + "/marker-icon.png", home.path() + "/launched")
                          .toUtf8()));
    d.setValue("launcherApps", QStringList{data + "/applications/org.example.Marker.desktop"});
    d.flush();
  }
  // Four open tasks (three show) and two notes (the newest shows).
  QList<TodoTask> tasks;
  for (const char* t : {"Call the bank", "Water the plants", "Book the train", "Fourth, hidden"}) {
    TodoTask task = TodoTask::make(7.5e8);
    task.title = t;
    tasks << task;
  }
  ASSERT_TRUE(write(data + "/Pebra/todos.json", TodoManager::encode(tasks)));
  Note older{QUuid::createUuid(), "Old", "older", 7.0e8};
  Note newest{QUuid::createUuid(), "Groceries", "\n\nmilk, eggs\nbread", 7.5e8};
  ASSERT_TRUE(write(data + "/Pebra/notes.json", NotesManager::encode({newest, older})));

  auto x = OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  ASSERT_TRUE(x->whiteDesktop({1512, 982}));
  x->moveMouse(kCentre, 700);
  PebraProcess pebra(*x, home.path(), bus.address());
  ASSERT_TRUE(pebra.start());
  ASSERT_TRUE(waitUntil([&] { return isDark(x->screenshot(), kCentre, 12); }, kPatienceMs)) << "no notch";

  // Open on home; the launcher's icon shows in its slot.
  ASSERT_TRUE(x->moveMouse(kCentre, 40));
  ASSERT_TRUE(x->moveMouse(kCentre, 10));
  QImage shot;
  std::optional<QPoint> icon;
  ASSERT_TRUE(waitUntil([&] { return (icon = centreOf(shot = x->screenshot(), kIcon)).has_value(); }, kPatienceMs))
      << "no launcher icon";
  ASSERT_TRUE(saveShot(shot, "home-x11/widgets-board.png"));

  // A press starts the entry and the panel closes.
  ASSERT_TRUE(x->moveMouse(icon->x(), icon->y()));
  ASSERT_TRUE(x->run("xdotool", {"click", "1"}));
  EXPECT_TRUE(waitUntil([&] { return QFile::exists(home.path() + "/launched"); }, kPatienceMs)) << "nothing started";
  EXPECT_TRUE(waitUntil([&] { return !centreOf(x->screenshot(), kIcon); }, kPatienceMs)) << "the panel stayed open";
}

}  // namespace

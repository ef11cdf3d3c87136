// The tasks page in the built program on an X server of the test's own:
// opened on hover over a tasks file with an overdue, a later and a done
// task, a row opening the detail in view mode, its "Edit" chip switching to
// edit mode with the due date's switch on and its picker.
// What shows is read from screenshots; the clicks are XTest clicks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OnX.h"
#include "core/Moments.h"
#include "core/UserDefaults.h"
#include "productivity/TodoManager.h"

using namespace pebra::test;
using pebra::TodoManager;

namespace {

// The box of the pixels of a rectangle close to a colour; empty when none.
QRect boxOf(const QImage& img, QRect r, const QColor& want, int tolerance = 40) {
  QRect box;
  r &= img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (near(img.pixelColor(x, y), want, tolerance)) box |= QRect(x, y, 1, 1);
  return box;
}

const QColor kOrange("#ff9f0a");
const QColor kGreen("#34c759");
const QRect kPanel(300, 30, 912, 400);

class TasksX11 : public ::testing::Test, public OnX {
 protected:
  void SetUp() override {
    if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
    ASSERT_TRUE(bus.ok());
    pebra::UserDefaults d(home.path() + "/config/Pebra/defaults.json");
    d.setValue("welcomeSeen", true);
    d.setValue("pebra.lang", "en");
    d.setValue("startPanel", "tasks");
    d.setValue("tasksStart", "All");
    d.flush();
    const double now = pebra::secondsSince2001Now();
    QList<TodoManager::Task> tasks;
    const auto task = [&](const QString& title, std::optional<double> due, bool done) {
      TodoManager::Task t = TodoManager::Task::make(now - 86400);
      t.title = title;
      t.dueDate = due;
      t.done = done;
      tasks.append(t);
      return t;
    };
    task("Send the invoice", now - 3600, false);
    task("Water the plants", now + 86400, false);
    task("Book the flight", now - 7200, true);
    ASSERT_TRUE(QDir().mkpath(home.path() + "/data/Pebra"));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TodoManager::encode(tasks));
  }
  QString file() const { return home.path() + "/data/Pebra/todos.json"; }
};

}  // namespace

TEST_F(TasksX11, ListThenTheDetailInViewAndEditMode) {
  ASSERT_TRUE(launch()) << "no notch";
  ASSERT_TRUE(x11->moveMouse(756, 10));

  // The list: the overdue task's due line in orange.
  QRect overdue;
  const bool listed = waitUntil([&] { return (overdue = boxOf(x11->screenshot(), kPanel, kOrange)).width() > 40; },
                                kPatienceMs);
  shot("tasks-list.png");
  ASSERT_TRUE(listed) << "no overdue task on the tasks page";

  // A click on the row opens its detail in view mode: no orange any more.
  ASSERT_TRUE(click(overdue.center().x(), overdue.center().y()));
  const bool opened = waitUntil([&] { return boxOf(x11->screenshot(), kPanel, kOrange).isEmpty(); }, kPatienceMs);
  shot("tasks-detail-view.png");
  ASSERT_TRUE(opened) << "the row did not open its task";

  // "Edit", the second chip of the top bar (white at 12 % on black), turns
  // white and shows the switches.
  const QRect bar(kPanel.left(), kPanel.top(), 260, overdue.top() - 20 - kPanel.top());
  const QRect chips = boxOf(x11->screenshot(), bar, QColor(31, 31, 31), 4);
  ASSERT_GT(chips.width(), 60) << "no chips";
  ASSERT_TRUE(click(chips.right() - 12, chips.center().y()));
  const bool editing =
      waitUntil([&] { return boxOf(x11->screenshot(), bar, Qt::white, 10).width() > 30; }, kPatienceMs);
  shot("tasks-detail-edit.png");
  ASSERT_TRUE(editing) << "the Edit chip did not switch to edit mode";

  // The task has a due date: its switch is on (green) and the picker shows.
  EXPECT_GT(boxOf(x11->screenshot(), kPanel, kGreen, 30).width(), 20) << "no due-date switch";
}

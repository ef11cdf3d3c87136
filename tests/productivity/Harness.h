#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

#include "core/UserDefaults.h"
#include "productivity/PomodoroManager.h"
#include "settings/AppSettings.h"
#include "support/FakeSounds.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra::test {

// A focus timer over settings of its own and sounds that are only counted.
struct TimerSetup {
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  AppSettings settings{store, [] { return QStringList(); }};
  FakeSounds sounds;
  PomodoroManager timer{settings, sounds};
};

// One view in a window of its own, with ways to find, click and shoot it.
struct ViewHarness {
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> view;

  ~ViewHarness() {
    if (view) view->setParentItem(nullptr);
  }
  // Through child items too: rows made by a repeater have no object parent.
  // Rows of an earlier list, on their way out, are off the window.
  QQuickItem* item(const QString& name, QQuickItem* under = nullptr) {
    for (QObject* o : objectsUnder(under ? under : view.get()))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && i->objectName() == name && i->window()) return i;
    return nullptr;
  }
  static QPoint centre(QQuickItem* i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }
  // Once nothing moves, the window as "productivity/<name>" in the shots folder.
  bool shot(const QString& name) {
    return waitUntilStill(view.get()) && saveShot(window.grabWindow(), "productivity/" + name);
  }
};

}  // namespace pebra::test

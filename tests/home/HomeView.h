#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "core/Qml.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {

// One view of the home folder in a window of its own.
struct HomeView : ::testing::Test {
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> view;

  void load(const char* name, const QVariantMap& props, QSize size) {
    QQmlComponent component(&engine, qmlFile("home", name));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(props)));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    view->setPosition({12, 12});
    view->setSize(QSizeF(size.width() - 24, size.height() - 24));
    window.setColor(QColor(20, 20, 22));
    window.resize(size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  void TearDown() override {
    if (view) view->setParentItem(nullptr);
  }
  QQuickItem* item(const QString& name) { return itemIn(view.get(), name); }
  // The first item named `name` under `in`, rows made by repeaters and
  // list views included.
  static QQuickItem* itemIn(QQuickItem* in, const QString& name) {
    for (QObject* o : test::objectsUnder(in))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && i->objectName() == name) return i;
    return nullptr;
  }
  // The visible items whose names start with `prefix`.
  int countVisible(const QString& prefix) {
    int n = 0;
    for (QObject* o : test::objectsUnder(view.get()))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && i->isVisible() && i->objectName().startsWith(prefix)) ++n;
    return n;
  }
  QString text(const QString& name) {
    QQuickItem* i = item(name);
    return i ? i->property("text").toString() : QStringLiteral("<none>");
  }
  bool visible(const QString& name) {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  void click(const QString& name) {
    QQuickItem* i = item(name);
    ASSERT_TRUE(i && i->isVisible()) << name.toStdString();
    clickOn(i);
  }
  QPoint centreOf(QQuickItem* i) { return i->mapToScene({i->width() / 2, i->height() / 2}).toPoint(); }
  void clickOn(QQuickItem* i) { QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(i)); }
  void pointAt(QQuickItem* i) { QTest::mouseMove(&window, centreOf(i)); }
  // An action for a view's function property that counts its calls as the
  // length of calls' object name.
  QVariant counting(QObject& calls) {
    QJSEngine::setObjectOwnership(&calls, QJSEngine::CppOwnership);
    return QVariant::fromValue(engine.evaluate("(function(c) { return function() { c.objectName += 'x' } })")
                                   .call({engine.newQObject(&calls)}));
  }
  bool shot(const QString& name) {
    return test::waitUntilStill(view.get()) && test::saveShot(window.grabWindow(), "home/" + name);
  }
};

}  // namespace pebra

#pragma once

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>
#include <vector>

#include "core/Qml.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra::test {

// Home widgets in slots of one window on a dark ground, each made from its
// QML file with initial properties.
struct WidgetWindow {
  QQmlEngine engine;
  QQuickWindow window;
  std::vector<std::unique_ptr<QObject>> made;

  QQuickItem* make(const char* name, const QVariantMap& props, QRectF slot) {
    QQmlComponent component(&engine, qmlFile("home", name));
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    QObject* obj = component.createWithInitialProperties(props);
    EXPECT_TRUE(obj) << component.errorString().toStdString();
    if (!obj) return nullptr;
    made.emplace_back(obj);
    auto* item = qobject_cast<QQuickItem*>(obj);
    item->setParentItem(window.contentItem());
    item->setPosition(slot.topLeft());
    item->setSize(slot.size());
    return item;
  }
  void show(QSize size) {
    window.setColor(QColor(20, 20, 22));
    window.resize(size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatienceMs));
  }
  // The first visible-or-not item of that name below `in`, repeater rows too.
  static QQuickItem* find(QQuickItem* in, const QString& name) {
    for (QObject* o : objectsUnder(in))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && i != in && i->objectName() == name && i->window()) return i;
    return nullptr;
  }
  static QString text(QQuickItem* in, const QString& name) {
    QQuickItem* i = find(in, name);
    return i ? i->property("text").toString() : QStringLiteral("<none>");
  }
  static bool visible(QQuickItem* in, const QString& name) {
    QQuickItem* i = find(in, name);
    return i && i->isVisible();
  }
  static QPoint at(QQuickItem* i, QPointF p) { return i->mapToScene(p).toPoint(); }
  void click(QQuickItem* i) {
    ASSERT_TRUE(i && i->isVisible());
    QTest::mouseClick(&window, Qt::LeftButton, {}, at(i, {i->width() / 2, i->height() / 2}));
  }
  bool shot(const QString& name) {
    return waitUntilStill(window.contentItem()) && saveShot(window.grabWindow(), "home/" + name);
  }
  // The views go before the window (and before what they show when the
  // owner calls it first).
  void clear() {
    for (auto& o : made) qobject_cast<QQuickItem*>(o.get())->setParentItem(nullptr);
    made.clear();
  }
  ~WidgetWindow() { clear(); }
};

struct WidgetViews : ::testing::Test, WidgetWindow {};

}  // namespace pebra::test

// The open panel's context menu as a window: it opens where it is asked to,
// without script errors, takes the keyboard (on X; see the snapping X
// tests) and closes on Escape.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "core/Qml.h"
#include "support/TestEnv.h"

using namespace pebra;

TEST(ContextMenu, OpensWithoutScriptErrorsAndEscapeCloses) {
  QQmlEngine engine;
  QList<QQmlError> errors;
  QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { errors += w; });
  QQmlComponent component(&engine, qmlFile("notch", "NotchRootViewMenu"));
  std::unique_ptr<QObject> menu(component.createWithInitialProperties(
      {{"entries", QVariantList{QVariantMap{{"kind", "button"}, {"id", "quit"}, {"title", "Quit"}}}}}));
  ASSERT_TRUE(menu) << component.errorString().toStdString();
  auto* window = qobject_cast<QWindow*>(menu.get());
  ASSERT_TRUE(window);

  QMetaObject::invokeMethod(menu.get(), "openAt", Q_ARG(QVariant, QVariant(QPointF(40, 60))));
  for (const QQmlError& e : errors) ADD_FAILURE() << e.toString().toStdString();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->position(), QPoint(40, 60));
  EXPECT_TRUE(window->property("takesKeyboard").toBool());

  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

// Closed once the menu and its submenu have both gone, whichever goes first,
// and the menu goes without a script error.
TEST(ContextMenu, ClosedOnceItAndItsSubmenuHaveGone) {
  for (const bool submenuFirst : {false, true}) {
    SCOPED_TRACE(submenuFirst);
    QQmlEngine engine;
    QList<QQmlError> errors;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { errors += w; });
    QQmlComponent component(&engine, qmlFile("notch", "NotchRootViewMenu"));
    std::unique_ptr<QObject> menu(component.create());
    ASSERT_TRUE(menu) << component.errorString().toStdString();
    auto* window = qobject_cast<QWindow*>(menu.get());
    auto* sub = menu->property("sub").value<QWindow*>();
    ASSERT_TRUE(window && sub);
    QSignalSpy closed(menu.get(), SIGNAL(closed()));
    window->show();
    sub->show();
    (submenuFirst ? sub : window)->hide();
    EXPECT_EQ(closed.count(), 0);
    (submenuFirst ? window : sub)->hide();
    EXPECT_EQ(closed.count(), 1);
    menu.reset();
    EXPECT_EQ(closed.count(), 1);
    for (const QQmlError& e : errors) ADD_FAILURE() << e.toString().toStdString();
  }
}

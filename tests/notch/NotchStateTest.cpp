/*
 * Exercises the open, pinned, page and height state of NotchController, first from C++ and then
 * through a small QML object. Signal spies check that a change is published once and that a call
 * without effect publishes nothing. The pin guards the open state: close() has no effect until the
 * pin is released.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include "notch/NotchController.h"

using pebra::NotchController;

namespace {

// Counts from the moment it is built. Construct it after the set-up calls, or their signals are
// counted too.
struct Spies {
  explicit Spies(NotchController& c)
      : open(&c, &NotchController::isOpenChanged),
        pinned(&c, &NotchController::pinnedChanged),
        view(&c, &NotchController::activeViewChanged) {}
  QSignalSpy open, pinned, view;
};

TEST(NotchController, StartsClosedUnpinnedOnPomodoro) {
  NotchController c;
  EXPECT_FALSE(c.isOpen());
  EXPECT_FALSE(c.pinned());
  EXPECT_EQ(c.activeView(), "pomodoro");
  EXPECT_EQ(c.openPanelHeight(), 200);
}

// Covers the four combinations of open and pinned. Only open and unpinned leads to a change and a
// signal.
TEST(NotchController, CloseRespectsPinAndPublishesOnlyARealChange) {
  struct Case {
    bool open, pinned;
    bool openAfter;
    int openSignals;
  };
  const Case cases[] = {
      {true, false, false, 1},   // closes
      {true, true, true, 0},     // pinned: stays open
      {false, false, false, 0},  // already closed: nothing published
      {false, true, false, 0},
  };
  for (const Case& k : cases) {
    NotchController c;
    // Each row gets its own controller, brought into its starting state before the spies attach,
    // so the counts below come from close() alone.
    c.setPinned(k.pinned);
    c.setIsOpen(k.open);
    Spies s(c);
    c.close();
    EXPECT_EQ(c.isOpen(), k.openAfter) << k.open << k.pinned;
    EXPECT_EQ(c.pinned(), k.pinned);
    EXPECT_EQ(s.open.count(), k.openSignals) << k.open << k.pinned;
    EXPECT_EQ(s.pinned.count(), 0);
  }
}

// Pinning a closed panel opens it, while unpinning leaves it open. The open count therefore stays
// at 1 through three toggles.
TEST(NotchController, TogglePinOpensWhenPinningAndNeverCloses) {
  NotchController c;
  Spies s(c);
  c.togglePin();  // closed -> pinned and open
  EXPECT_TRUE(c.pinned());
  EXPECT_TRUE(c.isOpen());
  EXPECT_EQ(s.pinned.count(), 1);
  EXPECT_EQ(s.open.count(), 1);

  c.togglePin();  // open pinned -> unpinned, still open
  EXPECT_FALSE(c.pinned());
  EXPECT_TRUE(c.isOpen());
  EXPECT_EQ(s.pinned.count(), 2);
  EXPECT_EQ(s.open.count(), 1);

  c.togglePin();  // open unpinned -> pinned, open untouched
  EXPECT_TRUE(c.pinned());
  EXPECT_EQ(s.open.count(), 1);
  // The same call is tried on both sides of an unpin: ignored while pinned, then effective. The
  // final count of 2 is one opening and one closing.
  c.close();
  EXPECT_TRUE(c.isOpen());
  c.togglePin();
  c.close();
  EXPECT_FALSE(c.isOpen());
  EXPECT_EQ(s.open.count(), 2);
}

TEST(NotchController, SettersPublishOnChangeOnly) {
  NotchController c;
  Spies s(c);
  // Already the starting page, so no signal. Of the three calls only the first "media" is a
  // change.
  c.setActiveView("pomodoro");
  c.setActiveView("media");
  c.setActiveView("media");
  c.setIsOpen(false);
  EXPECT_EQ(s.view.count(), 1);
  EXPECT_EQ(s.open.count(), 0);
  c.setOpenPanelHeight(312.5);
  EXPECT_EQ(c.openPanelHeight(), 312.5);
}

TEST(NotchStateQml, ControllerAndSideItemsAreReadableFromQml) {
  QQmlEngine engine;
  NotchController c;
  c.setOpenPanelHeight(240);
  // The context does not take ownership, so the controller must outlive the object whose bindings
  // read it. That holds because obj is declared last and destroyed first.
  engine.rootContext()->setContextProperty("controller", &c);
  QQmlComponent component(&engine);
  component.setData(R"(
    import QtQml
    import Pebra.Notch.Sides
    QtObject {
      property bool open: controller.isOpen
      property string view: controller.activeView
      property int kinds: SideItems.rawValues.length
      property string cpuTitle: SideItems.title("cpu")
      property string unknownTitle: SideItems.title("CPU")
      function pin() { controller.togglePin() }
      function height() { return controller.openPanelHeight }
      function setHeight(h) { controller.openPanelHeight = h }
    })",
                    QUrl("qrc:/test/State.qml"));
  std::unique_ptr<QObject> obj(component.create());
  // A QML error gives a null object here, and the component's error text is then the only clue.
  ASSERT_TRUE(obj) << component.errorString().toStdString();
  EXPECT_EQ(obj->property("view").toString(), "pomodoro");
  QVariant height;
  // Functions declared in QML without types take and return QVariant, so the call must use that
  // type to be found.
  QMetaObject::invokeMethod(obj.get(), "height", Q_RETURN_ARG(QVariant, height));
  EXPECT_EQ(height.toDouble(), 240);
  QMetaObject::invokeMethod(obj.get(), "setHeight", Q_ARG(QVariant, 310));
  EXPECT_EQ(c.openPanelHeight(), 310);
  EXPECT_EQ(obj->property("kinds").toInt(), 13);
  // Lookup by raw value is case sensitive: "cpu" has a title, while "CPU" gives an empty one.
  EXPECT_FALSE(obj->property("cpuTitle").toString().isEmpty());
  EXPECT_TRUE(obj->property("unknownTitle").toString().isEmpty());
  QMetaObject::invokeMethod(obj.get(), "pin");
  EXPECT_TRUE(c.pinned());
  // The property was bound when the object was created. It turns true only if isOpen notifies QML
  // when togglePin() opens the panel.
  EXPECT_TRUE(obj->property("open").toBool());
}

}  // namespace

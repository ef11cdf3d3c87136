/*
 * Support for tests that drive the shared settings window. The fixture's SetUp installs fakes for
 * the active window and for capture, open() goes through the real controller, and find(),
 * waitFor() and click() then work on the live QML items by objectName. The controller and settings
 * are shared by all tests, so TearDown closes the window and waits for its tail before the fakes
 * go.
 */
#pragma once

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "core/UserDefaults.h"
#include "platform/ActiveWindow.h"
#include "platform/CaptureHiding.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "support/FakeActiveWindow.h"
#include "support/FakeCapture.h"
#include "support/QuickSettle.h"

namespace pebra::test {

// A picker's option values, "-" for a divider, and its option texts.
inline QList<QVariant> values(const QVariantList& options) {
  QList<QVariant> out;
  for (const QVariant& o : options) {
    const QVariantMap m = o.toMap();
    out << (m.value("divider").toBool() ? QVariant("-") : m.value("value"));
  }
  return out;
}

inline QStringList texts(const QVariantList& options) {
  QStringList out;
  for (const QVariant& o : options) out << o.toMap().value("text").toString();
  return out;
}

// The shared settings window controller with a fake active window and
// capture facility; every window it opened is closed, and its tail run,
// when the test ends.
class SettingsWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto active = std::make_unique<FakeActiveWindow>();
    // Taken before the move, which empties the unique_ptr. The installed facility owns the fake,
    // so this pointer is good only until the reset in TearDown.
    this->active = active.get();
    platform::ActiveWindows::install(std::move(active));
    auto capture = std::make_unique<FakeCapture>();
    this->capture = capture.get();
    platform::WindowCapture::install(std::move(capture));
    UserDefaults::standard().setValue(QStringLiteral("pebra.lang"), QStringLiteral("en"));
  }
  void TearDown() override {
    // First, because the close tail may still ask the active-window fake to bring an earlier
    // window back.
    closeAndSettle();
    controller().onboardingOpen = nullptr;
    platform::WindowCapture::reset();
    platform::ActiveWindows::reset();
  }

  static SettingsWindowController& controller() { return SettingsWindowController::shared(); }
  static AppSettings& settings() { return AppSettings::shared(); }

  QQuickWindow* open(const std::optional<QString>& panel = std::nullopt,
                     const std::optional<SettingsTab>& tab = std::nullopt) {
    controller().show(settings(), panel, tab);
    return qobject_cast<QQuickWindow*>(controller().window());
  }
  // Closes the window and waits for its tail.
  void closeAndSettle() {
    // The spy exists before the close, so no signal is missed. With no window there is no tail to
    // wait for, hence the early return.
    QSignalSpy tail(&controller(), &SettingsWindowController::windowChanged);
    if (!controller().window()) return;
    controller().performClose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
  }
  QQuickItem* find(const QString& name) const {
    auto* w = qobject_cast<QQuickWindow*>(controller().window());
    if (!w) return nullptr;
    for (QObject* o : objectsUnder(w->contentItem()))
      if (o->objectName() == name) return qobject_cast<QQuickItem*>(o);
    return nullptr;
  }
  // Waits for an item of that name on the current page.
  QQuickItem* waitFor(const QString& name) const {
    QQuickItem* item = nullptr;
    return QTest::qWaitFor([&] { return (item = find(name)) != nullptr; }, kPatienceMs) ? item : nullptr;
  }
  static void click(QQuickItem* item, QPointF at = {-1, -1}) {
    QQuickWindow* w = item->window();
    // Any negative x means the centre, whatever y is: a 184 by 30 item is pressed at (92, 15).
    const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, item->mapToScene(local).toPoint());
  }

  FakeActiveWindow* active = nullptr;
  FakeCapture* capture = nullptr;
};

}  // namespace pebra::test

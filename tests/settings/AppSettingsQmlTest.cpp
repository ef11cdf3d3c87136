/*
 * Runs a small QML object whose completion handler assigns to the shared settings, then reads the
 * results back in C++ from the getters, the QML bindings and the stored keys. The writes happen
 * inside create(), so anything to be compared with the state before them has to be read earlier.
 * The settings object and the defaults are the process-wide ones, so the values written here stay
 * in them afterwards.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include "core/UserDefaults.h"
#include "settings/AppSettings.h"

using namespace pebra;

namespace {

// QML writes run the setters of the shared settings object, which stores
// them in the standard defaults (a temporary file in tests).
TEST(AppSettingsQmlTest, QmlWritesRunTheSetters) {
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(R"(
    import QtQml
    import Pebra.Settings
    QtObject {
      property int bars: AppSettings.barCount
      property int headerCount: AppSettings.headerButtons.length
      Component.onCompleted: {
        AppSettings.barCount = 40
        AppSettings.sideLeft = "cpu"
        AppSettings.sideRight = "nothing"
        AppSettings.menuBarReadings = ["temp", "cpu"]
        AppSettings.pomodoroMinutes = {"focus": 30}
        AppSettings.shortcutIDs = null
        AppSettings.shortcutIDs = ["a"]
        AppSettings.headerButtons = AppSettings.headerButtons.slice(1)
        AppSettings.setShortcut("center", 9, 6144)
      }
    })",
                    QUrl("qrc:/test/Settings.qml"));
  ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
  // Has to be read before create(), because the handler slices off the first header button; taken
  // later, headerBefore - 1 would be one too few.
  const int headerBefore = int(AppSettings::shared().headerButtons().size());
  std::unique_ptr<QObject> object(component.create());
  ASSERT_TRUE(object) << qPrintable(component.errorString());

  AppSettings& s = AppSettings::shared();
  UserDefaults& d = UserDefaults::standard();
  EXPECT_EQ(s.barCount(), 40);
  // The binding was first evaluated before the handler ran, so it shows 40 only if the setter
  // emitted its change signal.
  EXPECT_EQ(object->property("bars").toInt(), 40);
  EXPECT_EQ(d.value("waveformBarCount").toLongLong(), 40);
  EXPECT_EQ(s.sideLeft(), SideItem::cpu);
  EXPECT_EQ(d.stringValue("sideLeft"), "cpu");
  EXPECT_EQ(s.sideRight(), SideItem::battery);  // names no side item: refused
  EXPECT_EQ(s.menuBarReadings(), (QList<Reading>{Reading::temp, Reading::cpu}));
  EXPECT_EQ(s.pomodoroMinutes(), (AppSettings::PhaseMinutes{{"focus", 30}}));
  EXPECT_EQ(s.shortcutIDs(), QStringList{"a"});
  EXPECT_EQ(s.headerButtons().size(), headerBefore - 1);
  EXPECT_EQ(object->property("headerCount").toInt(), headerBefore - 1);
  EXPECT_EQ(decodeStrip(d.dataValue("headerButtonsJSON")), s.headerButtons());
  EXPECT_EQ(s.activeShortcuts()[SnapLayout::center], (Shortcut{9, 6144}));
}

}  // namespace

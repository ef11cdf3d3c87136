/*
 * Drives the General page of the settings window through its items and checks what reaches the
 * settings, the autostart entry on disk and the onboarding window. The option lists are tested on
 * their own first; the other tests open the page through the fixture, find items by object name
 * and mostly invoke their signals directly instead of clicking. The entry on disk and the panel
 * sources outlive a single test, so SetUp clears or saves them and TearDown puts them back. A test
 * that needs the page in two states closes the window, changes the surroundings and opens the page
 * again.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItemGrabResult>
#include <QSignalSpy>

#include "SettingsWindowSupport.h"
#include "alerts/BluetoothManager.h"
#include "alerts/NotchAlertCenter.h"
#include "core/Localization.h"
#include "core/LoginItem.h"
#include "notch/strips/NotchButton.h"
#include "settings/GeneralOptions.h"
#include "settings/SettingsView.h"
#include "settings/WelcomeView.h"
#include "settings/WelcomeWindow.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"

namespace pebra {
namespace {

using test::kPatienceMs;

using test::texts;
using test::values;

TEST(GeneralOptionsTest, PickerChoices) {
  // The labels expected below are English, so the language is set before a list is built.
  UserDefaults::standard().setValue("pebra.lang", "en");
  EXPECT_EQ(values(GeneralOptions::languageOptions()), (QList<QVariant>{"system", "en", "vi", "zh"}));
  EXPECT_EQ(texts(GeneralOptions::languageOptions()), (QStringList{"System", "English", "Tiếng Việt", "中文"}));

  // Photos only with a photo server; then the divider and "Last used tab".
  for (bool photos : {false, true}) {
    const QVariantList options = GeneralOptions::startPageOptions(NotchAction::panelIDs(photos));
    // Without photos 11 + 2 = 13 entries, with them 14. This asserts, because the fixed indexes
    // below would run off a shorter list.
    ASSERT_EQ(options.size(), (photos ? 12 : 11) + 2) << photos;
    EXPECT_EQ(options.first().toMap().value("text"), "Home");
    EXPECT_EQ(options[3].toMap().value("text"), "Shelf");
    // Third from the end is the last real page: photos when it is offered, otherwise clipboard.
    EXPECT_EQ(options[options.size() - 3].toMap().value("value"), photos ? "photos" : "clipboard");
    EXPECT_EQ(values(options).mid(options.size() - 2), (QList<QVariant>{"-", QString()}));
    EXPECT_EQ(options.last().toMap().value("text"), "Last used tab");
  }

  EXPECT_EQ(values(GeneralOptions::sideOptions()),
            (QList<QVariant>{"date", "clock", "lunar", "event", "weather", "battery", "cpu", "gpu", "memory", "temp",
                             "network", "water", "none"}));
  EXPECT_EQ(texts(GeneralOptions::sideOptions()).mid(0, 2), (QStringList{"Date", "Time"}));
  EXPECT_EQ(texts(GeneralOptions::sideOptions()).last(), "None");

  // Two decimals are expected even for whole seconds: 1 gives "1.00s".
  const std::pair<double, const char*> delays[] = {{0, "0.00s"}, {0.05, "0.05s"}, {0.18, "0.18s"},
                                                   {0.35, "0.35s"}, {1, "1.00s"}};
  for (const auto& [seconds, text] : delays) EXPECT_EQ(GeneralOptions::delayText(seconds), text);
}

class GeneralTabTest : public test::SettingsWindowFixture {
 protected:
  // The base goes first. An autostart entry left by an earlier run would make the login switch
  // start as on, so it is removed here.
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    QFile::remove(LoginItem::entryPath());
    before = controller().sources;
  }
  void TearDown() override {
    if (QWindow* w = WelcomeWindow::shared().window()) w->close();
    SettingsWindowFixture::TearDown();
    controller().sources = before;
    const QString dir = QFileInfo(LoginItem::entryPath()).absolutePath();
    // The login test puts a plain file where the autostart folder belongs. If an assertion ends
    // that test early the file is still there, and later tests could not create the entry.
    if (QFileInfo(dir).isFile()) QFile::remove(dir);
    QFile::remove(LoginItem::entryPath());
    // Unlike the sources, these settings are not saved beforehand: each one the tests change is
    // written back to a fixed value.
    settings().setStartPanel("home");
    settings().setSideLeft(SideItem::date);
    settings().setSideRight(SideItem::battery);
    settings().setOpenHoverDelay(0.18);
    settings().setHideFromCapture(false);
    settings().setLanguageOverride("en");
  }
  // Opens the window on this page and waits for its login switch, so a non-null result means that
  // the page has loaded and find can be used.
  QQuickItem* general() {
    if (!open(std::nullopt, SettingsTab::general)) return nullptr;
    return waitFor("launchAtLogin");
  }
  // Invokes picked by name, without opening the list. Only the handler is exercised, and nothing
  // here checks that the value is among the choices.
  static void pick(QQuickItem* picker, const QVariant& value) {
    QMetaObject::invokeMethod(picker, "picked", Q_ARG(QVariant, value));
  }
  // Reads the text on display and not the setting, which shows that the picker follows the stored
  // value. A missing box gives a text that fails the comparison instead of a crash.
  static QString shown(QQuickItem* picker) {
    auto* box = picker->findChild<QQuickItem*>("picker");
    return box ? box->property("displayText").toString() : QString("<no box>");
  }
  // The item of that name on the page shown (a page left behind may not be
  // deleted yet).
  QQuickItem* shownItem(const QString& name) const {
    QQuickItem* found = nullptr;
    // Searches again until a visible match turns up, as the new page may still be loading; the
    // result is null after kPatienceMs. If several matches are visible, the last one counts.
    QTest::qWaitFor(
        [&] {
          auto* w = qobject_cast<QQuickWindow*>(controller().window());
          for (QObject* o : w ? test::objectsUnder(w->contentItem()) : QList<QObject*>{})
            if (o->objectName() == name) {
              auto* item = qobject_cast<QQuickItem*>(o);
              if (item && item->isVisible()) found = item;
            }
          return found != nullptr;
        },
        kPatienceMs);
    return found;
  }
  GeneralOptions* options() const {
    auto* view = controller().window() ? controller().window()->findChild<SettingsView*>() : nullptr;
    return view ? view->general() : nullptr;
  }

  // The sources a test installs can point at an alert centre on its own stack, gone by the time
  // TearDown runs, so the saved ones must go back.
  std::optional<PanelSources> before;
};

TEST_F(GeneralTabTest, PickersAndTheSliderWriteTheirSettings) {
  ASSERT_TRUE(general());
  QQuickItem* start = find("startPanel");
  QQuickItem* left = find("sideLeft");
  QQuickItem* right = find("sideRight");
  QQuickItem* slider = find("hoverDelay");
  ASSERT_TRUE(start && left && right && slider);

  // "Last used tab" stores the empty string.
  pick(start, QString());
  EXPECT_EQ(settings().startPanel(), "");
  EXPECT_EQ(UserDefaults::standard().value("startPanel").toString(), "");
  EXPECT_EQ(shown(start), "Last used tab");
  // The stored id and the label differ: "tray" is shown as "Shelf".
  pick(start, "tray");
  EXPECT_EQ(shown(start), "Shelf");

  // The same item on both sides: both pickers show it.
  pick(left, "cpu");
  pick(right, "cpu");
  EXPECT_EQ(settings().sideLeft(), SideItem::cpu);
  EXPECT_EQ(settings().sideRight(), SideItem::cpu);
  EXPECT_EQ(shown(left), "CPU");
  EXPECT_EQ(shown(right), "CPU");

  // The slider moves in steps of 0.05 between 0 and 1; the text follows.
  auto* handle = slider->findChild<QQuickItem*>("slider");
  ASSERT_TRUE(handle);
  // 0.33 is 6.6 steps and rounds to 7, giving 0.35; 0.62 is 12.4 steps and rounds to 12, giving
  // 0.6; 1.4 ends at the upper limit.
  const std::pair<double, double> moves[] = {{0.33, 0.35}, {0.0, 0.0}, {1.4, 1.0}, {0.62, 0.6}};
  for (const auto& [to, stored] : moves) {
    // Setting the value from code does not emit moved, which a slider sends only for user input,
    // so the next line invokes it.
    handle->setProperty("value", to);
    QMetaObject::invokeMethod(handle, "moved");
    // Multiples of 0.05 are not exact in binary, hence the tolerance.
    EXPECT_NEAR(settings().openHoverDelay(), stored, 1e-9) << to;
  }
  EXPECT_EQ(find("hoverDelayValue")->property("text").toString(), "0.60s");
  // Here the setting changes without the slider, and the text must follow that as well.
  settings().setOpenHoverDelay(1);
  EXPECT_EQ(find("hoverDelayValue")->property("text").toString(), "1.00s");

  // The language applies to the page at once.
  pick(find("language"), "vi");
  EXPECT_EQ(settings().languageOverride(), "vi");
  EXPECT_EQ(UserDefaults::standard().value("pebra.lang").toString(), "vi");
  // L looks the text up in the current language, so this line alone would also pass if both sides
  // were still English; the next line rules that out.
  EXPECT_EQ(shown(start), L("panel.tray"));
  EXPECT_NE(shown(start), "Shelf");
}

TEST_F(GeneralTabTest, PreviewOnlyWithTheAlertCentre) {
  // No alert centre: header, the two pickers and the footer only.
  PanelSources sources;
  controller().sources = sources;
  ASSERT_TRUE(general());
  QQuickItem* preview = find("sidesPreview");
  ASSERT_TRUE(preview);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_TRUE(find("sideLeft")->isVisible());
  // The sources are exchanged only while no page is open; the page opened next then starts with
  // the alert centre.
  closeAndSettle();

  // Declared in order of use: alerts is given the addresses of the objects above it, and locals
  // are destroyed in reverse order.
  test::FakeBluetooth bt;
  test::FakePower power;
  power.setBattery(64, false, false);
  BluetoothManager bluetooth(&bt, &power);
  NotchAlertCenter alerts(settings(), bluetooth, &power, &bt);
  alerts.start();
  sources.alerts = &alerts;
  controller().sources = sources;
  settings().setSideLeft(SideItem::battery);
  ASSERT_TRUE(general());
  preview = find("sidesPreview");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, kPatienceMs));
  EXPECT_EQ(preview->property("notchWidth").toDouble(), 190);
  EXPECT_EQ(preview->property("closedHeight").toDouble(), 32);
  // The preview follows the pickers at once.
  EXPECT_EQ(preview->property("leftItem").toString(), "battery");
  pick(find("sideRight"), "clock");
  EXPECT_EQ(preview->property("rightItem").toString(), "clock");
  // The charge set on the fake power source above.
  EXPECT_EQ(preview->property("powerPercent").toInt(), 64);
  // The window has to go before alerts is destroyed at the end of the test, since the sources it
  // was opened with point there.
  closeAndSettle();
}

TEST_F(GeneralTabTest, TwoLineSwitchesKeepTheirTrackInTheRow) {
  // A wrapped help line settles after the first layout; the track must
  // follow the row's final height, not stay where the first pass put it.
  ASSERT_TRUE(general());
  // Positions are settled while frames are prepared, so they are read only once the window is
  // exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(controller().window(), kPatienceMs));
  for (const char* name : {"notchFollows", "hideFromCapture"}) {
    QQuickItem* row = find(name);
    ASSERT_TRUE(row) << name;
    QQuickItem* track = row->findChild<QQuickItem*>("switchTrack");
    ASSERT_TRUE(track);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          // Row and track have different parents, so their middles are compared in scene
          // coordinates. The wait allows for the late layout pass; after a timeout the message
          // prints where row, holder and track ended up.
          const qreal rowMiddle = row->mapToScene(QPointF(0, row->height() / 2)).y();
          const qreal trackMiddle = track->mapToScene(QPointF(0, track->height() / 2)).y();
          return std::abs(rowMiddle - trackMiddle) < 1;
        },
        kPatienceMs))
        << name << " row " << row->mapToScene(QPointF(0, 0)).y() << "+" << row->height() << " holder "
        << track->parentItem()->mapToScene(QPointF(0, 0)).y() << "+" << track->parentItem()->height() << " track "
        << track->mapToScene(QPointF(0, 0)).y();
  }
}

TEST_F(GeneralTabTest, LoginSwitchShowsTheStatusAndTheError) {
  ASSERT_TRUE(general());
  QQuickItem* login = find("launchAtLogin");
  QQuickItem* error = find("loginError");
  ASSERT_TRUE(login && error);
  EXPECT_FALSE(login->property("checked").toBool());
  EXPECT_FALSE(error->isVisible());

  // On: the autostart entry runs this executable, and the switch shows it.
  QMetaObject::invokeMethod(login, "toggled", Q_ARG(bool, true));
  EXPECT_TRUE(QFileInfo::exists(LoginItem::entryPath()));
  EXPECT_TRUE(LoginItem::enabled());
  EXPECT_TRUE(login->property("checked").toBool());
  QMetaObject::invokeMethod(login, "toggled", Q_ARG(bool, false));
  EXPECT_FALSE(QFileInfo::exists(LoginItem::entryPath()));
  EXPECT_FALSE(login->property("checked").toBool());

  // An autostart folder that cannot be made: the error in red, the switch off.
  const QString dir = QFileInfo(LoginItem::entryPath()).absolutePath();
  QDir(dir).removeRecursively();
  {
    // Opening for writing creates a plain file under the folder's name, and it stays after blocker
    // closes. Creating the folder then fails even for root, whom missing write permission would
    // not stop.
    QFile blocker(dir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  QMetaObject::invokeMethod(login, "toggled", Q_ARG(bool, true));
  // The switch shows the real state of the entry, not the state that was asked for.
  EXPECT_FALSE(login->property("checked").toBool());
  EXPECT_TRUE(error->isVisible());
  EXPECT_FALSE(error->property("text").toString().isEmpty());
  EXPECT_EQ(error->property("color").value<QColor>(), QColor("#FF3B30"));

  // The error stays across tab switches, and goes with the next success.
  controller().nav().setTab(SettingsTab::about);
  ASSERT_TRUE(waitFor("aboutLicenses"));
  controller().nav().setTab(SettingsTab::general);
  ASSERT_TRUE(shownItem("loginError"));
  // login and error still point at items of the page that was left, so both are looked up again,
  // among visible items only.
  login = shownItem("launchAtLogin");
  ASSERT_TRUE(login);
  EXPECT_FALSE(login->property("checked").toBool());
  error = shownItem("loginError");
  // With the plain file gone the folder can be made again, and the same toggle succeeds.
  QFile::remove(dir);
  QMetaObject::invokeMethod(login, "toggled", Q_ARG(bool, true));
  EXPECT_TRUE(login->property("checked").toBool());
  EXPECT_FALSE(error->isVisible());

  // A new window reads the status afresh, without the error.
  closeAndSettle();
  ASSERT_TRUE(general());
  EXPECT_TRUE(find("launchAtLogin")->property("checked").toBool());
}

TEST_F(GeneralTabTest, CaptureSwitchIsDisabledWhereCaptureCannotBeHidden) {
  // Where hiding is possible, the switch writes the setting.
  ASSERT_TRUE(general());
  QQuickItem* capture = find("hideFromCapture");
  ASSERT_TRUE(capture);
  EXPECT_TRUE(capture->isEnabled());
  EXPECT_FALSE(find("captureUnavailable")->isVisible());
  QMetaObject::invokeMethod(capture, "toggled", Q_ARG(bool, true));
  EXPECT_TRUE(settings().hideFromCapture());
  closeAndSettle();

  // On X11 it cannot: disabled, with the note; a click changes nothing and
  // the stored value stays.
  platform::WindowCapture::install(std::make_unique<platform::X11CaptureHiding>());
  ASSERT_TRUE(general());
  capture = find("hideFromCapture");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(capture->window(), kPatienceMs));
  EXPECT_FALSE(capture->isEnabled());
  // The switch still shows the choice stored in the first half, though it has no effect here.
  EXPECT_TRUE(capture->property("checked").toBool());
  QQuickItem* note = find("captureUnavailable");
  ASSERT_TRUE(note && note->isVisible());
  EXPECT_EQ(note->property("text").toString(), "Not available on this system");
  // A real click this time: a disabled item gets no mouse input, which is the point of the check.
  // Invoking toggled would bypass that.
  click(capture->findChild<QQuickItem*>("switchTrack"));
  EXPECT_TRUE(settings().hideFromCapture());
  EXPECT_TRUE(UserDefaults::standard().value("hideFromCapture").toBool());
}

TEST_F(GeneralTabTest, BothReviewButtonsOpenTheOnboarding) {
  ASSERT_TRUE(general());
  QQuickItem* permissions = find("reviewPermissions");
  QQuickItem* hello = find("reviewHello");
  ASSERT_TRUE(permissions && hello);
  EXPECT_EQ(permissions->property("text").toString(), "Review");
  EXPECT_EQ(hello->property("text").toString(), "Review");

  QMetaObject::invokeMethod(permissions, "clicked");
  ASSERT_TRUE(WelcomeWindow::shared().view());
  EXPECT_EQ(WelcomeWindow::shared().view()->step(), WelcomeStep::permissions);
  // The onboarding is still open on the permissions step, so this button has to move it to the
  // hello step and not merely show it.
  QMetaObject::invokeMethod(hello, "clicked");
  ASSERT_TRUE(WelcomeWindow::shared().view());
  EXPECT_EQ(WelcomeWindow::shared().view()->step(), WelcomeStep::hello);
  // Closing the onboarding keeps the process regular: settings is open.
  QSignalSpy tail(&WelcomeWindow::shared(), &WelcomeWindow::windowChanged);
  WelcomeWindow::shared().window()->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
  EXPECT_TRUE(controller().wantsRegular());
}

}  // namespace
}  // namespace pebra

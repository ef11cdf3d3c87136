/*
 * Tests the settings pages in two ways: option lists, labels and rounding as plain functions, and
 * whole tabs opened in a settings window. The window tests open a tab, wait for a named item, then
 * click it or invoke its signal, and compare the stored setting with what the page shows.
 * Settings, user defaults, the controller and the installed platform services are shared by the
 * process, so tests set the values they rely on and put several back at the end. Services are
 * replaced by fakes that record calls, such as URLs opened, beeps and registered hot keys.
 */
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "SettingsWindowSupport.h"
#include "platform/Bell.h"
#include "platform/UrlOpener.h"
#include "settings/AboutOptions.h"
#include "settings/MenuBarOptions.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsView.h"
#include "snapping/LayoutIconShape.h"
#include "snapping/SnapFakes.h"
#include "snapping/WindowOptions.h"
#include "support/FakeBell.h"
#include "support/FakeUrlOpener.h"

namespace pebra {
namespace {

using test::kPatienceMs;

using test::texts;
using test::values;

// --- Form building blocks

TEST(SettingsFormTest, OptionIndexFindsTheShownOptionOrNone) {
  // The divider takes up a place in the list, so the 30-minute option has index 2, not 1.
  const QVariantList options{SettingsForm::option("Off", 0), SettingsForm::divider(),
                             SettingsForm::option("Every 30 minutes", 30), SettingsForm::option("On", true),
                             SettingsForm::option("Home", "home")};
  struct Case {
    QVariant value;
    int index;
  };
  const Case cases[] = {
      {0, 0},           {30, 2},      {30.0, 2},  // QML hands numbers over as double
      {45, -1},         {true, 3},    {"home", 4}, {"30", -1},  // a text is no number
      {QVariant(), -1},
  };
  // The match is by kind as well as value: 30 and 30.0 are the same number, but true finds only
  // the bool option and the text "30" finds nothing. An invalid value gives -1 too, rather than
  // the divider or the option holding 0.
  for (const Case& c : cases) EXPECT_EQ(SettingsForm::optionIndex(options, c.value), c.index) << c.value.toString().toStdString();
}

TEST(SettingsFormTest, PageTitlesAndSteps) {
  // The titles and labels depend on the language, so it is fixed before any text is compared.
  UserDefaults::standard().setValue("pebra.lang", "en");
  EXPECT_EQ(SettingsForm::pageTitle("tray"), "Shelf");
  // A name without spaces is one word: its first letter is raised and the rest lowered, so the
  // inner capital is lost.
  EXPECT_EQ(SettingsForm::pageTitle("dropActions"), "Dropactions");
  EXPECT_EQ(SettingsForm::pageTitle("my page"), "My Page");
  const QVariantList pages = SettingsForm::pageOptions();
  ASSERT_EQ(pages.size(), NotchAction::panelIDs().size());
  EXPECT_EQ(pages.first().toMap().value("value"), "home");
  EXPECT_EQ(pages.first().toMap().value("text"), "Home");

  // The value goes to the nearest step and stays within the bounds: 0.33 / 0.05 = 6.6, which
  // rounds to 7 steps or 0.35. NaN has no nearest step and falls to the lower bound, 4 in the last
  // line.
  EXPECT_DOUBLE_EQ(SettingsForm::stepped(0.33, 0, 1, 0.05), 0.35);
  EXPECT_DOUBLE_EQ(SettingsForm::stepped(1.4, 0, 1, 0.05), 1);
  EXPECT_DOUBLE_EQ(SettingsForm::stepped(-3, 0, 1, 0.05), 0);
  EXPECT_DOUBLE_EQ(SettingsForm::stepped(std::nan(""), 4, 12, 1), 4);
}

// --- Alerts

TEST(AlertsBranchTest, ReminderOptions) {
  UserDefaults::standard().setValue("pebra.lang", "en");
  // Off is stored as 0 here. The "-" entries are how the helper lists a divider.
  EXPECT_EQ(values(SettingsView::standOptions()), (QList<QVariant>{0, "-", 30, 45, 60, 90, 120}));
  EXPECT_EQ(values(SettingsView::waterOptions()), (QList<QVariant>{0, "-", 30, 60, 90, 120}));
  EXPECT_EQ(texts(SettingsView::standOptions())[2], "Every 30 minutes");
  EXPECT_EQ(texts(SettingsView::standOptions())[0], "Off");

  const QVariantList bedtime = SettingsView::bedtimeOptions();
  // Bedtimes are minutes counted from midnight and run on past 1440 into the next day, so the list
  // stays ascending: 1470 is 0:30 and 1560 is 2:00. Off is -1 here, unlike the 0 of the other two
  // reminders.
  EXPECT_EQ(values(bedtime), (QList<QVariant>{-1, "-", 1260, 1290, 1320, 1350, 1380, 1410, 1440, 1470, 1500, 1530, 1560}));
  EXPECT_EQ(texts(bedtime).mid(2), (QStringList{"21:00", "21:30", "22:00", "22:30", "23:00", "23:30", "0:00", "0:30",
                                                "1:00", "1:30", "2:00"}));
  // Labels wrap at 1440 and work for minutes that are not offered: 1445 - 1440 = 5.
  EXPECT_EQ(SettingsView::bedtimeLabel(1445), "0:05");
  EXPECT_TRUE(SettingsView::remindFooter(9, 18).contains("between 9:00 and 18:00,"));
}

class AlertsTabTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    ASSERT_TRUE(open(std::nullopt, SettingsTab::alerts));
  }
  // The option of that text, picked as a click in the pop-up would.
  void pick(QQuickItem* picker, const QString& text) {
    const QVariantList options = picker->property("options").toList();
    for (const QVariant& o : options)
      if (o.toMap().value("text") == text) {
        // Emits the picker's own signal with the option's value, so the page's handler runs
        // without a pop-up being opened.
        QMetaObject::invokeMethod(picker, "picked", Q_ARG(QVariant, o.toMap().value("value")));
        return;
      }
    ADD_FAILURE() << "no option " << text.toStdString();
  }
};

TEST_F(AlertsTabTest, PickersStoreTheirValues) {
  // Only the first lookup waits; once one picker is there, the others on the page can be found at
  // once.
  QQuickItem* stand = waitFor("remindStand");
  QQuickItem* water = find("remindWater");
  QQuickItem* sleep = find("remindSleep");
  ASSERT_TRUE(stand && water && sleep);
  struct Case {
    QQuickItem* picker;
    const char* text;
    const char* key;
    int stored;
  };
  const Case cases[] = {
      {stand, "Off", "remindStand", 0},     {water, "Off", "remindWater", 0},
      {sleep, "Off", "remindSleep", -1},    {sleep, "0:30", "remindSleep", 1470},
      {sleep, "2:00", "remindSleep", 1560}, {stand, "Every 45 minutes", "remindStand", 45},
  };
  for (const Case& c : cases) {
    pick(c.picker, c.text);
    EXPECT_EQ(UserDefaults::standard().value(c.key).toInt(), c.stored) << c.key << " " << c.text;
    // The picker must follow the stored value, so its index is worked out anew from the options it
    // offers. For 0:30 that means looking up 1470.
    EXPECT_EQ(c.picker->property("selectedIndex").toInt(),
              SettingsForm::optionIndex(c.picker->property("options").toList(), c.stored));
  }
  EXPECT_FALSE(texts(water->property("options").toList()).contains("Every 45 minutes"));

  // A stored value that is not offered shows no selection.
  settings().setRemindStand(50);
  EXPECT_EQ(stand->property("selectedIndex").toInt(), -1);
  auto* box = stand->findChild<QQuickItem*>("picker");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->property("displayText").toString(), "");
}

TEST_F(AlertsTabTest, SwitchesAndTheFooterFollowTheSettings) {
  QQuickItem* power = waitFor("alertPower");
  ASSERT_TRUE(power);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(power->window(), kPatienceMs));
  // A known start: the first click has to switch off, the second on again.
  settings().setAlertPower(true);
  auto* track = power->findChild<QQuickItem*>("switchTrack");
  ASSERT_TRUE(track);
  click(track);
  EXPECT_FALSE(settings().alertPower());
  EXPECT_FALSE(UserDefaults::standard().value("alertPower").toBool());
  EXPECT_FALSE(power->property("checked").toBool());
  click(track);
  EXPECT_TRUE(settings().alertPower());

  // Searches the text of every object in the window, since the footer is not looked up by name.
  // The callers pass the hours with the words around them to avoid matching another label.
  auto footerShows = [&](const QString& hours) {
    for (QObject* o : test::objectsUnder(power->window()->contentItem()))
      if (o->property("text").toString().contains(hours)) return true;
    return false;
  };
  settings().setDayStart(9);
  settings().setDayEnd(18);
  EXPECT_TRUE(footerShows("between 9:00 and 18:00,"));
  // Changed while the page is open, so the footer has to be bound to the setting and not built
  // once.
  settings().setDayStart(7);
  EXPECT_TRUE(footerShows("between 7:00 and 18:00,"));
  settings().setDayStart(9);
}

// --- Menu bar

TEST(MenuBarOptionsTest, SwitchingAReadingKeepsTheFixedOrder) {
  using R = Reading;
  struct Case {
    const char* name;
    QList<R> current;
    R reading;
    bool on;
    QList<R> after;
  };
  const Case cases[] = {
      {"on, into place", {R::memory, R::cpu}, R::battery, true, {R::cpu, R::memory, R::battery}},
      {"off", {R::cpu, R::gpu}, R::cpu, false, {R::gpu}},
      {"the last one off", {R::fans}, R::fans, false, {}},
      {"on again", {R::cpu}, R::cpu, true, {R::cpu}},
      {"all", {R::cpu, R::gpu, R::memory, R::temp, R::fans, R::network, R::storage}, R::battery, true,
       enumName::allCases<Reading>()},
  };
  // The result is put in the enum's order whatever order came in: memory, cpu plus battery gives
  // cpu, memory, battery. Switching on a reading that is already on adds no duplicate, and the
  // last one may be switched off, leaving an empty list.
  for (const Case& c : cases) EXPECT_EQ(MenuBarOptions::toggled(c.current, c.reading, c.on), c.after) << c.name;
  // The overload for names leaves the list as it was when it does not know the name.
  EXPECT_EQ(MenuBarOptions::toggled(QStringList{"cpu"}, "heart", true), QStringList{"cpu"});
}

class MenuBarTabTest : public test::SettingsWindowFixture {};

// A sampling service as the page reads it: `now`, per reading.
class FakeStats : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantMap now READ now NOTIFY nowChanged)

 public:
  QVariantMap now() const { return m_now; }
  void publish(const QString& cpu) {
    // Replaces the whole map before the signal goes out, because bindings read `now` again as soon
    // as they are notified. Readings other than cpu are absent from it.
    m_now = {{"cpu", QVariantMap{{"value", cpu}}}};
    emit nowChanged();
  }

 signals:
  void nowChanged();

 private:
  QVariantMap m_now;
};

TEST_F(MenuBarTabTest, LiveValuesFollowTheSamplesOnlyWithAService) {
  // Kept to be put back at the end: the controller is shared, and the sources set below point to a
  // local object.
  const std::optional<PanelSources> before = controller().sources;
  ASSERT_TRUE(open(std::nullopt, SettingsTab::menuBar));
  ASSERT_TRUE(waitFor("reading.cpu"));
  EXPECT_FALSE(find("live.cpu"));  // icon and title only
  // The window is closed before the sources change, so the next one is opened with the service
  // already in place.
  closeAndSettle();

  FakeStats stats;
  PanelSources sources;
  sources.stats = &stats;
  controller().sources = sources;
  stats.publish("12%");
  ASSERT_TRUE(open(std::nullopt, SettingsTab::menuBar));
  QQuickItem* live = waitFor("live.cpu");
  ASSERT_TRUE(live);
  EXPECT_EQ(live->property("text").toString(), "12%");
  stats.publish("47%");
  EXPECT_EQ(live->property("text").toString(), "47%");
  // The service has no gpu sample: the label exists but stays empty.
  EXPECT_EQ(find("live.gpu")->property("text").toString(), "");
  // Closed while `stats` is still alive, since the page is bound to it.
  closeAndSettle();
  controller().sources = before;
}

TEST_F(MenuBarTabTest, RowsAndTheGraphOptions) {
  UserDefaults::standard().setValue("pebra.lang", "en");
  // Stored out of order on purpose; switching battery on below must also bring cpu before memory.
  settings().setMenuBarReadings({Reading::memory, Reading::cpu});
  settings().setMenuBarGraph(true);
  ASSERT_TRUE(open(std::nullopt, SettingsTab::menuBar));
  QQuickItem* battery = waitFor("reading.battery");
  ASSERT_TRUE(battery);
  EXPECT_TRUE(find("reading.cpu")->property("checked").toBool());
  EXPECT_FALSE(battery->property("checked").toBool());
  // Sends the row's signal directly. The row's `checked` changes only because the page stores the
  // reading and the binding comes back with it.
  QMetaObject::invokeMethod(battery, "toggled", Q_ARG(bool, true));
  EXPECT_EQ(UserDefaults::standard().value("menuBarReadings").toStringList(),
            (QStringList{"cpu", "memory", "battery"}));
  EXPECT_TRUE(battery->property("checked").toBool());

  QQuickItem* cores = find("menuBarCores");
  QQuickItem* number = find("menuBarNumber");
  QQuickItem* interval = find("menuBarInterval");
  ASSERT_TRUE(cores && number && interval);
  EXPECT_TRUE(cores->isVisible() && number->isVisible());
  // Set to false before the graph goes off, so the check below can tell a kept value from one that
  // was reset when its row was hidden.
  settings().setMenuBarCores(false);
  settings().setMenuBarGraph(false);
  EXPECT_FALSE(cores->isVisible());
  EXPECT_FALSE(number->isVisible());
  EXPECT_TRUE(interval->isVisible());
  EXPECT_FALSE(settings().menuBarCores());  // hidden, kept

  EXPECT_EQ(texts(interval->property("options").toList()), (QStringList{"1 s", "2 s", "5 s"}));
  // The value arrives as a double, as QML would send it, and has to match the third option, index
  // 2.
  QMetaObject::invokeMethod(interval, "picked", Q_ARG(QVariant, 5.0));
  EXPECT_EQ(settings().menuBarInterval(), 5.0);
  EXPECT_EQ(interval->property("selectedIndex").toInt(), 2);
  // Puts the shared settings back for the tests that follow.
  settings().setMenuBarGraph(true);
  settings().setMenuBarInterval(2);
}

// --- About

class AboutTabTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    auto urls = std::make_unique<test::FakeUrlOpener>();
    // install() takes the ownership, so only a plain pointer is kept for reading the recorded
    // URLs. It must not be used after reset() in TearDown.
    opener = urls.get();
    platform::Urls::install(std::move(urls));
  }
  void TearDown() override {
    SettingsWindowFixture::TearDown();
    AboutOptions::setLicenseFolders(AboutOptions::licenseFolders());
    platform::Urls::reset();
  }
  test::FakeUrlOpener* opener = nullptr;
};

TEST_F(AboutTabTest, VersionLicencesAndNoPaymentBlock) {
  QFile cmake(QStringLiteral(PEBRA_SOURCE_DIR) + "/CMakeLists.txt");
  ASSERT_TRUE(cmake.open(QIODevice::ReadOnly));
  // The expected version is read from the project() line of the build file, so raising the version
  // there needs no change here.
  const auto match = QRegularExpression(R"(project\(Pebra VERSION ([0-9.]+))").match(QString::fromUtf8(cmake.readAll()));
  ASSERT_TRUE(match.hasMatch());
  EXPECT_EQ(AboutOptions::version(), match.captured(1));

  ASSERT_TRUE(open(std::nullopt, SettingsTab::about));
  QQuickItem* version = waitFor("aboutVersion");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->property("text").toString(), "Version " + match.captured(1));
  // The default build names no project address: no address, copy or
  // payment block.
  ASSERT_TRUE(AboutOptions::address().isEmpty());
  EXPECT_FALSE(find("aboutAddress")->isVisible());
  EXPECT_FALSE(find("aboutCopy")->isVisible());

  // The build tree's licences file opens; without one nothing happens.
  QQuickItem* licences = find("aboutLicenses");
  ASSERT_TRUE(licences);
  QMetaObject::invokeMethod(licences, "clicked");
  ASSERT_EQ(opener->opened.size(), 1);
  EXPECT_TRUE(opener->opened.first().isLocalFile());
  EXPECT_TRUE(opener->opened.first().toLocalFile().endsWith("/Licenses.txt"));
  QTemporaryDir empty;
  // With only an empty folder to search, the second click must add nothing: the count stays at the
  // 1 left by the first.
  AboutOptions::setLicenseFolders({empty.path()});
  QMetaObject::invokeMethod(licences, "clicked");
  EXPECT_EQ(opener->opened.size(), 1);
}

// --- Windows

TEST(LayoutIconTest, TilesAndSymbols) {
  EXPECT_EQ(LayoutIconShape::symbol("nextDisplay"), "display");
  EXPECT_EQ(LayoutIconShape::symbol("previousDisplay"), "display");
  EXPECT_EQ(LayoutIconShape::symbol("center"), "dot.square");
  EXPECT_EQ(LayoutIconShape::symbol("restore"), "arrow.uturn.backward");
  // An empty symbol name means the layout has no symbol; the half and corner layouts are drawn as
  // tiles instead.
  EXPECT_EQ(LayoutIconShape::symbol("leftHalf"), "");
  // The tiles divide an area of 20 by 12 that starts at (2, 2), as maximize shows. The left half
  // is 10 wide; the bottom right quarter starts at 2 + 10 = 12 across and 2 + 6 = 8 down.
  EXPECT_EQ(LayoutIconShape::tile(SnapLayout::leftHalf), QRectF(2, 2, 10, 12));
  EXPECT_EQ(LayoutIconShape::tile(SnapLayout::bottomRight), QRectF(12, 8, 10, 6));
  EXPECT_EQ(LayoutIconShape::tile(SnapLayout::maximize), QRectF(2, 2, 20, 12));
}

TEST(WindowOptionsTest, TrustIsReadEveryTwoSecondsOnlyWhileMissing) {
  bool trusted = false;
  // The check is passed in as a function and reads the local flag by reference, so flipping the
  // flag acts like the user granting trust while the page is open.
  WindowOptions options(AppSettings::shared(), [&] { return trusted; });
  EXPECT_FALSE(options.trusted());
  EXPECT_TRUE(options.polling());
  trusted = true;
  // Nothing announces the change, so it is seen only at the next poll. Polling then has to stop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return options.trusted(); }, kPatienceMs));
  EXPECT_FALSE(options.polling());

  // Trust that is there from the start must not begin any polling.
  WindowOptions already(AppSettings::shared(), [] { return true; });
  EXPECT_TRUE(already.trusted());
  EXPECT_FALSE(already.polling());
}

class WindowsTabTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    auto bell = std::make_unique<test::FakeBell>();
    // The local variable hides the member of the same name, hence `this->`. The pointer has to be
    // taken before the move hands the fake over.
    this->bell = bell.get();
    platform::SystemBell::install(std::move(bell));
    settings().setSnapKeys(true);
    settings().setSnapShortcuts({});
    // Registers the default combinations before the tab opens, so every test starts from the same
    // 19 hot keys.
    SnapHotkeys::shared().set(settings().activeShortcuts());
    QQuickWindow* w = open(std::nullopt, SettingsTab::windows);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kPatienceMs));
  }
  void TearDown() override {
    SettingsWindowFixture::TearDown();
    settings().setSnapShortcuts({});
    platform::SystemBell::reset();
  }
  // A key press as X reports it: key code and modifier state.
  void press(quint32 xKeycode, quint32 xState, Qt::Key key = Qt::Key_unknown) {
    QWindow* w = controller().window();
    // The Qt modifiers are left empty on purpose; key code and state travel in the event's native
    // fields. The recorder therefore has to read those, and a combination needs no Qt key at all.
    // sendEvent delivers at once, so callers can check the result on the next line.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, xKeycode, 0, xState);
    QCoreApplication::sendEvent(w, &event);
  }
  // Waits, because after a tab switch or with the rows shown again the field may not exist yet.
  // The two helpers below use the result unchecked.
  QQuickItem* field(const char* layout) { return waitFor(QString("field.") + layout); }
  QString fieldText(const char* layout) { return field(layout)->property("text").toString(); }
  bool recording(const char* layout) { return field(layout)->property("active").toBool(); }

  test::SnapFakes fakes;
  test::FakeBell* bell = nullptr;
};

TEST_F(WindowsTabTest, RecordingTakesACombinationAwayFromItsOtherLayout) {
  ASSERT_TRUE(field("rightHalf"));
  EXPECT_EQ(fakes.hotKeys->registered.size(), 19);
  click(field("rightHalf"));
  ASSERT_TRUE(recording("rightHalf"));
  EXPECT_EQ(fieldText("rightHalf"), "Press keys");
  EXPECT_TRUE(fakes.hotKeys->registered.isEmpty());  // nothing fires while keys are pressed

  // A letter alone beeps and keeps recording; so does the Control key
  // pressed on its own, silently.
  press(37, 0x04, Qt::Key_Control);
  EXPECT_EQ(bell->beeps, 0);
  press(38, 0);
  EXPECT_EQ(bell->beeps, 1);
  EXPECT_TRUE(recording("rightHalf"));

  // Control + option + left arrow.
  press(113, 0x0C);
  EXPECT_FALSE(recording("rightHalf"));
  // The X key code 113 is stored as 123, the numbering that shortcuts use.
  EXPECT_EQ(settings().snapShortcuts().value("rightHalf"), (Shortcut{123, Shortcut::control | Shortcut::option}));
  // The loser gets an empty shortcut stored for it. Without an entry it would fall back to its
  // default and claim the same combination again.
  EXPECT_EQ(settings().snapShortcuts().value("leftHalf"), Shortcut{});
  EXPECT_EQ(fieldText("leftHalf"), "None");
  EXPECT_TRUE(field("leftHalf")->property("dim").toBool());
  EXPECT_EQ(fieldText("rightHalf"), "\u2303\u2325\u2190");
  // The hot keys are back: every layout but the one left without.
  EXPECT_EQ(fakes.hotKeys->registered.size(), 18);
}

TEST_F(WindowsTabTest, BackspaceClearsEscapeCancelsRestoreBringsDefaults) {
  ASSERT_TRUE(field("topHalf"));
  QQuickItem* restore = find("restoreDefaults");
  ASSERT_TRUE(restore);
  EXPECT_FALSE(restore->isVisible());

  click(field("topHalf"));
  press(9, 0, Qt::Key_Escape);
  EXPECT_FALSE(recording("topHalf"));
  // Cancelling stores nothing, not even the unchanged default, so the layout goes on using its
  // default.
  EXPECT_TRUE(settings().snapShortcuts().isEmpty());
  EXPECT_EQ(fieldText("topHalf"), "\u2303\u2325\u2191");

  click(field("topHalf"));
  press(22, 0, Qt::Key_Backspace);
  EXPECT_FALSE(recording("topHalf"));
  EXPECT_EQ(fieldText("topHalf"), "None");
  EXPECT_EQ(settings().snapShortcuts().value("topHalf"), Shortcut{});
  // Cleared means unregistered: the old combination reaches no layout.
  EXPECT_EQ(fakes.hotKeys->press(126, Shortcut::control | Shortcut::option), std::nullopt);
  // The button shows only while something differs from the defaults, and a cleared shortcut counts
  // as a difference.
  EXPECT_TRUE(restore->isVisible());

  QMetaObject::invokeMethod(restore, "clicked");
  // Restoring removes the entries instead of writing the defaults into them.
  EXPECT_TRUE(settings().snapShortcuts().isEmpty());
  EXPECT_EQ(fieldText("topHalf"), "\u2303\u2325\u2191");
  EXPECT_FALSE(restore->isVisible());
}

TEST_F(WindowsTabTest, RecordingEndsWithFocusTabOrWindow) {
  // A second recorder ends the first.
  click(field("leftHalf"));
  click(field("bottomHalf"));
  EXPECT_FALSE(recording("leftHalf"));
  EXPECT_TRUE(recording("bottomHalf"));
  // The first recorder's end must not bring the hot keys back while the second is still recording.
  EXPECT_TRUE(fakes.hotKeys->registered.isEmpty());

  // Ctrl+Q goes to the recorder, not to the window's close command.
  QTest::keyClick(controller().window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(controller().window());
  EXPECT_TRUE(recording("bottomHalf"));

  // A tab switch ends it and gives the hot keys back.
  controller().nav().setTab(SettingsTab::alerts);
  // The page goes away some time after the switch, so the count is waited for and not read at
  // once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.hotKeys->registered.size() == 19; }, kPatienceMs));

  // So does closing the window mid-recording.
  controller().nav().setTab(SettingsTab::windows);
  click(field("leftHalf"));
  ASSERT_TRUE(recording("leftHalf"));
  EXPECT_TRUE(fakes.hotKeys->registered.isEmpty());
  closeAndSettle();
  // The hot keys belong to the process and not to the window, so a recorder that is destroyed
  // while active still has to give them back.
  EXPECT_EQ(fakes.hotKeys->registered.size(), 19);
}

TEST_F(WindowsTabTest, ShortcutsSwitchHidesTheRows) {
  ASSERT_TRUE(field("restore"));
  int rows = 0;
  // Counts the rows by the start of their name; the 19 match the hot keys registered with the
  // defaults.
  for (QObject* o : test::objectsUnder(qobject_cast<QQuickWindow*>(controller().window())->contentItem()))
    if (o->objectName().startsWith("layout.")) ++rows;
  EXPECT_EQ(rows, 19);
  settings().setSnapKeys(false);
  // The rows leave the item tree altogether and are not just invisible, so the lookup has to come
  // back empty. The switch itself stays, as it is the way to get them back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !find("field.restore"); }, kPatienceMs));
  EXPECT_TRUE(find("snapKeys")->isVisible());
  settings().setSnapKeys(true);
  EXPECT_TRUE(field("restore"));
}

}  // namespace
}  // namespace pebra

#include "SettingsPagesTest.moc"

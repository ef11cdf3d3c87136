/*
 * Checks the Layout tab from the outside, first as a whole in the settings window and then section
 * by section in small windows. The fixture supplies its own pomodoro timer and translate model and
 * switches pages through the navigation object; Section loads one QML file with the managers given
 * to it. Controls are worked by invoking their signals or by real clicks and keys, and each effect
 * is followed through to the manager and the stored defaults. Fake clocks and a loopback server
 * keep timing and network replies under the tests' control.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "SettingsWindowSupport.h"
#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "home/HomeWidget.h"
#include "platform/HttpsClient.h"
#include "productivity/PomodoroManager.h"
#include "services/WeatherManager.h"
#include "settings/HomeSettings.h"
#include "settings/SettingsNav.h"
#include "shelf/ClipboardManager.h"
#include "shelf/TrayManager.h"
#include "support/FakeClock.h"
#include "support/FakeFrontmostApp.h"
#include "support/FakeSounds.h"
#include "support/LoopbackHttps.h"
#include "support/TestEnv.h"
#include "translate/TranslateModel.h"

namespace pebra {
namespace {

using test::kPatienceMs;

// The Layout tab in the settings window, with managers of the test's own.
class LayoutTabTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    before = controller().sources;
    settings().setHomeRows(2);
    settings().setHomeWidgets(homeWidget::defaults());
    settings().setPanelParts({});
    settings().setPomodoroMinutes({});
    settings().setLauncherApps({});
    // Only the timer and the translate model are supplied; the other sources keep their default
    // values. The pages still have to show their options with no more than this.
    PanelSources s;
    s.pomodoro = &timer;
    s.translate = &translate;
    controller().sources = s;
  }
  void TearDown() override {
    SettingsWindowFixture::TearDown();
    controller().sources = before;
  }
  // Gives null both when the window cannot be opened and when it is not exposed in time, so one
  // assertion covers the two.
  QQuickWindow* openAt(const QString& panel) {
    QQuickWindow* w = open(panel, SettingsTab::home);
    return w && QTest::qWaitForWindowExposed(w, kPatienceMs) ? w : nullptr;
  }
  bool shown(const QString& name) const {
    QQuickItem* item = find(name);
    return item && item->isVisible();
  }
  // A visible item of that name, once there is one.
  QQuickItem* waitShown(const QString& name) const {
    QQuickItem* item = nullptr;
    const bool ok = QTest::qWaitFor(
        [&] {
          // Cleared on each pass, because a page change can destroy items between polls and a
          // pointer kept from an earlier pass could dangle. The window is looked up afresh for the
          // same reason.
          item = nullptr;
          auto* w = qobject_cast<QQuickWindow*>(controller().window());
          if (!w) return false;
          // The walk does not stop at the first match, so with several visible items of one name
          // the last one found is returned.
          for (QObject* o : test::objectsUnder(w->contentItem()))
            if (auto* i = qobject_cast<QQuickItem*>(o); i && o->objectName() == name && i->isVisible()) item = i;
          return item != nullptr;
        },
        kPatienceMs);
    return ok ? item : nullptr;
  }

  std::optional<PanelSources> before;
  // The timer and the translate model receive the fakes as constructor arguments, so each fake is
  // declared before the object that uses it and is destroyed after it.
  test::FakeSounds sounds;
  PomodoroManager timer{settings(), sounds};
  test::FakeClock clock;
  TranslateModel translate{settings(), clock};
};

TEST_F(LayoutTabTest, EachPageShowsItsHeaderRowsAndOptions) {
  ASSERT_TRUE(openAt("home"));
  struct Case {
    const char* panel;
    bool restore;
    bool rows;
    const char* options;  // an item the page's options show, or none
  };
  const Case cases[] = {
      {"home", true, true, "dayStart"},       {"media", true, false, "waveSection"},
      {"pomodoro", true, false, "length.focus"}, {"tray", false, false, "shelfMax"},
      {"translate", true, false, "translateFrom"}, {"bluetooth", true, false, "alertBluetooth"},
      {"stats", true, false, "alertSystem"},   {"tasks", true, false, "tasksStart"},
      {"notes", true, false, "notesSize"},     {"clipboard", false, false, "clipKeep"},
      {"photos", false, false, "photosOptions"}, {"screentime", true, false, nullptr},
      {"elsewhere", false, false, nullptr},
  };
  for (const Case& c : cases) {
    controller().nav().setPanel(c.panel);
    // The page's own option item is awaited first, as it shows that the switch has arrived. The
    // header checks after it look once and do not wait.
    if (c.options) EXPECT_TRUE(waitShown(c.options)) << c.panel;
    ASSERT_TRUE(waitShown("layoutEditor")) << c.panel;
    EXPECT_EQ(shown("restoreDefaults"), c.restore) << c.panel;
    EXPECT_EQ(shown("homeRows"), c.rows) << c.panel;
    EXPECT_EQ(shown("homeSettings"), std::string(c.panel) == "home") << c.panel;
    if (!c.options) {
      QQuickItem* options = waitShown("panelOptions");
      ASSERT_TRUE(options) << c.panel;
      // A page without options keeps the container visible but empty, so its height is tested and
      // not its visibility. This holds for an unknown page id as well.
      EXPECT_TRUE(QTest::qWaitFor([&] { return options->implicitHeight() == 0; }, kPatienceMs)) << c.panel;
    }
  }
  // The rows picker: 1, 2 and 3, the stored one chosen, a press stored.
  controller().nav().setPanel("home");
  QQuickItem* rows = waitShown("homeRows");
  ASSERT_TRUE(rows);
  EXPECT_EQ(test::values(rows->property("options").toList()), (QList<QVariant>{1, 2, 3}));
  // The picker reports positions, not values: two stored rows sit at index 1 of 1, 2, 3.
  EXPECT_EQ(rows->property("selectedIndex").toInt(), 1);
  QMetaObject::invokeMethod(rows, "picked", Q_ARG(QVariant, 3));
  EXPECT_EQ(UserDefaults::standard().value("homeRows").toInt(), 3);
  EXPECT_EQ(controller().nav().panel(), "home");
}

TEST_F(LayoutTabTest, WithoutManagersNoEditorAndHomeWithoutItsMediaSection) {
  // Without a value at all, unlike the fixture's partly filled sources, the tab takes the
  // application's managers to be absent.
  controller().sources = std::nullopt;
  ASSERT_TRUE(openAt("home"));
  ASSERT_TRUE(waitShown("launcherSection"));
  EXPECT_FALSE(shown("layoutEditor"));
  EXPECT_TRUE(shown("homeRows"));
  EXPECT_TRUE(shown("restoreDefaults"));
  EXPECT_FALSE(shown("mediaWidgetSection"));
  EXPECT_TRUE(shown("weatherSection"));

  controller().nav().setPanel("media");
  // The home section going away marks the end of the page change. Without this wait the negative
  // checks below could read the old page.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("homeSettings"); }, kPatienceMs));
  EXPECT_TRUE(shown("restoreDefaults"));
  // The options need the managers, while restoring works on settings alone and stays available.
  EXPECT_FALSE(shown("panelOptions"));
  EXPECT_FALSE(shown("waveSection"));
  EXPECT_FALSE(shown("homeRows"));
}

TEST_F(LayoutTabTest, RestoreButtonOnHome) {
  settings().setHomeRows(3);
  QList<HomeWidget> board = homeWidget::defaults();
  std::swap(board[0], board[5]);
  // The board differs by a swap and by a replaced widget, and the row count differs too, so one
  // press has to bring back order, content and rows.
  board[7] = HomeWidget::weather;
  settings().setHomeWidgets(board);
  ASSERT_TRUE(openAt("home"));
  QQuickItem* button = waitShown("restoreDefaults");
  ASSERT_TRUE(button);
  // The click is aimed at the button's position at that moment, so a layout still in motion could
  // make it miss.
  ASSERT_TRUE(test::waitUntilStill(button->window()->contentItem()));
  click(button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings().homeRows() == 2; }, kPatienceMs));
  EXPECT_EQ(settings().homeWidgets(), homeWidget::defaults());
  EXPECT_EQ(UserDefaults::standard().value("homeRows").toInt(), 2);
  EXPECT_EQ(UserDefaults::standard().value("homeWidgets").toStringList(),
            homeWidget::rawValues(homeWidget::defaults()));
  // The old layout fades out and is gone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("restoreFade"); }, kPatienceMs));
}

TEST_F(LayoutTabTest, FocusStepperReloadsOnlyAnIdleTimerAtItsFullLength) {
  ASSERT_TRUE(openAt("pomodoro"));
  QQuickItem* focus = waitShown("length.focus");
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->property("valueText").toString(), "25 min");
  EXPECT_EQ(waitShown("length.shortBreak")->property("valueText").toString(), "5 min");
  EXPECT_EQ(waitShown("length.longBreak")->property("valueText").toString(), "15 min");
  EXPECT_FALSE(find("length.custom"));
  // The default focus length: 25 × 60 = 1500 seconds.
  ASSERT_EQ(timer.remaining(), 1500);

  QMetaObject::invokeMethod(focus, "edited", Q_ARG(double, 26));
  EXPECT_EQ(settings().pomodoroMinutes().value("focus"), 26);
  EXPECT_EQ(UserDefaults::standard().value("pomodoroMinutes").toMap().value("focus").toInt(), 26);
  // The timer is idle and still at its full length, so the new length is loaded at once: 26 × 60 =
  // 1560.
  EXPECT_EQ(timer.remaining(), 26 * 60);
  ASSERT_TRUE(QTest::qWaitFor([&] { return focus->property("valueText").toString() == "26 min"; }, kPatienceMs));

  timer.start();
  timer.tick();
  QMetaObject::invokeMethod(focus, "edited", Q_ARG(double, 30));
  EXPECT_EQ(settings().pomodoroMinutes().value("focus"), 30);
  // One tick has taken the timer to 1559. The new length is stored for later, but the session in
  // progress keeps its remaining time.
  EXPECT_EQ(timer.remaining(), 26 * 60 - 1);
  timer.pause();
  // Paused part-way: still left alone.
  QMetaObject::invokeMethod(focus, "edited", Q_ARG(double, 31));
  EXPECT_EQ(timer.remaining(), 26 * 60 - 1);
}

TEST_F(LayoutTabTest, ColourWellFollowsTheModeAndThePreviewMovesOnlyOnScreen) {
  settings().setWaveformColorModeRaw("artwork");
  ASSERT_TRUE(openAt("media"));
  QQuickItem* mode = waitShown("waveColorMode");
  ASSERT_TRUE(mode);
  EXPECT_FALSE(shown("colorWell"));
  // Invoking the signal stands in for a press on the segment, so the test does not depend on where
  // the control lies.
  QMetaObject::invokeMethod(mode, "picked", Q_ARG(QVariant, QString("custom")));
  EXPECT_EQ(UserDefaults::standard().value("waveformColorMode").toString(), "custom");
  EXPECT_TRUE(waitShown("colorWell"));
  settings().setWaveformColorModeRaw("Artwork");  // not exactly "artwork": the well stays
  EXPECT_TRUE(waitShown("colorWell"));
  // The raw value stays stored as it is, but the picker treats it as custom, which is its first
  // option.
  EXPECT_EQ(mode->property("selectedIndex").toInt(), 0);

  QQuickItem* preview = find("previewWaveform");
  ASSERT_TRUE(preview);
  auto* motion = preview->property("motion").value<QObject*>();
  ASSERT_TRUE(motion);
  // Below the editor, out of the window's sight until scrolled to.
  EXPECT_FALSE(motion->property("active").toBool());
  ASSERT_TRUE(test::scrollIntoView(find("wavePreview")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return motion->property("active").toBool(); }, kPatienceMs));
}

// ---- Sections on their own ------------------------------------------------------

// One section in a window of its own, its properties set before it is built.
struct Section {
  // Members are destroyed in reverse order, so the item goes before the window that displays it
  // and the engine that created it.
  QQmlEngine engine;
  // Mutable because press() is const while QTest::mouseClick needs a window it can change.
  mutable QQuickWindow window;
  std::unique_ptr<QQuickItem> item;

  Section(const QString& name, const QVariantMap& properties) {
    QQmlComponent component(&engine, qmlFile("settings", name));
    // Properties passed at creation are in place before the component completes, so bindings do
    // not first run without their manager. The unique_ptr owns the item; setParentItem() below
    // only gives it a visual parent.
    item.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
    EXPECT_TRUE(item) << component.errorString().toStdString();
    // A constructor cannot use ASSERT_TRUE, as that returns a value, so a failed load leaves the
    // item null and each test asserts on it first.
    if (!item) return;
    window.resize(640, 600);
    item->setWidth(600);
    item->setParentItem(window.contentItem());
    window.show();
  }
  ~Section() {
    // Taken out of the window's scene before either of the two is destroyed.
    if (item) item->setParentItem(nullptr);
  }
  // Finds visible items only, so null means hidden as well as missing. The tests use that to check
  // that something has gone.
  QQuickItem* named(const QString& name) const {
    for (QObject* o : test::objectsUnder(item.get()))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && o->objectName() == name && i->isVisible()) return i;
    return nullptr;
  }
  void press(const QString& name) const {
    // The section has to be at rest, because the click goes to scene coordinates worked out once.
    ASSERT_TRUE(test::waitUntilStill(item.get()));
    QQuickItem* i = named(name);
    ASSERT_TRUE(i) << name.toStdString();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
  }
};

TEST(ShelfOptionsTest, SteppingUpThroughSmallMaximumsLosesNoFile) {
  QTemporaryDir dir;
  UserDefaults defaults(dir.filePath("defaults.json"));
  test::FakeClock clock;
  TrayManager tray(defaults, clock);
  QList<QUrl> files;
  for (int i = 1; i <= 30; ++i) {
    // Numbers start at 1 while the list starts at 0, so files[20] is f21.txt.
    QFile f(dir.filePath(QString("f%1.txt").arg(i, 2, 10, QChar('0'))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    files << QUrl::fromLocalFile(f.fileName());
  }
  tray.add(files);
  ASSERT_EQ(tray.count(), 30);
  // A maximum of 0 means no limit, which is why all thirty files are kept and the stepper shows
  // the infinity sign.
  ASSERT_EQ(tray.maxItems(), 0);

  Section s("ShelfOptions", {{"tray", QVariant::fromValue(&tray)}});
  ASSERT_TRUE(s.item && QTest::qWaitForWindowExposed(&s.window));
  QQuickItem* stepper = s.named("shelfMax");
  ASSERT_TRUE(stepper);
  EXPECT_EQ(stepper->property("valueText").toString(), "\u221E");
  EXPECT_FALSE(s.named("stepDown")->isEnabled());

  // Each press as the stepper's button reports it.
  const auto step = [&](const char* button) { QMetaObject::invokeMethod(s.named(button), "clicked"); };
  // The first five presses set limits of 5 to 25, below the thirty files held, and the limit
  // reaches 30 only 1.5 seconds after the first press. Trimming therefore has to wait and start
  // its wait again on each press; counted from the first press it would drop files on the way up.
  for (int want = 5; want <= 50; want += 5) {
    step("stepUp");
    EXPECT_EQ(tray.maxItems(), want);
    EXPECT_EQ(defaults.value("trayMaxItems").toInt(), want);
    clock.advance(0.3);
  }
  EXPECT_EQ(stepper->property("valueText").toString(), "50");
  clock.advance(2);
  // By now the limit of 50 has stood long enough for a pending trim to have run, and it had
  // nothing to remove.
  EXPECT_EQ(tray.count(), 30);

  // Eight presses of 5 bring 50 down to 10 with the clock standing still, so one trim is left to
  // run at the final limit.
  for (int i = 0; i < 8; ++i) step("stepDown");
  EXPECT_EQ(tray.maxItems(), 10);
  clock.advance(1.1);
  ASSERT_EQ(tray.count(), 10);
  // Trimming drops the oldest: of thirty files, the first twenty go and indexes 20 to 29 remain in
  // order.
  EXPECT_EQ(tray.items().first().url, files[20]);
  EXPECT_EQ(tray.items().last().url, files[29]);

  // The picker works with numbers while the store holds a word, so 1 has to arrive there as
  // "move".
  QMetaObject::invokeMethod(s.named("shelfMode"), "picked", Q_ARG(QVariant, 1));
  EXPECT_EQ(defaults.value("trayTransferMode").toString(), "move");
}

TEST(ClipboardOptionsTest, LimitAndSwitchActOnTheHistory) {
  QTemporaryDir dir;
  UserDefaults defaults(dir.filePath("defaults.json"));
  // Stored before the manager is built, so that it starts with the history on.
  defaults.setValue("clipboardHistory", true);
  test::FakeFrontmostApp front;
  ClipboardManager::Environment env;
  env.frontmost = &front;
  // The clipboard is reported as readable throughout, so the result does not depend on the session
  // the test runs in.
  env.readable = [] { return true; };
  ClipboardManager clipboard(QGuiApplication::clipboard(), defaults, env);
  for (int i = 1; i <= 30; ++i) clipboard.add(ClipItem::Content::text(QString::number(i)), std::nullopt);
  ASSERT_EQ(clipboard.count(), 30);

  UserDefaults::standard().setValue("pebra.lang", "en");
  Section s("ClipboardOptions", {{"clipboard", QVariant::fromValue(&clipboard)}});
  ASSERT_TRUE(s.item);
  EXPECT_TRUE(s.item->property("footer").toString().startsWith("Text, images and files you copy"));
  QQuickItem* limit = s.named("clipLimit");
  ASSERT_TRUE(limit);
  EXPECT_EQ(test::values(limit->property("options").toList()), (QList<QVariant>{10, 20, 30, 40, 50}));
  QMetaObject::invokeMethod(limit, "picked", Q_ARG(QVariant, 10));
  ASSERT_EQ(clipboard.count(), 10);
  // New items go in at the front, so a limit of ten keeps 30 down to 21. The cut is made as soon
  // as the limit is picked, not at the next copy.
  EXPECT_EQ(std::get<ClipItem::Content::Text>(clipboard.items().first().content.value).text, "30");
  EXPECT_EQ(std::get<ClipItem::Content::Text>(clipboard.items().last().content.value).text, "21");
  EXPECT_EQ(defaults.value("clipboardLimit").toInt(), 10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return limit->property("selectedIndex").toInt() == 0; }, kPatienceMs));

  QQuickItem* keep = s.named("clipKeep");
  ASSERT_TRUE(keep && keep->property("checked").toBool());
  keep->metaObject()->invokeMethod(keep, "toggle");
  EXPECT_FALSE(clipboard.enabled());
  // Turning the switch off empties the history as well as stopping it.
  EXPECT_EQ(clipboard.count(), 0);
  EXPECT_FALSE(defaults.value("clipboardHistory").toBool());
  EXPECT_FALSE(keep->property("checked").toBool());
}

TEST(TranslateOptionsTest, AutoStoresTheEmptyCodeAndTheTargetHasNoAuto) {
  test::FakeClock clock;
  // The model works on the shared settings, so its writes are looked for in the standard store
  // below.
  TranslateModel model(AppSettings::shared(), clock);
  Section s("TranslateOptions", {{"model", QVariant::fromValue(&model)}});
  ASSERT_TRUE(s.item);
  QQuickItem* from = s.named("translateFrom");
  QQuickItem* to = s.named("translateTo");
  ASSERT_TRUE(from && to);
  EXPECT_FALSE(test::texts(to->property("options").toList()).contains("Auto"));

  QMetaObject::invokeMethod(from, "picked", Q_ARG(QVariant, 2));
  // A picked value is an index into TransLang::common(), and -1 picks Auto.
  EXPECT_EQ(model.sourceLang(), TransLang::common()[2]);
  QMetaObject::invokeMethod(from, "picked", Q_ARG(QVariant, -1));
  EXPECT_TRUE(model.sourceLang().isAuto());
  EXPECT_EQ(UserDefaults::standard().value("translate.source").toString(), "");
  // Auto is first in the source list, so its position is 0 although its value is -1. The target
  // list has no Auto, and there value and position agree, as with 4 below.
  EXPECT_EQ(from->property("selectedIndex").toInt(), 0);

  QMetaObject::invokeMethod(to, "picked", Q_ARG(QVariant, 4));
  EXPECT_EQ(model.targetLang(), TransLang::common()[4]);
  EXPECT_EQ(UserDefaults::standard().value("translate.target").toString(), TransLang::common()[4].code);
  EXPECT_EQ(to->property("selectedIndex").toInt(), 4);
}

// The weather section against a geocoding server on this machine.
TEST(HomeSettingsWeatherTest, SearchChooseAndRemoveAgainstALoopbackServer) {
  // Three kinds of reply, chosen by the name searched for: a success without a "results" key, a
  // server error, and two places of the same name that differ in region and position.
  test::LoopbackHttps server([](const QUrl& target) -> test::LoopbackHttps::Reply {
    const QString name = QUrlQuery(target).queryItemValue("name");
    if (name == "Nowhere") return {200, R"({"generationtime_ms":0.1})"};
    if (name == "Broken") return {500, "oops"};
    return {200, R"({"results":[{"name":"Paris","latitude":48.85341,"longitude":2.3488,"admin1":"Île-de-France",)"
                 R"("country":"France"},{"name":"Paris","latitude":33.66094,"longitude":-95.55551,)"
                 R"("admin1":"Texas","country":"United States"}]})"};
  });
  ASSERT_TRUE(server.listening());
  platform::QtHttpsClient client;
  // The loopback server's certificate is given to the client as a CA, so the HTTPS handshake can
  // be verified without turning checks off.
  client.setCaCertificates({server.certificate()});
  QTemporaryDir dir;
  UserDefaults defaults(dir.filePath("defaults.json"));
  // The environment holds plain pointers, so the client and the defaults are declared first and
  // outlive the manager.
  WeatherManager::Environment env;
  env.client = &client;
  env.defaults = &defaults;
  env.geocodingBase = server.base();
  env.forecastBase = server.base();
  WeatherManager weather(std::move(env));

  UserDefaults::standard().setValue("pebra.lang", "en");
  Section s("HomeSettings", {});
  ASSERT_TRUE(s.item && QTest::qWaitForWindowExposed(&s.window));
  auto* model = s.item->property("model").value<HomeSettings*>();
  ASSERT_TRUE(model);
  // The section creates its own model, so the manager is handed over after the build and the
  // section has to react to it.
  model->setWeather(&weather);
  QQuickItem* field = s.named("cityField");
  QQuickItem* search = s.named("searchCity");
  ASSERT_TRUE(field && search);
  EXPECT_FALSE(search->isEnabled());

  // An empty answer and a failed request end alike for the user: the not-found note shows, no
  // results are kept and the search is over.
  for (const char* failing : {"Nowhere", "Broken"}) {
    model->setCity(failing);
    ASSERT_TRUE(search->isEnabled());
    s.press("searchCity");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.named("notFound") != nullptr; }, kPatienceMs)) << failing;
    EXPECT_TRUE(weather.results().isEmpty());
    EXPECT_FALSE(weather.searching());
  }

  // Return in the field searches too.
  model->setCity(" paris ");
  // The key event goes to the item with focus, so the field has to have it first.
  field->forceActiveFocus();
  QTest::keyClick(&s.window, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return weather.results().size() == 2; }, kPatienceMs));
  EXPECT_FALSE(s.named("notFound"));
  QQuickItem* row = nullptr;
  // Row names carry the coordinates rounded to two decimals, 33.66094 to 33.66 and -95.55551 to
  // -95.56. That tells apart two rows that are both called Paris.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (row = s.named("place.33.66,-95.56")) != nullptr; }, kPatienceMs));
  s.press("place.33.66,-95.56");
  ASSERT_TRUE(weather.place());
  // The region joins the reply's "admin1" and "country" with a comma.
  EXPECT_EQ(weather.place()->region, "Texas, United States");
  EXPECT_TRUE(defaults.contains("weatherPlace"));
  EXPECT_TRUE(weather.results().isEmpty());
  // Choosing a place ends the search: results and typed text are both cleared, and the field
  // follows the model a little later.
  EXPECT_EQ(model->city(), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return field->property("text").toString().isEmpty(); }, kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.named("placeName") != nullptr; }, kPatienceMs));
  EXPECT_EQ(s.named("placeName")->property("text").toString(), "Paris");

  model->setCity("Lyon");
  s.press("removePlace");
  EXPECT_FALSE(weather.place());
  EXPECT_FALSE(defaults.contains("weatherPlace"));
  // Removing the place leaves the typed text alone, so a search being prepared is not lost.
  EXPECT_EQ(model->city(), "Lyon");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !s.named("weatherPlace"); }, kPatienceMs));
}

}  // namespace
}  // namespace pebra

/*
 * Checks the quick toggles first on fakes and then the two Linux backends beneath them on real
 * services. The fakes are installed in process-wide slots, which a QuickTogglesManager consults
 * when it is created, flipped or refreshed, so installing comes before creating and each test
 * resets the slots it filled. The keep-awake tests run on a private bus, one with a mocked
 * screen-saver service and one without it, where an X server takes its place. The colour scheme is
 * written through GSettings and read back by a separate process. Tests whose tools are missing
 * skip themselves.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "core/UserDefaults.h"
#include "platform/CaptureHiding.h"
#include "platform/ColorScheme.h"
#include "platform/KeepAwake.h"
#include "services/QuickToggles.h"
#include "settings/AppSettings.h"
#include "support/DbusMock.h"
#include "support/DbusMockServer.h"
#include "support/FakeCapture.h"
#include "support/FakeToggles.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using T = QuickToggle;

// Gives each test a fresh fake colour scheme and keep-awake backend and takes them out again
// afterwards, so that no fake outlives its test in the shared slots. The plain pointers reach the
// fakes after install() has taken them over.
class QuickTogglesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The local variable hides the member of the same name, hence this-> in the next line. The
    // pointer must be stored before the move empties the local.
    auto scheme = std::make_unique<test::FakeColorScheme>();
    this->scheme = scheme.get();
    platform::Appearance::install(std::move(scheme));
    auto awake = std::make_unique<test::FakeKeepAwake>();
    this->awake = awake.get();
    platform::Awake::install(std::move(awake));
    platform::WindowCapture::reset();  // the X11 backend: nothing to hide with
    settings.setHideFromCapture(false);
  }
  void TearDown() override {
    platform::Appearance::reset();
    platform::Awake::reset();
    platform::WindowCapture::reset();
  }
  UserDefaults defaults{test::tempRoot() + "/toggles-defaults.json"};
  AppSettings settings{defaults};
  test::FakeColorScheme* scheme = nullptr;
  test::FakeKeepAwake* awake = nullptr;
};

TEST_F(QuickTogglesTest, WhatIsOfferedIsFixedAtCreationInCaseOrder) {
  QuickTogglesManager here(settings);
  EXPECT_EQ(here.available(), (QList<T>{T::dark, T::awake, T::clean}));
  EXPECT_EQ(here.availableRaw(), (QStringList{"dark", "awake", "clean"}));
  scheme->present = false;
  // The scheme has gone, but a manager keeps the list it was created with; only the next manager
  // notices.
  EXPECT_EQ(here.available().size(), 3);  // fixed
  QuickTogglesManager noScheme(settings);
  EXPECT_EQ(noScheme.available(), (QList<T>{T::awake, T::clean}));
  // With a backend that can hide windows the toggle appears, and it takes its place between awake
  // and clean, not at the end.
  platform::WindowCapture::install(std::make_unique<test::FakeCapture>());
  QuickTogglesManager hiding(settings);
  EXPECT_EQ(hiding.available(), (QList<T>{T::awake, T::hidden, T::clean}));

  // Titles are translated, so the language is fixed before they are compared.
  UserDefaults::standard().setValue("pebra.lang", "en");
  EXPECT_EQ(QuickTogglesManager::title("awake"), "Keep awake");
  EXPECT_EQ(QuickTogglesManager::title("clean"), "Lock keyboard to clean");
  // Names are matched with their case, and an unknown one gives an empty title.
  EXPECT_EQ(QuickTogglesManager::title("Awake"), "");
}

TEST_F(QuickTogglesTest, AFlipAlwaysInvertsAndRefreshReadsTheSystem) {
  scheme->isDark = true;
  QuickTogglesManager m(settings);
  EXPECT_EQ(m.on(), (QSet<T>{T::dark}));
  QSignalSpy on(&m, &QuickTogglesManager::onChanged);

  m.flip(T::clean);
  EXPECT_EQ(on.count(), 0);
  // A sum of zero means that neither fake was touched: cleaning is no on/off state, so its flip
  // changes nothing here.
  EXPECT_EQ(awake->requests + scheme->writes, 0);

  m.flip(T::dark);
  EXPECT_FALSE(scheme->isDark);
  EXPECT_TRUE(m.on().isEmpty());

  // Awake twice without a refresh: on, then off again.
  m.flip(T::awake);
  EXPECT_TRUE(awake->holding);
  EXPECT_TRUE(m.on().contains(T::awake));
  m.flip(T::awake);
  EXPECT_FALSE(awake->holding);
  EXPECT_FALSE(m.on().contains(T::awake));

  // A refused request shows until the next refresh.
  awake->refuse = true;
  // The flip marks the toggle as on without checking that the request worked. refresh() then asks
  // the backend and corrects it.
  m.flip("awake");
  EXPECT_TRUE(m.on().contains(T::awake));
  m.refresh();
  EXPECT_FALSE(m.on().contains(T::awake));

  // Outside changes show at the refresh, which publishes only a change.
  scheme->isDark = true;
  const int before = on.count();
  m.refresh();
  m.refresh();
  // Two refreshes but one signal: the second finds the same state as the first and stays silent.
  EXPECT_EQ(on.count(), before + 1);
  EXPECT_EQ(m.onRaw(), QStringList{"dark"});

  // Hiding from capture is the program's setting, written at once.
  m.flip(T::hidden);
  EXPECT_TRUE(settings.hideFromCapture());
  EXPECT_TRUE(defaults.value("hideFromCapture").toBool());
  m.flip(T::hidden);
  // The second flip switched the setting off. It is now changed past the manager, and refresh()
  // must pick that up.
  settings.setHideFromCapture(true);
  m.refresh();
  EXPECT_TRUE(m.on().contains(T::hidden));
}

// The screen-saver service on a private bus.
TEST(KeepAwakeTest, InhibitsThroughTheScreenSaverAndLetsGoWithItsCookie) {
  if (!test::PrivateDbus::available() || !test::DbusMock::available()) GTEST_SKIP() << "dbus-daemon or dbusmock missing";
  test::PrivateDbus bus(test::PrivateDbus::Kind::Session, test::PrivateDbus::Activation::None);
  ASSERT_TRUE(bus.ok());
  test::DbusMockServer mock(bus, test::fixturePath("dbusmock/screensaver.py"));
  ASSERT_TRUE(mock.waitForName("org.freedesktop.ScreenSaver"));
  // The backend is built on the private bus, so the test cannot touch the screen saver of the real
  // session.
  auto awake = std::make_unique<platform::LinuxKeepAwake>(bus.connection(), QString());
  platform::LinuxKeepAwake* backend = awake.get();
  platform::Awake::install(std::move(awake));
  platform::Appearance::install(std::make_unique<test::FakeColorScheme>(false));
  UserDefaults defaults(test::tempRoot() + "/awake-defaults.json");
  AppSettings settings(defaults);
  QuickTogglesManager m(settings);

  m.flip(T::awake);
  EXPECT_TRUE(backend->held());  // on its way
  // The cookie comes with the service's reply, so it is there only after the event loop has run,
  // while held() is true from the request on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return backend->cookie().has_value(); }, kPatienceMs));
  // 42 is the mock's answer. The same number must come back in the UnInhibit call below, or the
  // service could not tell which request to end.
  EXPECT_EQ(*backend->cookie(), 42u);
  m.refresh();
  EXPECT_TRUE(m.on().contains(T::awake));
  m.flip(T::awake);
  EXPECT_FALSE(backend->held());
  // Letting go shows at once in the backend, but the call reaches the mock later, so its log is
  // polled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return mock.calls().join('\n').contains("UnInhibit"); }, kPatienceMs));
  const QStringList calls = mock.calls();
  ASSERT_EQ(calls.size(), 2) << calls.join('\n').toStdString();
  EXPECT_TRUE(calls[0].contains("Inhibit \"Pebra\" \"Pebra: keep awake\"")) << calls[0].toStdString();
  EXPECT_TRUE(calls[1].contains("UnInhibit 42")) << calls[1].toStdString();
  EXPECT_FALSE(backend->suspended());
  // This test has no fixture to clean up for it, so it empties the shared slots itself.
  platform::Awake::reset();
  platform::Appearance::reset();
}

TEST(KeepAwakeTest, WithoutTheServiceTheXScreenSaverIsSuspended) {
  if (!test::PrivateDbus::available()) GTEST_SKIP() << "dbus-daemon missing";
  const auto x = test::OwnXServer::xvfb("640x480");
  if (!x->ok()) GTEST_SKIP() << "no Xvfb";
  // Activation is off, so nothing can start a screen-saver service on this bus and the request has
  // to fall back to X.
  test::PrivateDbus bus(test::PrivateDbus::Kind::Session, test::PrivateDbus::Activation::None);
  ASSERT_TRUE(bus.ok());
  platform::LinuxKeepAwake awake(bus.connection(), x->display());
  awake.set(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return awake.suspended(); }, kPatienceMs));
  EXPECT_TRUE(awake.held());
  // A cookie exists only when the service has answered; the X way has none.
  EXPECT_FALSE(awake.cookie());
  awake.set(false);
  EXPECT_FALSE(awake.held());
  EXPECT_FALSE(awake.suspended());
}

// GSettings on the keyfile backend in the test's own configuration folder,
// read back by the gsettings tool.
TEST(ColorSchemeTest, DarkModeIsTheDesktopColorScheme) {
  // Must be set before the first GSettings object picks its backend. The gsettings process started
  // below inherits it and so reads the same keyfile.
  qputenv("GSETTINGS_BACKEND", "keyfile");
  platform::GioColorScheme scheme;
  if (!scheme.available()) GTEST_SKIP() << "org.gnome.desktop.interface color-scheme is not installed";
  auto stored = [] {
    QProcess p;
    p.start("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"});
    // A tool that fails to finish gives an empty text, which matches neither expected value, so
    // the poll goes on until its time is up.
    return p.waitForFinished(kPatienceMs) ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
  };
  scheme.setDark(true);
  EXPECT_TRUE(scheme.dark());
  // The tool prints a string value with its single quotes. The write may reach the file after
  // setDark() returns, hence the wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == "'prefer-dark'"; }, kPatienceMs)) << stored().toStdString();
  scheme.setDark(false);
  EXPECT_FALSE(scheme.dark());
  // Switching dark off stores "default", which leaves the choice to the desktop and does not ask
  // for light.
  EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == "'default'"; }, kPatienceMs)) << stored().toStdString();
}

}  // namespace
}  // namespace pebra

// The photo server's settings section under X, in each of its states, with
// screenshots.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "core/Localization.h"
#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "support/PhotoDriveFakes.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using platform::HttpsResponse;

// The fake HTTP client's replies are scripted per address; these are the sign-in call and the list
// call.
const QString kLogin = "base/api/login";
const QString kList = "base/api/list";

// The section over a drive whose HTTP client, defaults and password store are fakes. The fakes are
// a base class, so they exist before make() builds the drive and outlive it. Tests script replies
// by address, act on the drive or through the window, and compare the visible items with the
// drive's state; http.holding keeps a reply back so that the state in between can be examined.
struct SectionTest : ::testing::Test, test::PhotoDriveFakes {
  std::unique_ptr<PhotoDrive> drive = make();
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> section;

  void TearDown() override {
    // The section refers to the drive by raw pointer and hangs in the window without being owned
    // by it, so it is detached and deleted before the members go.
    if (section) section->setParentItem(nullptr);
    section.reset();
    UserDefaults::standard().remove("pebra.lang");
  }

  // May be called again within a test: the old section goes first and the new one is built from
  // the drive's state at that moment. Whether a test signs in before or after this call therefore
  // decides what it exercises.
  void show() {
    section.reset();
    QQmlComponent component(&engine, pebra::qmlFile("photos", "PhotosOptions"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    section.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"drive", QVariant::fromValue(static_cast<QObject*>(drive.get()))}})));
    ASSERT_TRUE(section);
    section->setParentItem(window.contentItem());
    section->setWidth(560);
    section->setPosition({20, 20});
    window.resize(600, 260);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  QQuickItem* item(const char* name) {
    auto* found = section->findChild<QQuickItem*>(QString::fromLatin1(name));
    // Names the missing item in the failure, which the null result alone would not.
    EXPECT_TRUE(found) << name;
    return found;
  }
  QString text(const char* name) { return item(name)->property("text").toString(); }
  bool enabled(const char* name) { return item(name)->isEnabled(); }
  // Visible and enabled are the effective values in Qt Quick: an item inside a hidden or disabled
  // parent reports false as well.
  bool shown(const char* name) { return item(name)->isVisible(); }
  void shoot(const QString& name) {
    ASSERT_TRUE(test::waitUntilStill(section.get()));
    window.update();
    QTest::qWait(50);  // a frame
    EXPECT_TRUE(test::saveShot(window.grabWindow(), "photos-options/" + name + ".png"));
  }
  // Keys go straight to the field: other tests on the same X server may
  // take the keyboard focus from this window at any moment.
  void key(int code, const QString& text = {}) {
    QQuickItem* field = item("photosPassword");
    field->forceActiveFocus();
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the field has changed when this method returns.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::sendEvent(field, &release);
  }
  void type(const QString& password) {
    // Works for the letters a to z only, as the key code is counted from Key_A: 's' is 18 letters
    // after 'a', giving Key_A + 18 = Key_S. The text passed along keeps the letter's own case.
    for (const QChar c : password) key(Qt::Key_A + (c.toLower().unicode() - 'a'), QString(c));
  }
  void pressReturn() { key(Qt::Key_Return, QStringLiteral("\r")); }
  // Watches the loading flag alone and returns at once when nothing is loading, so the request
  // must have been started before the call.
  bool settle() {
    return QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs);
  }
};

TEST_F(SectionTest, SignedOutStates) {
  show();
  EXPECT_FALSE(shown("photosRefresh"));
  EXPECT_TRUE(shown("photosPassword"));
  EXPECT_FALSE(enabled("photosSignIn"));
  EXPECT_FALSE(shown("photosProblem"));
  shoot("signed-out");

  // Return on an empty field does nothing visible.
  pressReturn();
  EXPECT_FALSE(drive->loading());
  EXPECT_TRUE(http.sent().isEmpty());

  // Typing enables "Sign in"; Return hands the password over and empties the field.
  http.holding = true;
  http.script(kLogin, {HttpsResponse{401, {}}});
  type("secret");
  EXPECT_EQ(text("photosPassword"), "secret");
  EXPECT_TRUE(enabled("photosSignIn"));
  shoot("typed");
  pressReturn();
  EXPECT_EQ(text("photosPassword"), "");
  EXPECT_TRUE(drive->loading());
  EXPECT_EQ(http.sent().size(), 1);
  // While the client loads, "Sign in" stays disabled even after typing again.
  type("more");
  EXPECT_FALSE(enabled("photosSignIn"));
  shoot("signing-in");
  pressReturn();
  // Still one request: Return during a running sign-in does not send a second one.
  EXPECT_EQ(http.sent().size(), 1);

  // Refused: the red line, the field empty, still signed out.
  http.release();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(drive->signedIn());
  EXPECT_TRUE(shown("photosProblem"));
  EXPECT_EQ(text("photosProblem"), "Wrong password");
  // The field is empty even though "more" was typed while the request was under way.
  EXPECT_EQ(text("photosPassword"), "");
  shoot("wrong-password");

  // Unreachable.
  http.holding = false;
  // No response at all stands for an unreachable server, as opposed to a response with an error
  // status.
  http.script(kLogin, {std::nullopt});
  type("again");
  QTest::mouseClick(&window, Qt::LeftButton, {},
                    item("photosSignIn")->mapToScene(QPointF(10, 10)).toPoint());
  EXPECT_EQ(text("photosPassword"), "");
  ASSERT_TRUE(settle());
  EXPECT_EQ(text("photosProblem"), "Cannot reach Vistrel");
  shoot("offline");
}

TEST_F(SectionTest, SignedInStates) {
  QStringList ids;
  // p0 to p1233; the detail line is expected to print the number without a thousands separator.
  for (int i = 0; i < 1234; ++i) ids << QString("p%1").arg(i);
  http.script(kLogin, {HttpsResponse{200, {}}});
  http.script(kList, {HttpsResponse{200, listOf(ids)}});
  // A successful sign-in goes on to fetch the list, so both replies are scripted beforehand.
  drive->signIn("pw");
  ASSERT_TRUE(settle());
  ASSERT_EQ(drive->photoCount(), 1234);

  show();  // within the hour of the fetch: showing the section fetches nothing
  EXPECT_FALSE(drive->loading());
  EXPECT_FALSE(shown("photosPassword"));
  EXPECT_EQ(text("photosDetail"), "1234 items");
  EXPECT_TRUE(enabled("photosRefresh"));
  EXPECT_TRUE(enabled("photosSignOut"));
  EXPECT_FALSE(shown("photosProblem"));
  shoot("signed-in");

  // A sync: "Loading photos", "Sync now" disabled, "Sign out" enabled.
  http.holding = true;
  // The list fails this time, while the 1234 items already fetched must stay: the detail line
  // returns to them once the error has arrived.
  http.script(kList, {HttpsResponse{500, {}}});
  QTest::mouseClick(&window, Qt::LeftButton, {}, item("photosRefresh")->mapToScene(QPointF(10, 10)).toPoint());
  EXPECT_TRUE(drive->loading());
  EXPECT_EQ(text("photosDetail"), "Loading photos");
  EXPECT_FALSE(enabled("photosRefresh"));
  EXPECT_TRUE(enabled("photosSignOut"));
  shoot("syncing");

  // A server error while signed in: the signed-in row and the red line.
  http.release();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(shown("photosRefresh"));
  EXPECT_EQ(text("photosProblem"), "Vistrel answered with an error, try again later");
  EXPECT_EQ(text("photosDetail"), "1234 items");
  shoot("server-error");

  // Sign out: back to the password field at once.
  QTest::mouseClick(&window, Qt::LeftButton, {}, item("photosSignOut")->mapToScene(QPointF(10, 10)).toPoint());
  // No wait here: signing out takes effect within the click, and it clears the earlier error line
  // as well.
  EXPECT_FALSE(drive->signedIn());
  EXPECT_TRUE(shown("photosPassword"));
  EXPECT_FALSE(shown("photosProblem"));
}

TEST_F(SectionTest, ARefusedRenewalShowsTheFieldWithTheRedLine) {
  defaults->setValue("photosSignedIn", true);
  // The fixture's own drive was built before the flag was set, so a new one is made to start out
  // signed in.
  drive = make();
  http.script(kList, {HttpsResponse{401, {}}});
  http.script(kLogin, {HttpsResponse{401, {}}});
  // The stored password is what the renewal sends, so it must be in place before show() sets off
  // the refresh.
  storePassword("old");
  show();  // comes on screen: refresh, 401, renewal refused
  ASSERT_TRUE(settle());
  // The signed-in state gets a wait of its own, since settle() looks at loading only.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->signedIn(); }, test::kPatienceMs));
  EXPECT_TRUE(shown("photosPassword"));
  EXPECT_EQ(text("photosProblem"), "Wrong password");
  shoot("password-changed");
}

TEST_F(SectionTest, OtherLanguages) {
  // Each round fails a sign-in first and then builds the section anew, so the section starts in
  // that language with the red line already present.
  for (const char* code : {"vi", "zh"}) {
    SCOPED_TRACE(code);
    UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(code));
    http.script(kLogin, {HttpsResponse{500, {}}});
    drive->signIn("x");  // a server error: a red line
    ASSERT_TRUE(settle());
    show();
    EXPECT_EQ(text("photosHeader"), "Vistrel");
    // Compared with the lookup in the current language, so the test holds no translations; only
    // the header is the same in each language.
    EXPECT_EQ(text("photosSignIn"), L("photos.signIn"));
    EXPECT_EQ(text("photosProblem"), L("photos.server"));
    shoot(QString("signed-out-%1").arg(code));
  }
  // A change of language while the section shows.
  UserDefaults::standard().setValue("pebra.lang", "en");
  // No new section and no new request: the texts on screen, the red line included, must follow the
  // language by themselves.
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("photosSignIn") == "Sign in"; }, test::kPatienceMs));
  EXPECT_EQ(text("photosProblem"), "Vistrel answered with an error, try again later");
  EXPECT_EQ(text("photosHeader"), "Vistrel");
}

}  // namespace
}  // namespace pebra

namespace pebra {
namespace {

TEST(SettingsWindowPhotos, ShowsTheSectionForThePhotosPage) {
  // The address has to be set before the first question to available(), because the answer may
  // already be settled for the whole process; in that case the test skips.
  UserDefaults::standard().setValue("photosServer", "https://photos.example.org");
  if (!PhotoDrive::available()) GTEST_SKIP() << "the server was decided earlier in this process";
  auto& controller = SettingsWindowController::shared();
  // The page's options show with the application's managers.
  const std::optional<PanelSources> before = controller.sources;
  controller.sources = PanelSources();
  controller.show(AppSettings::shared(), QStringLiteral("photos"));
  auto* window = qobject_cast<QQuickWindow*>(controller.window());
  ASSERT_TRUE(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, test::kPatienceMs));
  EXPECT_EQ(controller.nav().panel(), "photos");
  // Unlike the fixture's item(), this reports nothing when the name is missing, so each caller
  // asserts on the result.
  auto find = [&](const QString& name) -> QQuickItem* {
    for (QObject* o : test::objectsUnder(window->contentItem()))
      if (o->objectName() == name) return qobject_cast<QQuickItem*>(o);
    return nullptr;
  };
  auto* header = find("photosHeader");
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->isVisible());
  EXPECT_EQ(header->property("text").toString(), "Vistrel");
  auto* field = find("photosPassword");
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->isVisible());  // the shared client starts signed out here
  ASSERT_TRUE(test::waitUntilStill(window->contentItem()));
  QTest::qWait(50);
  EXPECT_TRUE(test::saveShot(window->grabWindow(), "photos-options/settings-window.png"));
  controller.performClose();
  // Closing completes later, so the test waits until the controller no longer has a window before
  // restoring the sources.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.window(); }, test::kPatienceMs));
  controller.sources = before;
}

}  // namespace
}  // namespace pebra

/*
 * Checks how the state of four permissions is read, asked for and announced, with fakes in place
 * of the X session, the bus peers and the notification server. A refresh settles accessibility and
 * calendar at once, while notifications and Bluetooth are answered through the event loop, so the
 * tests call settle() before they look at those. The granted callback reports changes only, which
 * is why a first reading has to come before any change that a test expects to see.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include "core/Permissions.h"
#include "core/UserDefaults.h"
#include "platform/DBusPeers.h"
#include "platform/NotificationServer.h"
#include "platform/X11Session.h"
#include "support/FakePermissionPeers.h"

using namespace pebra;
using Kind = Permissions::Kind;
using State = Permissions::State;

namespace {

using test::FakePeers;
using test::FakeSession;

// The fakes are declared before the Permissions object, so they are in place when it is built and
// still there when it is destroyed. The three pointers only give access to parts of them.
class PermissionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    perms.granted = [this](Kind k) { grants.append(k); };
  }

  static void settle() {
    // Several rounds, because handling one event may post another that a single pass could leave
    // in the queue.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  test::PermissionFakes fakes;
  FakeSession* session = fakes.session;
  FakePeers* peers = fakes.peers;
  test::FakeNotifications* server = fakes.server;
  Permissions perms;
  QList<Kind> grants;
};

}  // namespace

TEST(PermissionsKinds, RawValuesRoundTripInRowOrder) {
  const QStringList raws{"accessibility", "notifications", "calendar", "bluetooth"};
  ASSERT_EQ(enumName::allCases<Permissions::Kind>().size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(enumName::rawValue(enumName::allCases<Permissions::Kind>()[i]), raws[i]);
    EXPECT_EQ(enumName::fromRaw<Permissions::Kind>(raws[i]), enumName::allCases<Permissions::Kind>()[i]);
  }
  // Raw names are matched with regard to case, and a text that fits none gives no value instead of
  // a default kind.
  EXPECT_FALSE(enumName::fromRaw<Permissions::Kind>("Calendar"));
  EXPECT_FALSE(enumName::fromRaw<Permissions::Kind>(""));
}

TEST_F(PermissionsTest, FirstReadingRecordsEveryKindWithoutCallingGranted) {
  perms.setCalendarStatus([] { return State::granted; });
  perms.refresh();
  // Notifications and Bluetooth are answered later than the other two.
  EXPECT_EQ(perms.states().size(), 2);
  EXPECT_FALSE(perms.state(Kind::notifications));
  EXPECT_FALSE(perms.state(Kind::bluetooth));
  settle();
  for (Kind k : enumName::allCases<Permissions::Kind>()) EXPECT_EQ(perms.state(k), State::granted) << enumName::rawValue(k).toStdString();
  // Going from unknown to granted is not a change, so a program start with everything allowed
  // calls nothing.
  EXPECT_TRUE(grants.isEmpty());
  EXPECT_EQ(perms.statesMap().value("bluetooth").toString(), "granted");
}

TEST_F(PermissionsTest, UnreachableFacilities) {
  session->x11 = false;
  peers->bluez = false;
  server->answers = false;
  perms.refresh();
  settle();
  // Without X11 there is nothing the user could have refused, so this kind does not become denied
  // as the other unreachable ones do.
  EXPECT_EQ(perms.state(Kind::accessibility), State::notAsked);  // never denied
  EXPECT_EQ(perms.state(Kind::notifications), State::denied);
  EXPECT_EQ(perms.state(Kind::calendar), State::notAsked);       // no calendar source yet
  EXPECT_EQ(perms.state(Kind::bluetooth), State::denied);
}

TEST_F(PermissionsTest, ChangeToGrantedCallsOnceAndRepeatsPublishNothing) {
  State calendar = State::notAsked;
  perms.setCalendarStatus([&] { return calendar; });
  // This first reading records notAsked, the state from which the step to granted counts as a
  // change.
  perms.refresh();
  settle();
  calendar = State::granted;
  perms.refresh();
  settle();
  EXPECT_EQ(grants, QList<Kind>{Kind::calendar});

  QSignalSpy published(&perms, &Permissions::statesChanged);
  perms.refresh();
  settle();
  // An equal reading is not published, so refreshing again and again causes no updates in those
  // who listen.
  EXPECT_EQ(published.count(), 0);
  EXPECT_EQ(grants.size(), 1);

  // Denied to granted counts too; granted to denied does not call.
  peers->bluez = false;
  perms.refresh();
  // Settled before the next switch, so that the denied state is really recorded; otherwise the
  // return to granted would be no change.
  settle();
  peers->bluez = true;
  perms.refresh();
  settle();
  // Bluetooth appears once: its fall to denied added nothing, only the way back did.
  EXPECT_EQ(grants, (QList<Kind>{Kind::calendar, Kind::bluetooth}));
}

TEST_F(PermissionsTest, AskingDeniedKindAsksNothing) {
  server->answers = false;
  perms.refresh();
  settle();
  ASSERT_EQ(perms.state(Kind::notifications), State::denied);
  // The refresh has probed the server already, so the test compares with this count and not with
  // zero.
  const int probes = server->probes;
  perms.ask(Kind::notifications);
  settle();
  EXPECT_EQ(server->probes, probes);
  EXPECT_FALSE(Permissions::settingsAddress(Kind::notifications).isValid());
}

TEST_F(PermissionsTest, AskingReadsAgainOnceAnswered) {
  perms.ask(Kind::notifications);
  settle();
  EXPECT_EQ(perms.state(Kind::notifications), State::granted);
  // One kind was asked for, yet all four have a state: the answer sets off a full reading.
  EXPECT_EQ(perms.states().size(), 4);

  Permissions other;
  other.ask(Kind::bluetooth);
  // The flag is up from the call until the answer arrives through the event loop, which has not
  // run yet at this point.
  EXPECT_TRUE(other.askingBluetooth());
  settle();
  EXPECT_FALSE(other.askingBluetooth());
  EXPECT_EQ(other.state(Kind::bluetooth), State::granted);

  Permissions third;
  third.ask(QStringLiteral("calendar"));
  // Even the calendar, which a refresh settles at once, is not read inside ask() itself; the
  // reading follows in the event loop.
  EXPECT_TRUE(third.states().isEmpty());
  settle();
  EXPECT_EQ(third.state(Kind::calendar), State::notAsked);
}

TEST(PermissionsClearStale, RunsOnceAndSetsItsFlag) {
  UserDefaults& d = UserDefaults::standard();
  d.remove("staleCleared");
  Permissions::clearStale();
  // The type is checked too, because a text or a number could also read as true.
  EXPECT_EQ(d.type("staleCleared"), UserDefaults::Type::Bool);
  EXPECT_TRUE(d.boolValue("staleCleared"));
  Permissions::clearStale();
  EXPECT_TRUE(d.boolValue("staleCleared"));
  // The standard store is shared by the whole test program, so the flag must not stay behind.
  d.remove("staleCleared");
}

// Uploading dropped files while signed out: the sign-in alert only.
#include <gtest/gtest.h>

#include "alerts/BluetoothManager.h"
#include "alerts/ManualClock.h"
#include "alerts/NotchAlertCenter.h"
#include "photos/PhotoDrive.h"
#include "settings/AppSettings.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/PhotoDriveFakes.h"
#include "support/QtPrinters.h"

using namespace pebra;

TEST(PhotoUpload, SignedOutTheAlertAsksToSignInFirstForFiveSeconds) {
  test::PhotoDriveFakes fakes;
  auto drive = fakes.make();
  AppSettings settings(*fakes.defaults);
  test::FakeBluetooth bt;
  test::FakePower power;
  BluetoothManager manager(&bt, &power);
  auto clock = std::make_shared<test::ManualClock>();
  NotchAlertCenter alerts(settings, manager, &power, &bt, clock);
  drive->setAlerts(&alerts);
  ASSERT_FALSE(drive->signedIn());

  drive->upload({QUrl::fromLocalFile("/data/a.jpg"), QUrl::fromLocalFile("/data/b.txt")});
  ASSERT_TRUE(alerts.current());
  EXPECT_EQ(alerts.current()->icon, "lock.fill");
  EXPECT_EQ(alerts.current()->text, "Sign in to Vistrel in Settings first");
  EXPECT_EQ(alerts.current()->tint, NotchAlert::Tint::orange);
  EXPECT_EQ(drive->upload().total, 0);
  clock->advance(4.9);
  EXPECT_TRUE(alerts.current());
  clock->advance(0.2);
  EXPECT_FALSE(alerts.current());
  EXPECT_TRUE(fakes.http.requests.isEmpty());
}

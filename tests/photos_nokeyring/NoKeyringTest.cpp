// Signing in on a session bus without any Secret Service: a program of its
// own, since a process keeps the first session bus it reaches.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "platform/SecretStore.h"
#include "support/PhotoServer.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::PhotoServer;
using test::PrivateDbus;

// Whether any file under folder holds text.
bool anyFileHolds(const QString& folder, const QByteArray& text) {
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text)) return true;
  }
  return false;
}

TEST(NoSecretService, SignInStoresNothingAnywhere) {
  if (!PrivateDbus::available() || !PhotoServer::available()) GTEST_SKIP() << "needs dbus-daemon, python3, openssl";
  PrivateDbus bus(PrivateDbus::Kind::Session, PrivateDbus::Activation::None);
  ASSERT_TRUE(bus.ok());
  bus.exportAddress();
  const QString password = "Zebra-Quartz-71";
  PhotoServer server(password);
  ASSERT_TRUE(server.ok());
  QTemporaryDir dir;
  UserDefaults defaults(dir.path() + "/config/defaults.json");
  platform::LibsecretStore secrets;

  PhotoDrive::Environment env;
  env.address = server.base();
  env.secrets = &secrets;
  env.defaults = &defaults;
  env.folder = dir.path() + "/data/Pebra";
  env.cacheFolder = dir.path() + "/cache/Pebra/photos";
  env.authorities = server.authorities();
  PhotoDrive drive(env);
  drive.signIn(password);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drive.loading(); }, test::kPatienceMs));
  EXPECT_EQ(server.count("POST /api/login"), 1);  // the server took the password
  EXPECT_EQ(drive.problem(), PhotoDrive::Problem::server);
  EXPECT_FALSE(drive.signedIn());
  EXPECT_FALSE(defaults.contains("photosSignedIn"));
  EXPECT_TRUE(server.lines().filter("/api/list").isEmpty());

  // No copy in the clear, anywhere this program writes.
  defaults.flush();
  drive.waitForFiles();
  EXPECT_FALSE(anyFileHolds(dir.path(), password.toUtf8()));
  EXPECT_FALSE(anyFileHolds(test::tempRoot(), password.toUtf8()));
}

}  // namespace
}  // namespace pebra

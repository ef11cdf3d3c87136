#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoPassword.h"
#include "support/FakeClock.h"
#include "support/FakeHttps.h"
#include "support/FakeSecretStore.h"

namespace pebra::test {

// A photo client on fakes: scripted server replies, a keyring in memory, a
// clock moved by hand, and its defaults and files in a temporary folder.
// Server paths are "base/api/...".
struct PhotoDriveFakes {
  QTemporaryDir dir;
  FakeClock clock;
  FakeHttps http;
  FakeSecretStore keyring;
  std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(dir.path() + "/defaults.json");

  PhotoDrive::Environment environment() {
    PhotoDrive::Environment env;
    env.address = QUrl(QStringLiteral("https://photos.test/base"));
    env.session = &http;
    env.secrets = &keyring;
    env.queue = &clock;
    env.clock = [this] { return 1.7e9 + clock.now(); };
    env.defaults = defaults.get();
    env.folder = dir.path() + QStringLiteral("/data/Pebra");
    return env;
  }
  std::unique_ptr<PhotoDrive> make() { return std::make_unique<PhotoDrive>(environment()); }

  bool hasPassword() const { return keyring.items.contains(FakeSecretStore::name(PhotoPassword::item())); }
  void storePassword(const QString& pw) { keyring.items.insert(FakeSecretStore::name(PhotoPassword::item()), pw); }

  // A list reply with one photo per id.
  static QByteArray listOf(const QStringList& ids) {
    QJsonArray files;
    for (const QString& id : ids)
      files.append(QJsonObject{{"id", id}, {"name", id + QStringLiteral(".jpg")}, {"taken_at", 1.7e12}});
    return QJsonDocument(QJsonObject{{"files", files}}).toJson(QJsonDocument::Compact);
  }
};

}  // namespace pebra::test

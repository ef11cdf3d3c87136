#pragma once

#include <QHash>
#include <QPointer>
#include <QTimer>

#include "platform/SecretStore.h"

namespace pebra::test {

// A keyring in memory that answers on the next turn of the event loop.
// With `present` false it behaves as a session without a Secret Service:
// nothing is stored and nothing is found.
class FakeSecretStore : public platform::SecretStore {
 public:
  void save(const platform::SecretKey& key, const QString& secret, QObject* context,
            std::function<void(bool)> done) override {
    ++saves;
    const bool stored = present;
    if (stored) items.insert(name(key), secret);
    later(context, [done, stored] { done(stored); });
  }
  void read(const platform::SecretKey& key, QObject* context,
            std::function<void(std::optional<QString>)> done) override {
    ++reads;
    std::optional<QString> found;
    if (present && items.contains(name(key))) found = items.value(name(key));
    later(context, [done, found] { done(found); });
  }
  void remove(const platform::SecretKey& key) override {
    ++removes;
    items.remove(name(key));
  }

  static QString name(const platform::SecretKey& key) { return key.service + QLatin1Char('/') + key.account; }

  bool present = true;
  QHash<QString, QString> items;  // "service/account" to secret
  int saves = 0, reads = 0, removes = 0;

 private:
  static void later(QObject* context, std::function<void()> f) {
    QTimer::singleShot(0, context, std::move(f));
  }
};

}  // namespace pebra::test

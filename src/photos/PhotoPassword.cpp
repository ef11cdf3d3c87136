/*
 * Saves, reads and deletes one password by handing each call to the caller's SecretStore under the
 * same key, so read() and remove() look where save() stored.
 */
#include "photos/PhotoPassword.h"

namespace pebra::PhotoPassword {

const platform::SecretKey& item() {
  // Built on the first call; the returned reference stays valid until exit.
  static const platform::SecretKey key{QStringLiteral("com.qmr7203.pebra-app.photos"), QStringLiteral("password"),
                                       QStringLiteral("Pebra: photo server password")};
  return key;
}

void save(platform::SecretStore& store, const QString& password, QObject* context, std::function<void(bool)> done) {
  store.save(item(), password, context, std::move(done));
}

void read(platform::SecretStore& store, QObject* context, std::function<void(std::optional<QString>)> done) {
  store.read(item(), context, std::move(done));
}

void remove(platform::SecretStore& store) { store.remove(item()); }

}  // namespace pebra::PhotoPassword

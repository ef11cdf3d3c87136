#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/SecretStore.h"

namespace pebra {

// The photo server's password in the desktop keyring: one item under the
// service "com.qmr7203.pebra-app.photos" and the account "password".
namespace PhotoPassword {

const platform::SecretKey& item();
// Replaces every item under item() with the password; done(true) when it
// was stored.
void save(platform::SecretStore& store, const QString& password, QObject* context, std::function<void(bool)> done);
// The stored password, when there is one.
void read(platform::SecretStore& store, QObject* context, std::function<void(std::optional<QString>)> done);
// Deletes every item under item().
void remove(platform::SecretStore& store);

}  // namespace PhotoPassword

}  // namespace pebra

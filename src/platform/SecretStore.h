#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// Where one secret is kept: found by these two attributes alone, whichever
// program stored it.
struct SecretKey {
  QString service;
  QString account;
  QString label;  // what keyring managers show for it
};

// The desktop's keyring. Calls are carried out one after another, in the
// order they were made, away from the calling thread (the keyring may ask
// the user to unlock it). Answers come back on the calling thread on a
// later turn of its event loop, and only while `context` exists.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // Deletes every secret under key, then stores `secret` (as UTF-8) under
  // it; done(true) exactly when the secret was stored.
  virtual void save(const SecretKey& key, const QString& secret, QObject* context,
                    std::function<void(bool stored)> done) = 0;
  // The secret under key when there is one and it is UTF-8 text.
  virtual void read(const SecretKey& key, QObject* context,
                    std::function<void(std::optional<QString> secret)> done) = 0;
  // Deletes every secret under key; failures are ignored.
  virtual void remove(const SecretKey& key) = 0;
};

// The Secret Service (org.freedesktop.secrets) through libsecret, on one
// worker thread of its own. Without a Secret Service, save() answers false
// and read() none; nothing is ever kept anywhere else.
class LibsecretStore : public SecretStore {
 public:
  LibsecretStore();
  ~LibsecretStore() override;  // waits for the calls under way

  void save(const SecretKey& key, const QString& secret, QObject* context,
            std::function<void(bool)> done) override;
  void read(const SecretKey& key, QObject* context, std::function<void(std::optional<QString>)> done) override;
  void remove(const SecretKey& key) override;

 private:
  // Runs work on the worker, then answer(result) on this thread.
  template <class T>
  void run(QObject* context, std::function<T()> work, std::function<void(T)> answer);

  QThreadPool m_worker;
  QObject m_relay;  // lives on the calling thread; answers are posted to it
};

using Secrets = Facility<SecretStore, LibsecretStore>;

}  // namespace pebra::platform

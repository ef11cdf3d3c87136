// libsecret pulls in GLib headers, which use Qt's "signals" keyword as a name.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "platform/SecretStore.h"

#include <QPointer>
#include <memory>

namespace pebra::platform {

namespace {

// Matched by attributes alone, so that an item made by another tool (for
// example secret-tool) under the same attributes is found too.
const SecretSchema* schema() {
  static const SecretSchema s = {
      "com.qmr7203.pebra-app.Password",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SecretSchemaAttributeType(0)}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// The key's attributes as libsecret takes them; the texts live in `keep`.
struct Attributes {
  // The table keeps bare pointers into service and account and, made without destroy functions,
  // frees neither. Declaration order has both texts ready before the table is filled.
  explicit Attributes(const SecretKey& key)
      : service(key.service.toUtf8()),
        account(key.account.toUtf8()),
        table(g_hash_table_new(g_str_hash, g_str_equal)) {
    g_hash_table_insert(table, const_cast<char*>("service"), service.data());
    g_hash_table_insert(table, const_cast<char*>("account"), account.data());
  }
  ~Attributes() { g_hash_table_unref(table); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;

  QByteArray service, account;
  GHashTable* table;
};

void clearAll(const SecretKey& key) {
  Attributes attributes(key);
  GError* error = nullptr;
  secret_password_clearv_sync(schema(), attributes.table, nullptr, &error);
  if (error) g_error_free(error);
}

bool store(const SecretKey& key, QByteArray& secret) {
  // Old items go first, so that a lookup does not meet one of them beside the new secret; if the
  // store then fails, they are not put back.
  clearAll(key);
  Attributes attributes(key);
  GError* error = nullptr;
  const QByteArray label = key.label.toUtf8();
  const bool stored = secret_password_storev_sync(schema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                                                  label.constData(), secret.constData(), nullptr, &error);
  if (error) g_error_free(error);
  secret.fill('\0');
  return stored;
}

std::optional<QString> lookup(const SecretKey& key) {
  Attributes attributes(key);
  GError* error = nullptr;
  // Null stands both for a failed call and for no matching item; the caller gets none either way.
  gchar* found = secret_password_lookupv_sync(schema(), attributes.table, nullptr, &error);
  if (error) g_error_free(error);
  if (!found) return std::nullopt;
  std::optional<QString> text;
  // libsecret hands back the bytes as stored; only valid UTF-8 is a text.
  if (g_utf8_validate(found, -1, nullptr)) text = QString::fromUtf8(found);
  // fromUtf8 has copied the text, so the buffer can go; this call also wipes it before freeing.
  secret_password_free(found);
  return text;
}

}  // namespace

// One thread makes the calls queue up: a read started after a save runs once the save is done.
LibsecretStore::LibsecretStore() { m_worker.setMaxThreadCount(1); }

// The wait must come before the members go: m_relay is declared after m_worker and so destroyed
// first, while running work still posts to it. Answers still queued for m_relay are dropped with
// it.
LibsecretStore::~LibsecretStore() { m_worker.waitForDone(); }

template <class T>
void LibsecretStore::run(QObject* context, std::function<T()> work, std::function<void(T)> answer) {
  // The worker only carries this guard along; it is tested in the posted lambda, on the relay's
  // thread.
  QPointer<QObject> target(context);
  QObject* relay = &m_relay;
  m_worker.start([relay, target, work = std::move(work), answer = std::move(answer)]() mutable {
    // The shared pointer lets the posted lambda, whose captures are const, still move the result
    // out.
    auto result = std::make_shared<T>(work());
    QMetaObject::invokeMethod(
        relay,
        [target, result, answer = std::move(answer)] {
          if (target) answer(std::move(*result));
        },
        Qt::QueuedConnection);
  });
}

void LibsecretStore::save(const SecretKey& key, const QString& secret, QObject* context,
                          std::function<void(bool)> done) {
  // The text is converted on the calling thread; the lambda is mutable so that store() can
  // overwrite its bytes with zeros.
  run<bool>(
      context, [key, bytes = secret.toUtf8()]() mutable { return store(key, bytes); }, std::move(done));
}

void LibsecretStore::read(const SecretKey& key, QObject* context,
                          std::function<void(std::optional<QString>)> done) {
  run<std::optional<QString>>(context, [key] { return lookup(key); }, std::move(done));
}

void LibsecretStore::remove(const SecretKey& key) {
  m_worker.start([key] { clearAll(key); });
}

}  // namespace pebra::platform

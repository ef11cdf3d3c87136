#include "platform/Sounds.h"

#include <canberra.h>

#include <QThreadPool>

namespace pebra::platform {

struct CanberraSounds::Worker {
  QThreadPool pool;  // one thread: the context is opened and used there only
  ca_context* context = nullptr;
  bool failed = false;

  Worker() {
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
  }
  ~Worker() {
    pool.waitForDone();
    if (context) ca_context_destroy(context);
  }

  void play(const QByteArray& event) {
    if (!context && !failed) {
      failed = ca_context_create(&context) != CA_SUCCESS;
      if (!failed) {
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Pebra", CA_PROP_APPLICATION_ID,
                                "org.pebra.Pebra", nullptr);
        failed = ca_context_open(context) != CA_SUCCESS;
      }
      if (failed && context) {
        ca_context_destroy(context);
        context = nullptr;
      }
    }
    if (!context) return;
    // An error (no such sound, no server) stays silent.
    ca_context_play(context, 0, CA_PROP_EVENT_ID, event.constData(), nullptr);
  }
};

CanberraSounds::CanberraSounds() : m_worker(std::make_unique<Worker>()) {}

CanberraSounds::~CanberraSounds() = default;

QString CanberraSounds::eventOf(const QString& name) {
  if (name == QLatin1String("Glass")) return QStringLiteral("complete");
  return {};
}

void CanberraSounds::play(const QString& name) {
  const QByteArray event = eventOf(name).toUtf8();
  if (event.isEmpty()) return;
  Worker* worker = m_worker.get();
  worker->pool.start([worker, event] { worker->play(event); });
}

}  // namespace pebra::platform

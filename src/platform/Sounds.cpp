#include "platform/Sounds.h"

#include <canberra.h>

#include <QThreadPool>
#include <iterator>
#include <utility>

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

  bool open() {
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
    return context != nullptr;
  }

  // id: the sound's own number, by which it is stopped.
  void play(uint32_t id, const QByteArray& event) {
    if (!open()) return;
    // An error (no such sound, no server) stays silent.
    ca_context_play(context, id, CA_PROP_EVENT_ID, event.constData(), nullptr);
  }

  void stop(uint32_t id) {
    if (context) ca_context_cancel(context, id);
  }
};

CanberraSounds::CanberraSounds() : m_worker(std::make_unique<Worker>()) {}

CanberraSounds::~CanberraSounds() = default;

namespace {

// Sound names and their theme events; a sound's number is its place here.
constexpr std::pair<const char*, const char*> kEvents[] = {
    {"Glass", "complete"},
    {"Alarm", "alarm-clock-elapsed"},
};

uint32_t numberOf(const QString& name) {
  for (uint32_t i = 0; i < std::size(kEvents); ++i)
    if (name == QLatin1String(kEvents[i].first)) return i + 1;
  return 0;
}

}  // namespace

QString CanberraSounds::eventOf(const QString& name) {
  const uint32_t n = numberOf(name);
  return n ? QString::fromLatin1(kEvents[n - 1].second) : QString();
}

void CanberraSounds::play(const QString& name) {
  const uint32_t id = numberOf(name);
  if (!id) return;
  Worker* worker = m_worker.get();
  const QByteArray event(kEvents[id - 1].second);
  worker->pool.start([worker, id, event] { worker->play(id, event); });
}

void CanberraSounds::stop(const QString& name) {
  const uint32_t id = numberOf(name);
  if (!id) return;
  Worker* worker = m_worker.get();
  worker->pool.start([worker, id] { worker->stop(id); });
}

}  // namespace pebra::platform

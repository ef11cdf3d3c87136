#include "platform/PulseAudioOutput.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/volume.h>

#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>

namespace pebra::platform {

namespace {

// The libpulse entry points used here, resolved at run time so the program
// runs (without audio) where the library is missing.
struct PulseApi {
#define PEBRA_PA_FN(name) decltype(&::name) name = nullptr;
#define PEBRA_PA_ALL(X)                                                                                     \
  X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_start)                    \
  X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_lock) X(pa_threaded_mainloop_unlock)                  \
  X(pa_threaded_mainloop_get_api) X(pa_context_new) X(pa_context_unref) X(pa_context_connect)              \
  X(pa_context_disconnect) X(pa_context_get_state) X(pa_context_set_state_callback)                        \
  X(pa_context_set_subscribe_callback) X(pa_context_subscribe) X(pa_context_get_server_info)               \
  X(pa_context_get_sink_info_by_name) X(pa_context_get_sink_info_by_index)                                 \
  X(pa_context_set_sink_volume_by_index) X(pa_context_set_sink_mute_by_index) X(pa_operation_unref)        \
  X(pa_cvolume_max) X(pa_cvolume_scale) X(pa_cvolume_valid)
  PEBRA_PA_ALL(PEBRA_PA_FN)
#undef PEBRA_PA_FN

  QLibrary lib{QStringLiteral("pulse"), 0};
  bool ok = false;

  PulseApi() {
    if (!lib.load()) return;
    ok = true;
#define PEBRA_PA_RESOLVE(name)                                           \
  name = reinterpret_cast<decltype(name)>(lib.resolve(#name));           \
  ok = ok && name != nullptr;
    PEBRA_PA_ALL(PEBRA_PA_RESOLVE)
#undef PEBRA_PA_RESOLVE
  }

  static const PulseApi& get() {
    static const PulseApi api;
    return api;
  }
};

// The default sink as the server last described it.
struct Sink {
  quint32 device = 0;  // sink index + 1; 0 = none
  pa_cvolume volume{};
  bool muted = false;
};

float levelOf(const PulseApi& pa, const pa_cvolume& cv) {
  if (!pa.pa_cvolume_valid(&cv)) return 0;
  const double v = double(pa.pa_cvolume_max(&cv)) / double(PA_VOLUME_NORM);
  return float(std::clamp(v, 0.0, 1.0));
}

}  // namespace

struct PulseAudioOutput::Impl {
  PulseAudioOutput* owner = nullptr;
  const PulseApi& pa = PulseApi::get();
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;

  // Main thread.
  Sink sink;
  bool ready = false;
  QTimer reconnect;

  // Counts our writes; a description asked for before the latest write is
  // out of date and its levels are dropped (the write's own change event
  // brings a fresh one).
  std::atomic<quint64> writes{0};

  // Pulse thread (under the loop lock).
  uint32_t defaultIndex = PA_INVALID_INDEX;

  void post(std::function<void()> fn) {
    QMetaObject::invokeMethod(owner, std::move(fn), Qt::QueuedConnection);
  }

  // --- pulse thread ---

  void askServer() {
    if (pa_operation* op = pa.pa_context_get_server_info(context, &Impl::onServerInfo, this))
      pa.pa_operation_unref(op);
  }

  struct Request {
    Impl* impl;
    quint64 writes;
  };

  void askSink(const char* name, uint32_t index) {
    auto* req = new Request{this, writes.load()};
    pa_operation* op = name ? pa.pa_context_get_sink_info_by_name(context, name, &Impl::onSinkInfo, req)
                            : pa.pa_context_get_sink_info_by_index(context, index, &Impl::onSinkInfo, req);
    if (op)
      pa.pa_operation_unref(op);
    else
      delete req;
  }

  static void onState(pa_context* c, void* self) {
    auto* d = static_cast<Impl*>(self);
    switch (d->pa.pa_context_get_state(c)) {
      case PA_CONTEXT_READY: {
        d->pa.pa_context_set_subscribe_callback(c, &Impl::onEvent, d);
        const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
        if (pa_operation* op = d->pa.pa_context_subscribe(c, mask, nullptr, nullptr)) d->pa.pa_operation_unref(op);
        d->askServer();
        break;
      }
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        d->defaultIndex = PA_INVALID_INDEX;
        d->post([d] { d->lost(); });
        break;
      default:
        break;
    }
  }

  static void onEvent(pa_context*, pa_subscription_event_type_t t, uint32_t index, void* self) {
    auto* d = static_cast<Impl*>(self);
    const auto facility = t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto type = t & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER || type != PA_SUBSCRIPTION_EVENT_CHANGE)
      d->askServer();  // the default may have moved, or a sink came or went
    else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == d->defaultIndex)
      d->askSink(nullptr, index);
  }

  static void onServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto* d = static_cast<Impl*>(self);
    if (!info || !info->default_sink_name || !*info->default_sink_name) {
      d->defaultIndex = PA_INVALID_INDEX;
      d->post([d] { d->apply(Sink{}, d->writes.load()); });
      return;
    }
    d->askSink(info->default_sink_name, PA_INVALID_INDEX);
  }

  static void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* req = static_cast<Request*>(data);
    Impl* d = req->impl;
    if (eol < 0) {  // the sink vanished meanwhile
      d->defaultIndex = PA_INVALID_INDEX;
      d->post([d, w = req->writes] { d->apply(Sink{}, w); });
    } else if (info) {
      d->defaultIndex = info->index;
      Sink s;
      s.device = info->index + 1;
      s.volume = info->volume;
      s.muted = info->mute != 0;
      d->post([d, s, w = req->writes] { d->apply(s, w); });
    }
    if (eol != 0) delete req;
  }

  // --- main thread ---

  void connect() {
    if (!pa.ok) return;
    if (!loop) {
      loop = pa.pa_threaded_mainloop_new();
      if (!loop) return;
      if (pa.pa_threaded_mainloop_start(loop) < 0) {
        pa.pa_threaded_mainloop_free(loop);
        loop = nullptr;
        return;
      }
    }
    pa.pa_threaded_mainloop_lock(loop);
    dropContext();
    context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(loop), "Pebra");
    if (context) {
      pa.pa_context_set_state_callback(context, &Impl::onState, this);
      const auto flags = pa_context_flags_t(PA_CONTEXT_NOAUTOSPAWN | PA_CONTEXT_NOFAIL);
      if (pa.pa_context_connect(context, nullptr, flags, nullptr) < 0) dropContext();
    }
    pa.pa_threaded_mainloop_unlock(loop);
  }

  // Under the loop lock.
  void dropContext() {
    if (!context) return;
    pa.pa_context_set_state_callback(context, nullptr, nullptr);
    pa.pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa.pa_context_disconnect(context);
    pa.pa_context_unref(context);
    context = nullptr;
  }

  void lost() {
    apply(Sink{}, writes.load());
    ready = false;
    reconnect.start();
  }

  void apply(const Sink& s, quint64 askedAt) {
    ready = true;
    if (s.device != sink.device) {
      sink = s;
      emit owner->defaultDeviceChanged();
      return;
    }
    if (!s.device || askedAt != writes.load()) return;
    // Every accepted description of the default sink is a notice, as the
    // server sent it for a change (ours included): listeners apply their
    // own echo rule.
    sink = s;
    emit owner->levelChanged();
  }

  template <class Fn>
  void write(Fn&& fn) {
    if (!loop || !context || !sink.device) return;
    pa.pa_threaded_mainloop_lock(loop);
    if (pa.pa_context_get_state(context) == PA_CONTEXT_READY) {
      ++writes;
      if (pa_operation* op = fn()) pa.pa_operation_unref(op);
    }
    pa.pa_threaded_mainloop_unlock(loop);
  }
};

PulseAudioOutput::PulseAudioOutput(QObject* parent) : AudioOutput(parent), d(std::make_unique<Impl>()) {
  d->owner = this;
  d->reconnect.setSingleShot(true);
  d->reconnect.setInterval(1000);
  connect(&d->reconnect, &QTimer::timeout, this, [this] { d->connect(); });
  d->connect();
  if (!d->loop) d->ready = true;  // no library: known to have no device
}

PulseAudioOutput::~PulseAudioOutput() {
  if (d->loop) {
    d->pa.pa_threaded_mainloop_lock(d->loop);
    d->dropContext();
    d->pa.pa_threaded_mainloop_unlock(d->loop);
    d->pa.pa_threaded_mainloop_stop(d->loop);
    d->pa.pa_threaded_mainloop_free(d->loop);
  }
}

quint32 PulseAudioOutput::defaultDevice() const { return d->sink.device; }

std::optional<float> PulseAudioOutput::volume() const {
  if (!d->sink.device || !d->pa.pa_cvolume_valid(&d->sink.volume)) return std::nullopt;
  return levelOf(d->pa, d->sink.volume);
}

std::optional<bool> PulseAudioOutput::muted() const {
  if (!d->sink.device) return std::nullopt;
  return d->sink.muted;
}

bool PulseAudioOutput::volumeSettable() const { return d->sink.device != 0 && d->context; }

bool PulseAudioOutput::hasMute() const { return d->sink.device != 0; }

void PulseAudioOutput::setVolume(float level) {
  if (!d->sink.device || !d->pa.pa_cvolume_valid(&d->sink.volume)) return;
  const auto target = pa_volume_t(std::clamp(double(level), 0.0, 1.0) * PA_VOLUME_NORM + 0.5);
  pa_cvolume cv = d->sink.volume;
  d->pa.pa_cvolume_scale(&cv, target);
  const uint32_t index = d->sink.device - 1;
  d->write([&] { return d->pa.pa_context_set_sink_volume_by_index(d->context, index, &cv, nullptr, nullptr); });
  d->sink.volume = cv;
}

void PulseAudioOutput::setMuted(bool muted) {
  if (!d->sink.device) return;
  const uint32_t index = d->sink.device - 1;
  d->write([&] { return d->pa.pa_context_set_sink_mute_by_index(d->context, index, muted ? 1 : 0, nullptr, nullptr); });
  d->sink.muted = muted;
}

bool PulseAudioOutput::isReady() const { return d->ready; }

}  // namespace pebra::platform

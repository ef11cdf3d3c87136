/*
 * Keeps a main-thread picture of the default sink, its name and the list of sinks, fed by a
 * libpulse thread. Callbacks on that thread turn replies into plain values and queue them to the
 * main thread, where the apply functions store them and emit the signals. Writes go the other way
 * under the loop lock, and the picture is changed at once without awaiting the reply. Two
 * counters, raised by writes and by switches of the default, expose descriptions that were asked
 * for too early. A lost connection empties the picture and starts a timer that connects again.
 */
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
// One list drives both the declarations and the lookups, so a function added here gets its pointer
// and its symbol check together.
#define PEBRA_PA_ALL(X)                                                                                     \
  X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_start)                    \
  X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_lock) X(pa_threaded_mainloop_unlock)                  \
  X(pa_threaded_mainloop_get_api) X(pa_context_new) X(pa_context_unref) X(pa_context_connect)              \
  X(pa_context_disconnect) X(pa_context_get_state) X(pa_context_set_state_callback)                        \
  X(pa_context_set_subscribe_callback) X(pa_context_subscribe) X(pa_context_get_server_info)               \
  X(pa_context_get_sink_info_by_name) X(pa_context_get_sink_info_by_index)                                 \
  X(pa_context_set_sink_volume_by_index) X(pa_context_set_sink_mute_by_index) X(pa_operation_unref)        \
  X(pa_context_get_sink_info_list) X(pa_context_set_default_sink) X(pa_cvolume_valid)
  PEBRA_PA_ALL(PEBRA_PA_FN)
#undef PEBRA_PA_FN

  QLibrary lib{QStringLiteral("pulse"), 0};
  bool ok = false;

  PulseApi() {
    if (!lib.load()) return;
    // Stays true only if every symbol resolves; a single missing one makes connect() do nothing,
    // so no null pointer from a partial library is called there.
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

// A listed sink with its levels, which a switch to it shows at once.
struct Listed {
  AudioSink sink;
  Sink levels;
};

double meanOf(const pa_cvolume& cv) {
  double sum = 0;
  for (uint8_t i = 0; i < cv.channels; ++i) sum += cv.values[i];
  // A volume without channels gives 0 instead of a division by zero.
  return cv.channels ? sum / cv.channels : 0;
}

float levelOf(const PulseApi& pa, const pa_cvolume& cv) {
  if (!pa.pa_cvolume_valid(&cv)) return 0;
  // Amplified sinks are cut to full: a mean of 1.5 times PA_VOLUME_NORM reads as 1.0.
  return float(std::clamp(meanOf(cv) / double(PA_VOLUME_NORM), 0.0, 1.0));
}

// The channels scaled alike so that their mean is `level`; all channels at
// `level` when every one was silent.
pa_cvolume scaledTo(const pa_cvolume& cv, double level) {
  const double target = std::clamp(level, 0.0, 1.0) * PA_VOLUME_NORM;
  const double mean = meanOf(cv);
  pa_cvolume out = cv;
  for (uint8_t i = 0; i < out.channels; ++i) {
    // With channels at 0.4 and 0.2 of the norm and a level of 0.6, the mean is 0.3 and the factor
    // 2, giving 0.8 and 0.4. A single channel may pass the norm this way, as only the mean is held
    // to it.
    const double v = mean > 0 ? cv.values[i] * (target / mean) : target;
    out.values[i] = pa_volume_t(std::min(std::lround(v), long(PA_VOLUME_MAX)));
  }
  return out;
}

Sink levelsOf(const pa_sink_info& info) {
  Sink s;
  // The shift by one keeps 0 free for "none", since the server's indexes start at 0; callers
  // subtract it again before writing.
  s.device = info.index + 1;
  s.volume = info.volume;
  s.muted = info.mute != 0;
  return s;
}

}  // namespace

struct PulseAudioOutput::Impl {
  PulseAudioOutput* owner = nullptr;
  const PulseApi& pa = PulseApi::get();
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;

  // Main thread.
  Sink sink;
  QList<Listed> listed;
  QList<AudioSink> sinks;  // listed without the levels
  QString defaultName;
  bool ready = false;
  QTimer reconnect;

  // Counts our writes; a description asked for before the latest write is
  // out of date and its levels are dropped (the write's own change event
  // brings a fresh one).
  std::atomic<quint64> writes{0};
  // Counts our switches of the default sink; a description asked for before
  // the latest one is dropped whole (the switch's answer asks again).
  std::atomic<quint64> switches{0};

  // Pulse thread (under the loop lock).
  uint32_t defaultIndex = PA_INVALID_INDEX;

  // Runs `fn` later on the owner's thread. Calls still queued when the owner is destroyed are
  // discarded by Qt, which is why the functions may capture the raw Impl pointer.
  void post(std::function<void()> fn) {
    QMetaObject::invokeMethod(owner, std::move(fn), Qt::QueuedConnection);
  }

  // --- pulse thread ---

  void askServer() {
    if (pa_operation* op = pa.pa_context_get_server_info(context, &Impl::onServerInfo, this))
      pa.pa_operation_unref(op);
  }

  // When a description was asked for.
  struct Stamp {
    quint64 writes;
    quint64 switches;
  };
  Stamp stamp() const { return {writes.load(), switches.load()}; }

  struct Request {
    Impl* impl;
    Stamp asked;
  };

  // Asks by name when one is given, otherwise by index. The request carries the counters as they
  // stand now, so the main thread can judge the reply's age; onSinkInfo frees it with the last
  // callback, or this method does when no operation was started.
  void askSink(const char* name, uint32_t index) {
    auto* req = new Request{this, stamp()};
    pa_operation* op = name ? pa.pa_context_get_sink_info_by_name(context, name, &Impl::onSinkInfo, req)
                            : pa.pa_context_get_sink_info_by_index(context, index, &Impl::onSinkInfo, req);
    if (op)
      pa.pa_operation_unref(op);
    else
      delete req;
  }

  struct ListRequest {
    Impl* impl;
    QList<Listed> sinks;
  };

  void askList() {
    auto* req = new ListRequest{this, {}};
    if (pa_operation* op = pa.pa_context_get_sink_info_list(context, &Impl::onSinkList, req))
      pa.pa_operation_unref(op);
    else
      delete req;
  }

  // libpulse calls this once per sink with `eol` 0 and then once more with a nonzero `eol`. The
  // sinks gather in the request until then, so the main thread receives a whole list; after an
  // error (negative `eol`) the partial list is dropped and the old one stays.
  static void onSinkList(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* req = static_cast<ListRequest*>(data);
    if (eol == 0 && info) {
      AudioSink s;
      s.id = info->index + 1;
      s.name = QString::fromUtf8(info->name ? info->name : "");
      s.description = QString::fromUtf8(info->description ? info->description : "");
      req->sinks.append({s, levelsOf(*info)});
      return;
    }
    Impl* d = req->impl;
    if (eol > 0) d->post([d, sinks = std::move(req->sinks)] { d->applyList(sinks); });
    delete req;
  }

  // The success flag is ignored on purpose: after a refused switch, too, asking the server brings
  // back the real default in place of the one shown early.
  static void onSwitched(pa_context*, int, void* self) { static_cast<Impl*>(self)->askServer(); }

  static void onState(pa_context* c, void* self) {
    auto* d = static_cast<Impl*>(self);
    switch (d->pa.pa_context_get_state(c)) {
      case PA_CONTEXT_READY: {
        // The callback is set before subscribing, so no event can arrive without a receiver. The
        // two questions after it fetch the initial state, which events alone would not deliver.
        d->pa.pa_context_set_subscribe_callback(c, &Impl::onEvent, d);
        const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
        if (pa_operation* op = d->pa.pa_context_subscribe(c, mask, nullptr, nullptr)) d->pa.pa_operation_unref(op);
        d->askServer();
        d->askList();
        break;
      }
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        // Indexes belong to one server connection, so the old one must not match events of the
        // next.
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
    // A change of a sink, such as its volume, needs only that sink's description, and only if it
    // is the default. A new or removed sink may have moved the default, so the server is asked
    // first.
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER || type != PA_SUBSCRIPTION_EVENT_CHANGE)
      d->askServer();  // the default may have moved, or a sink came or went
    else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == d->defaultIndex)
      d->askSink(nullptr, index);
    // Levels of the other sinks are refreshed as well, because setDefaultSink() shows them before
    // the server has answered.
    if (facility == PA_SUBSCRIPTION_EVENT_SINK) d->askList();
  }

  static void onServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto* d = static_cast<Impl*>(self);
    if (!info || !info->default_sink_name || !*info->default_sink_name) {
      d->defaultIndex = PA_INVALID_INDEX;
      d->post([d, asked = d->stamp()] {
        d->applyDefaultName({}, asked);
        d->apply(Sink{}, asked);
      });
      return;
    }
    // Queued before the sink is asked for, so the main thread learns the new name ahead of the
    // levels that belong to it.
    d->post([d, name = QString::fromUtf8(info->default_sink_name), asked = d->stamp()] {
      d->applyDefaultName(name, asked);
    });
    d->askSink(info->default_sink_name, PA_INVALID_INDEX);
  }

  static void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* req = static_cast<Request*>(data);
    Impl* d = req->impl;
    if (eol < 0) {  // the sink vanished meanwhile
      d->defaultIndex = PA_INVALID_INDEX;
      d->post([d, asked = req->asked] { d->apply(Sink{}, asked); });
    } else if (info) {
      // From here on onEvent() recognises changes of this sink as changes of the default.
      d->defaultIndex = info->index;
      d->post([d, s = levelsOf(*info), asked = req->asked] { d->apply(s, asked); });
    }
    // A successful reply makes two calls, one with the sink and one that only marks the end;
    // freeing at the first would leave the second with a dangling request.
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
    // The lock keeps callbacks out while the old context is swapped for the new one.
    dropContext();
    context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(loop), "Pebra");
    if (context) {
      pa.pa_context_set_state_callback(context, &Impl::onState, this);
      // NOFAIL lets the context wait for a server that is not running yet, and NOAUTOSPAWN keeps
      // libpulse from starting one itself.
      const auto flags = pa_context_flags_t(PA_CONTEXT_NOAUTOSPAWN | PA_CONTEXT_NOFAIL);
      if (pa.pa_context_connect(context, nullptr, flags, nullptr) < 0) dropContext();
    }
    pa.pa_threaded_mainloop_unlock(loop);
  }

  // Under the loop lock.
  void dropContext() {
    if (!context) return;
    // The callbacks go first because disconnecting moves the context to TERMINATED; onState()
    // would take that for a lost server and queue lost().
    pa.pa_context_set_state_callback(context, nullptr, nullptr);
    pa.pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa.pa_context_disconnect(context);
    pa.pa_context_unref(context);
    context = nullptr;
  }

  void lost() {
    // Current stamps are passed so that the counter checks let the clearing through.
    apply(Sink{}, stamp());
    applyList({});
    applyDefaultName({}, stamp());
    // Must follow apply(), which sets `ready` to true.
    ready = false;
    reconnect.start();
  }

  // Takes over one description of the default sink. One older than the latest switch is ignored
  // entirely; one older than the latest write still counts if it names another device, since that
  // write was not for it.
  void apply(const Sink& s, Stamp asked) {
    if (asked.switches != switches.load()) return;
    ready = true;
    if (s.device != sink.device) {
      sink = s;
      emit owner->defaultDeviceChanged();
      return;
    }
    // Reached when the device is unchanged. If write 5 went out after the question was stamped
    // with 4, the reply may hold the old volume and would make a slider jump back.
    if (!s.device || asked.writes != writes.load()) return;
    // Every accepted description of the default sink is a notice, as the
    // server sent it for a change (ours included): listeners apply their
    // own echo rule.
    sink = s;
    emit owner->levelChanged();
  }

  static QList<AudioSink> publicPart(const QList<Listed>& l) {
    QList<AudioSink> out;
    out.reserve(l.size());
    for (const Listed& e : l) out.append(e.sink);
    return out;
  }

  void applyList(const QList<Listed>& l) {
    // Stored even when nothing public changed, because the levels may have; the signal is sent
    // only for a different list of ids, names or descriptions.
    listed = l;
    QList<AudioSink> now = publicPart(l);
    if (now == sinks) return;
    sinks = std::move(now);
    emit owner->sinksChanged();
  }

  void applyDefaultName(const QString& name, Stamp asked) {
    // The same name again is silent, so the confirmation of a switch already shown emits no second
    // signal.
    if (asked.switches != switches.load() || name == defaultName) return;
    defaultName = name;
    emit owner->sinksChanged();
  }

  template <class Fn>
  void write(Fn&& fn) {
    if (!loop || !context || !sink.device) return;
    pa.pa_threaded_mainloop_lock(loop);
    if (pa.pa_context_get_state(context) == PA_CONTEXT_READY) {
      // Raised under the lock before the request is sent, so no callback can take a stamp between
      // the two. Without a ready context nothing is sent and the count stays.
      ++writes;
      if (pa_operation* op = fn()) pa.pa_operation_unref(op);
    }
    pa.pa_threaded_mainloop_unlock(loop);
  }
};

PulseAudioOutput::PulseAudioOutput(QObject* parent) : AudioOutput(parent), d(std::make_unique<Impl>()) {
  // Has to precede connect(), since callbacks may post to the owner as soon as the context exists.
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
    // The lock is released before stopping, because stop waits for the loop thread, which may
    // itself need the lock to finish. Only then can the loop be freed.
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
  pa_cvolume cv = scaledTo(d->sink.volume, level);
  const uint32_t index = d->sink.device - 1;
  d->write([&] { return d->pa.pa_context_set_sink_volume_by_index(d->context, index, &cv, nullptr, nullptr); });
  // Kept so that volume() reads back the new level at once and the next call scales from it.
  d->sink.volume = cv;
}

void PulseAudioOutput::setMuted(bool muted) {
  if (!d->sink.device) return;
  const uint32_t index = d->sink.device - 1;
  d->write([&] { return d->pa.pa_context_set_sink_mute_by_index(d->context, index, muted ? 1 : 0, nullptr, nullptr); });
  d->sink.muted = muted;
}

QList<AudioSink> PulseAudioOutput::sinks() const { return d->sinks; }

QString PulseAudioOutput::defaultSinkName() const { return d->defaultName; }

void PulseAudioOutput::setDefaultSink(const QString& name) {
  if (!d->loop || !d->context || name.isEmpty()) return;
  const QByteArray raw = name.toUtf8();
  bool sent = false;
  d->pa.pa_threaded_mainloop_lock(d->loop);
  if (d->pa.pa_context_get_state(d->context) == PA_CONTEXT_READY) {
    // Raised before the request, so descriptions stamped earlier cannot bring the former default
    // back while the switch is under way.
    ++d->switches;
    pa_operation* op = d->pa.pa_context_set_default_sink(d->context, raw.constData(), &Impl::onSwitched, d.get());
    if (op) d->pa.pa_operation_unref(op);
    sent = op != nullptr;
  }
  d->pa.pa_threaded_mainloop_unlock(d->loop);
  if (!sent) return;
  // Shown at once; the server's answer confirms it or puts it back.
  for (const Listed& e : d->listed) {
    // A name that is not listed changes nothing here; the picture then waits for the server's
    // answer.
    if (e.sink.name != name) continue;
    if (d->defaultName != name) {
      d->defaultName = name;
      emit sinksChanged();
    }
    if (e.levels.device != d->sink.device) {
      // The levels from the last listing stand in until the sink's own description arrives.
      d->sink = e.levels;
      emit defaultDeviceChanged();
    }
    break;
  }
}

bool PulseAudioOutput::isReady() const { return d->ready; }

}  // namespace pebra::platform

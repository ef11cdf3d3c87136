/*
 * Keeps the current playback state in step with an adapter child process and sends commands back
 * through short runs of the same program. Stream output is gathered in consume, cut into lines,
 * decoded by decodeThenApply and stored by applyPayload, which also sets the anchor that position
 * extrapolates from. Snapshots from refresh join at the decoding step. When the stream ends, the
 * state is cleared and a timer starts a new one after a growing delay, until stop forbids it.
 * Member state is touched on the manager's own thread only; workers get a copy of the bytes.
 */
#include "media/NowPlayingManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/AdapterProcess.h"

namespace pebra {

NowPlayingManager* NowPlayingManager::s_shared = nullptr;

namespace {

constexpr double kFirstRestartDelay = 2;
constexpr double kMaxRestartDelay = 60;
// A partial line longer than this is thrown away up to its line feed; the
// adapter caps its artwork well below it.
constexpr qsizetype kMaxLineBytes = 64 * 1024 * 1024;

// Reads an optional key: missing or null leaves it absent; a value of
// another JSON type fails the whole record.
template <typename T>
bool readOptional(const QJsonObject& o, const char* key, std::optional<T>& out) {
  // A missing key yields Undefined, so it can be told from a key of the wrong type. In both absent
  // cases out keeps the value it had, so callers pass an empty optional.
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return true;
  if constexpr (std::is_same_v<T, QString>) {
    if (!v.isString()) return false;
    out = v.toString();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.isBool()) return false;
    out = v.toBool();
  } else {
    static_assert(std::is_same_v<T, double>);
    if (!v.isDouble()) return false;
    out = v.toDouble();
  }
  return true;
}

// Strict Base64: the standard alphabet with padding, nothing else (no line
// breaks, no white space).
std::optional<QByteArray> decodeBase64(const QString& text) {
  // Enforces the padding: "QUI=" decodes to "AB", while "QUI" is refused here for its length of 3.
  if (text.size() % 4 != 0) return std::nullopt;
  const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!r) return std::nullopt;
  // toLatin1 turns characters outside Latin-1 into '?', which the decoder
  // rejects, so a non-ASCII text never decodes.
  return r.decoded;
}

// An ISO 8601 date and time with a zone designator ("2024-05-01T12:00:00Z",
// fractional seconds allowed).
QDateTime parseTimestamp(const QString& text) {
  // The ISO parser also takes a bare date, which would place the anchor at midnight; requiring the
  // T refuses it.
  if (!text.contains(QLatin1Char('T'))) return {};
  const QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
  // A text without a zone parses as local time. It is refused because the moment it means would
  // depend on this machine's zone; applyPayload then uses the current time.
  if (!d.isValid() || d.timeSpec() == Qt::LocalTime) return {};
  return d;
}

}  // namespace

struct NowPlayingManager::Payload {
  std::optional<QString> title, artist, timestamp, bundleIdentifier;
  std::optional<bool> playing;
  std::optional<double> duration, elapsedTime;
  std::optional<QByteArray> artwork;  // absent, or text that is not Base64: none
};

bool NowPlayingManager::decode(const QJsonObject& o, Payload& p) {
  std::optional<QString> artworkData;
  if (!(readOptional(o, "title", p.title) && readOptional(o, "artist", p.artist) &&
        readOptional(o, "playing", p.playing) && readOptional(o, "duration", p.duration) &&
        readOptional(o, "elapsedTime", p.elapsedTime) && readOptional(o, "timestamp", p.timestamp) &&
        readOptional(o, "bundleIdentifier", p.bundleIdentifier) && readOptional(o, "artworkData", artworkData)))
    return false;
  // Text that is not Base64 costs only the artwork; the rest of the record still applies. An
  // artworkData value that is not a string has already failed the record above.
  if (artworkData) p.artwork = decodeBase64(*artworkData);
  return true;
}

std::optional<NowPlayingManager::Payload> NowPlayingManager::decodeLine(const QByteArray& line) {
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject env = doc.object();

  std::optional<QString> type;
  if (!readOptional(env, "type", type)) return std::nullopt;
  Payload payload;
  const QJsonValue pv = env.value(QLatin1String("payload"));
  // A missing or null payload is accepted and stays empty. Applied, it has no title and so resets
  // the state to nothing playing.
  if (!pv.isUndefined() && !pv.isNull()) {
    if (!pv.isObject()) return std::nullopt;
    if (!decode(pv.toObject(), payload)) return std::nullopt;
  }
  // An absent type also differs from "data", so such a line is dropped too.
  if (type != QStringLiteral("data")) return std::nullopt;
  return payload;
}

std::optional<NowPlayingManager::Payload> NowPlayingManager::decodeSnapshot(const QByteArray& bytes) {
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  Payload payload;
  if (!decode(doc.object(), payload)) return std::nullopt;
  return payload;
}

NowPlayingManager::NowPlayingManager(QObject* parent) : NowPlayingManager(defaultAdapterProgram(), parent) {}

NowPlayingManager::NowPlayingManager(const QString& adapterProgram, QObject* parent)
    : QObject(parent), m_program(adapterProgram), m_anchorDate(QDateTime::currentDateTimeUtc()) {
  // With a single worker, decodings finish in the order they were queued, so an older line cannot
  // overtake a newer one.
  m_decoder.setMaxThreadCount(1);
  m_restartTimer.setSingleShot(true);
  connect(&m_restartTimer, &QTimer::timeout, this, [this] {
    m_pendingDelay = 0;
    if (!m_stopping && !m_process) startStream();
  });
  // The manager constructed last is the shared one.
  s_shared = this;
  startStream();
}

NowPlayingManager::~NowPlayingManager() {
  // A newer manager may have taken the slot, so it is cleared only while it still points here.
  if (s_shared == this) s_shared = nullptr;
  // Cut the connections before the children are destroyed, so that a signal sent during their
  // teardown cannot reach a manager that is itself being destroyed.
  for (auto* child : {m_process.get(), m_retired.get()})
    if (child) child->disconnect(this);
  m_process.reset();
  m_retired.reset();
}

NowPlayingManager* NowPlayingManager::shared() { return s_shared; }

QString NowPlayingManager::defaultAdapterProgram() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/pebra-media-adapter");
}

bool NowPlayingManager::adapterAvailable() const {
  if (m_program.isEmpty()) return false;
  const QFileInfo fi(m_program);
  return fi.isFile() && fi.isExecutable();
}

void NowPlayingManager::startStream() {
  if (!adapterAvailable()) return;
  auto child = platform::Processes::get().startStream(m_program, {QStringLiteral("stream"), QStringLiteral("--no-diff")});
  if (!child) return;  // a failed launch is final
  connect(child.get(), &platform::StreamingChild::output, this, &NowPlayingManager::consume);
  // Queued because streamEnded destroys the child that sends the signal; the slot must not run
  // inside the child's own emission.
  connect(child.get(), &platform::StreamingChild::ended, this, &NowPlayingManager::streamEnded,
          Qt::QueuedConnection);
  // A failed launch is final too.
  connect(
      child.get(), &platform::StreamingChild::failedToStart, this,
      [this, c = QPointer<platform::StreamingChild>(child.get())] {
        // The call is queued, so by now the child may be gone or replaced; only the child that
        // failed is released. No restart is scheduled on this path.
        if (c && m_process.get() == c) m_process.reset();
      },
      Qt::QueuedConnection);
  m_process = std::move(child);
}

void NowPlayingManager::consume(const QByteArray& bytes) {
  // Any output proves that the adapter works, so the next restart wait begins again at its
  // shortest.
  m_restartDelay = kFirstRestartDelay;
  // Bytes kept from earlier calls hold no line feed, so the search starts at the new ones. With
  // "ab" kept and "c\nd" arriving, the search starts at 2, finds the feed at 3, hands on "abc" and
  // keeps "d".
  qsizetype from = m_buffer.size();
  m_buffer.append(bytes);
  qsizetype start = 0;
  for (;;) {
    const qsizetype lf = m_buffer.indexOf('\n', from);
    if (lf < 0) break;
    // This line feed ends an oversized line whose beginning is already gone, so the remainder is
    // dropped and the next line is handled normally.
    if (m_discardingLine) m_discardingLine = false;
    else handleLine(m_buffer.mid(start, lf - start));
    start = lf + 1;
    from = start;
  }
  m_buffer.remove(0, start);
  if (m_buffer.size() > kMaxLineBytes) {
    m_buffer.clear();
    m_discardingLine = true;
  }
}

void NowPlayingManager::handleLine(const QByteArray& line) {
  if (line.isEmpty()) return;
  decodeThenApply(line, true);
}

void NowPlayingManager::decodeThenApply(const QByteArray& bytes, bool envelope) {
  const auto decodeOf = envelope ? &NowPlayingManager::decodeLine : &NowPlayingManager::decodeSnapshot;
  // Decoding here is allowed only when nothing is queued; otherwise a short line would be applied
  // before a long one that came earlier.
  if (m_decoding == 0 && bytes.size() < kInlineDecodeBytes) {
    if (const auto payload = decodeOf(bytes)) applyPayload(*payload);
    return;
  }
  ++m_decoding;
  // Remembered so that a result can be recognised as belonging to a stream that has ended since.
  const int generation = m_streamGeneration;
  QtConcurrent::run(&m_decoder, [decodeOf, bytes] { return decodeOf(bytes); })
      .then(this, [this, envelope, generation](const std::optional<Payload>& payload) {
        // Applied on a later turn, also when the decode ended before the
        // continuation was attached (which runs it inside this call).
        QMetaObject::invokeMethod(
            this,
            [this, envelope, generation, payload] {
              // Count down before the generation check: a dropped result must also free the way
              // for inline decoding. It happens in the same turn as the apply, so a short line
              // arriving earlier still queues behind this one.
              --m_decoding;
              // Snapshots are not tied to a stream, so they apply even when the stream has ended
              // meanwhile.
              if (envelope && generation != m_streamGeneration) return;
              if (payload) applyPayload(*payload);
            },
            Qt::QueuedConnection);
      });
}

void NowPlayingManager::applyPayload(const Payload& p) {
  NowPlayingInfo next;
  next.title = p.title.value_or(QString());
  // Without a title nothing counts as playing, whatever application the record names.
  next.source = next.title.isEmpty() ? QStringLiteral("none") : p.bundleIdentifier.value_or(QStringLiteral("system"));
  next.artist = p.artist.value_or(QString());
  next.isPlaying = p.playing.value_or(false);
  next.duration = p.duration.value_or(0);
  next.position = p.elapsedTime.value_or(0);
  next.artworkData = p.artwork;

  // Must be worked out before m_info is overwritten below. Only the title is compared, so a new
  // artist under the same title is no track change, and neither is a title disappearing.
  const bool trackChanged = !next.title.isEmpty() && next.title != m_info.title;

  QDateTime date;
  if (p.timestamp) date = parseTimestamp(*p.timestamp);
  if (!date.isValid()) date = QDateTime::currentDateTimeUtc();
  // The anchor moves even when the snapshot equals the previous one, because the timestamp is not
  // part of NowPlayingInfo.
  m_anchorDate = date;
  m_anchorPosition = next.position;

  if (next != m_info) {
    m_info = std::move(next);
    emit infoChanged();
  }
  // Signalled after infoChanged, so listeners to the counter already find the new track in info().
  if (trackChanged) {
    ++m_trackChangeCounter;
    emit trackChangeCounterChanged();
  }
}

void NowPlayingManager::streamEnded() {
  if (m_stopping) return;
  m_process.reset();
  m_buffer.clear();
  m_discardingLine = false;
  ++m_streamGeneration;  // lines still being decoded end with their stream
  m_info = NowPlayingInfo();
  emit infoChanged();

  const double delay = m_restartDelay;
  // Successive ends without output in between wait 2, 4, 8, 16, 32 and then 60 seconds each time.
  // m_restartDelay holds the wait for the next end, m_pendingDelay the one running now.
  m_restartDelay = std::min(2 * delay, kMaxRestartDelay);
  m_pendingDelay = delay;
  m_restartTimer.start(int(std::lround(delay * m_timeScale * 1000)));
}

double NowPlayingManager::pendingRestartDelay() const { return m_restartTimer.isActive() ? m_pendingDelay : 0; }

void NowPlayingManager::stop() {
  // Set first, because the ended signal stays connected: streamEnded then returns early and
  // neither clears the state nor schedules a restart.
  m_stopping = true;
  m_restartTimer.stop();
  m_pendingDelay = 0;
  if (m_process) {
    // Its exit is of no interest any more; it is released with the manager.
    disconnect(m_process.get(), &platform::StreamingChild::output, this, nullptr);
    m_process->terminate();
    m_retired = std::move(m_process);
  }
}

void NowPlayingManager::refresh() {
  if (!adapterAvailable()) return;
  // The output is a bare payload without the stream's envelope, hence false. It goes through the
  // same queue as stream lines.
  platform::Processes::get().run(m_program, {QStringLiteral("get")}, this,
                                 [this](const QByteArray& out) { decodeThenApply(out, false); });
}

void NowPlayingManager::runCommand(const QStringList& args) {
  if (!adapterAvailable()) return;
  // No receiver or callback is given, so the outcome of a command is not looked at here.
  platform::Processes::get().run(m_program, args, nullptr, {});
}

void NowPlayingManager::playPause() { runCommand({QStringLiteral("send"), QStringLiteral("2")}); }
void NowPlayingManager::next() { runCommand({QStringLiteral("send"), QStringLiteral("4")}); }
void NowPlayingManager::previous() { runCommand({QStringLiteral("send"), QStringLiteral("5")}); }

std::optional<qint64> NowPlayingManager::microseconds(double seconds) {
  if (std::isnan(seconds)) return std::nullopt;
  const double us = std::round(seconds * 1e6);  // halves away from zero
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double limit = 9223372036854775808.0;
  // The two bounds differ because -2^63 fits in a qint64 and 2^63 does not. Both tests must come
  // before the cast, which is undefined for values out of range.
  if (us >= limit) return std::numeric_limits<qint64>::max();
  if (us < -limit) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(us);
}

void NowPlayingManager::seek(double seconds) {
  // With a duration of 200, 250 becomes 200 and -5 becomes 0. The argument order matters: std::min
  // returns its first argument when the comparison is false, so NaN survives to the check below
  // instead of turning into the duration.
  double target = std::min(seconds, m_info.duration);
  if (target < 0) target = 0;
  const auto us = microseconds(target);
  if (!us) return;  // NaN: no sensible target
  runCommand({QStringLiteral("seek"), QString::number(*us)});
}

void NowPlayingManager::toggleShuffle() {
  // The flag is kept here alone; records from the adapter do not change it. It flips before the
  // command is sent and whether or not the adapter is available.
  m_shuffleOn = !m_shuffleOn;
  emit shuffleOnChanged();
  runCommand({QStringLiteral("shuffle"), m_shuffleOn ? QStringLiteral("3") : QStringLiteral("1")});
}

void NowPlayingManager::cycleRepeat() {
  m_repeatMode = (m_repeatMode + 1) % 3;
  emit repeatModeChanged();
  // Indexed by the mode just entered, since the adapter's values do not follow the mode numbers:
  // mode 0 sends 1, mode 1 sends 3 and mode 2 sends 2.
  static const char* const values[] = {"1", "3", "2"};
  runCommand({QStringLiteral("repeat"), QString::fromLatin1(values[m_repeatMode])});
}

// If 30 seconds were reported at the anchor, asking 5 seconds later gives 35, limited to the
// duration. While paused, the reported position is returned as it is.
double NowPlayingManager::position(const QDateTime& at) const {
  if (!m_info.isPlaying) return m_info.position;
  const double elapsed = double(m_anchorDate.msecsTo(at)) / 1000.0;
  if (elapsed >= 0) return std::min(m_anchorPosition + elapsed, m_info.duration);
  // A moment before the anchor, such as when the adapter's timestamp lies ahead of the clock, does
  // not run the position backwards.
  return std::min(m_anchorPosition, m_info.duration);
}

bool NowPlayingManager::isBrowser(const QString& bundleID) {
  static const char* const words[] = {"chrome", "brave", "safari", "firefox", "edgemac",
                                      "opera",  "vivaldi", "thebrowser", "arc"};
  // The words are lower case and may occur anywhere in the identifier, so it is lowered before the
  // search.
  const QString id = bundleID.toLower();
  for (const char* w : words)
    if (id.contains(QLatin1String(w))) return true;
  return false;
}

}  // namespace pebra

// pebra-media-adapter: the now-playing service's child. Follows the MPRIS
// players on the session bus.
//
//   stream [--no-diff]   one {"type":"data","payload":{...}} line per change
//   get                  one bare payload object
//   send 2|4|5           play or pause, next, previous
//   seek MICROSECONDS    move to a position
//   shuffle 3|1          shuffle on, off
//   repeat 1|3|2         repeat off, all, one
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <limits>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AdapterOutput.h"
#include "MprisFollower.h"

using namespace pebra::adapter;

namespace {

// Limit for a single blocking call, in milliseconds. The timer for one-shot runs is set to four
// times this, 20 seconds.
constexpr int kCallTimeoutMs = 5000;

enum class Mode { Stream, Get, Send, Seek, Shuffle, Repeat };

struct Command {
  Mode mode = Mode::Stream;
  QString word;     // the method, property value or flag
  // The seek target in microseconds, or 1 and 0 for shuffle on and off.
  qlonglong value = 0;
};

// Turns the numeric codes into the MPRIS words they stand for, so that later code need not know
// them. An unknown verb, a wrong code or a wrong number of arguments gives nullopt, which main()
// answers with the usage text.
std::optional<Command> parse(const QStringList& a) {
  if (a.isEmpty()) return std::nullopt;
  const QString& verb = a.first();
  Command c;
  if (verb == QLatin1String("stream")) {
    for (int i = 1; i < a.size(); ++i)
      if (a.at(i) != QLatin1String("--no-diff")) return std::nullopt;  // every line is the whole state anyway
    c.mode = Mode::Stream;
    return c;
  }
  if (verb == QLatin1String("get") && a.size() == 1) {
    c.mode = Mode::Get;
    return c;
  }
  if (a.size() != 2) return std::nullopt;
  const QString& arg = a.at(1);
  if (verb == QLatin1String("send")) {
    c.mode = Mode::Send;
    if (arg == QLatin1String("2")) c.word = QStringLiteral("PlayPause");
    else if (arg == QLatin1String("4")) c.word = QStringLiteral("Next");
    else if (arg == QLatin1String("5")) c.word = QStringLiteral("Previous");
    else return std::nullopt;
    return c;
  }
  if (verb == QLatin1String("seek")) {
    bool ok = false;
    c.mode = Mode::Seek;
    c.value = arg.toLongLong(&ok);
    if (!ok) return std::nullopt;
    // A target before the start means the start: "-5" becomes 0.
    if (c.value < 0) c.value = 0;
    return c;
  }
  if (verb == QLatin1String("shuffle")) {
    c.mode = Mode::Shuffle;
    if (arg == QLatin1String("3")) c.value = 1;
    else if (arg == QLatin1String("1")) c.value = 0;
    else return std::nullopt;
    return c;
  }
  if (verb == QLatin1String("repeat")) {
    c.mode = Mode::Repeat;
    if (arg == QLatin1String("1")) c.word = QStringLiteral("None");
    else if (arg == QLatin1String("3")) c.word = QStringLiteral("Playlist");
    else if (arg == QLatin1String("2")) c.word = QStringLiteral("Track");
    else return std::nullopt;
    return c;
  }
  return std::nullopt;
}

// The stream remembers which player it follows, so that one-shot commands
// reach the same player even when several are paused.
QString hintPath() {
  // An empty path switches the hint off, as both writeHint() and readHint() return early on it.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QDir(runtime).exists()) return {};
  return runtime + QStringLiteral("/pebra-media-adapter.player");
}

QString busAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }

// Stores the bus address on the first line and the owner on the second. QSaveFile puts the new
// file in place only on commit, so a one-shot run reading at the same moment does not see half of
// it.
void writeHint(const QString& owner) {
  const QString path = hintPath();
  if (path.isEmpty() || busAddress().isEmpty()) return;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write((busAddress() + QLatin1Char('\n') + owner + QLatin1Char('\n')).toUtf8());
  f.commit();
}

// A unique name has meaning only on the bus that gave it out, so a hint written under another bus
// address is dropped. An empty result is harmless to pass on, since prefer() ignores names it does
// not know.
QString readHint() {
  const QString path = hintPath();
  if (path.isEmpty() || busAddress().isEmpty()) return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(f.read(4096)).split(QLatin1Char('\n'));
  if (lines.size() < 2 || lines.at(0) != busAddress()) return {};
  return lines.at(1);
}

// Clamps instead of overflowing. With b above zero the true result lies below the range, so the
// minimum is returned; with b below zero it lies above, as in maximum minus -1, which gives the
// maximum.
qlonglong saturatingSub(qlonglong a, qlonglong b) {
  qlonglong r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<qlonglong>::min() : std::numeric_limits<qlonglong>::max();
  return r;
}

// Blocks until the reply; an error reply or a timeout gives false.
bool call(const QDBusConnection& bus, QDBusMessage m) {
  const QDBusMessage reply = bus.call(m, QDBus::Block, kCallTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

QDBusMessage playerCall(const QString& owner, const QString& method) {
  return QDBusMessage::createMethodCall(owner, QLatin1String(MprisFollower::kPath),
                                        QLatin1String(MprisFollower::kPlayerInterface), method);
}

QDBusMessage setProperty(const QString& owner, const QString& name, const QVariant& value) {
  auto m = QDBusMessage::createMethodCall(owner, QLatin1String(MprisFollower::kPath),
                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
  // Set expects its value as a variant. Without the QDBusVariant wrapper the bare type would be
  // sent and the signature would not match.
  m << QLatin1String(MprisFollower::kPlayerInterface) << name << QVariant::fromValue(QDBusVariant(value));
  return m;
}

// Returns the exit code of the process: 0 when the player accepted the call, 1 when there is no
// player or the call failed.
int runCommand(const QDBusConnection& bus, MprisFollower& follower, const Command& c) {
  const QString owner = follower.current();
  if (owner.isEmpty()) return 1;
  switch (c.mode) {
    case Mode::Send:
      return call(bus, playerCall(owner, c.word)) ? 0 : 1;
    case Mode::Shuffle:
      // The cast makes the value travel as a boolean rather than as a 64-bit integer.
      return call(bus, setProperty(owner, QStringLiteral("Shuffle"), bool(c.value))) ? 0 : 1;
    case Mode::Repeat:
      return call(bus, setProperty(owner, QStringLiteral("LoopStatus"), c.word)) ? 0 : 1;
    case Mode::Seek: {
      const QVariantMap meta = follower.currentMetadata();
      QString track;
      const QVariant id = meta.value(QStringLiteral("mpris:trackid"));
      if (id.userType() == qMetaTypeId<QDBusObjectPath>()) track = id.value<QDBusObjectPath>().path();
      else track = id.toString();
      // SetPosition takes an absolute target but needs the id of a track, and the NoTrack path
      // stands for having none.
      if (!track.isEmpty() && track != QLatin1String("/org/mpris/MediaPlayer2/TrackList/NoTrack")) {
        auto m = playerCall(owner, QStringLiteral("SetPosition"));
        m << QVariant::fromValue(QDBusObjectPath(track)) << c.value;
        return call(bus, m) ? 0 : 1;
      }
      // Without a track id only a relative move is possible.
      auto get = QDBusMessage::createMethodCall(owner, QLatin1String(MprisFollower::kPath),
                                                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
      get << QLatin1String(MprisFollower::kPlayerInterface) << QStringLiteral("Position");
      const QDBusReply<QDBusVariant> pos = bus.call(get, QDBus::Block, kCallTimeoutMs);
      if (!pos.isValid()) return 1;
      bool ok = false;
      const qlonglong now = pos.value().variant().toLongLong(&ok);
      if (!ok) return 1;
      auto m = playerCall(owner, QStringLiteral("Seek"));
      // Seek moves by an offset: a target of 90000000 at position 60000000 sends 30000000, a
      // target of 10000000 sends -50000000.
      m << saturatingSub(c.value, now);
      return call(bus, m) ? 0 : 1;
    }
    // Stream and Get do not come here; main() handles them itself.
    default:
      return 2;
  }
}

// Ends the stream with its parent: the kernel's parent-death signal, and end
// of file on a standard input pipe.
void followParent() {
  // Taken before prctl() so the check after it can tell whether the parent died in between, in
  // which case no signal would come. A parent of 1 is treated as already gone.
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (parent == 1 || ::getppid() != parent) ::_exit(0);

  struct stat st {};
  // Only a pipe or socket is watched. Others, such as /dev/null, could report end of file at once
  // and stop the stream right after it started.
  if (::fstat(STDIN_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return;
  auto* n = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
  QObject::connect(n, &QSocketNotifier::activated, qApp, [n] {
    char buf[512];
    // Input is read only to notice its end; the bytes are discarded. An interrupted or empty read
    // waits for the next activation.
    const ssize_t r = ::read(STDIN_FILENO, buf, sizeof buf);
    if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) {
      // End of file keeps the descriptor readable, so the notifier would go on firing until the
      // loop has ended.
      n->setEnabled(false);
      QCoreApplication::exit(0);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const auto command = parse(app.arguments().mid(1));
  if (!command) {
    std::fputs("usage: pebra-media-adapter stream [--no-diff] | get | send 2|4|5 | seek MICROSECONDS | "
               "shuffle 3|1 | repeat 1|3|2\n",
               stderr);
    return 2;
  }
  // One-shot commands end by themselves and need no tie to the parent.
  if (command->mode == Mode::Stream) followParent();

  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return 1;
  MprisFollower follower(bus);

  if (command->mode != Mode::Stream) {
    // One-shot runs never outlive a stuck bus.
    QTimer::singleShot(4 * kCallTimeoutMs, &app, [] { QCoreApplication::exit(1); });
    // Waits for ready() because prefer() accepts loaded players only. The captured locals of
    // main() stay alive until exec() returns.
    QObject::connect(&follower, &MprisFollower::ready, &app, [&] {
      follower.prefer(readHint());
      if (command->mode == Mode::Get) {
        follower.readState([](const PlayerState& s) {
          const bool ok = writeStdout(QJsonDocument(payloadJson(s)).toJson(QJsonDocument::Compact) + '\n');
          QCoreApplication::exit(ok ? 0 : 1);
        });
        return;
      }
      QCoreApplication::exit(runCommand(bus, follower, *command));
    });
    follower.start();
    return app.exec();
  }

  // Stream: changes are gathered over one turn of the event loop, then the
  // state is read once and printed when it differs from the last line.
  QTimer flush;
  // Starting a timer that is already running restarts it, so a burst of signals leads to one read.
  flush.setSingleShot(true);
  flush.setInterval(0);
  // At most one read is under way; a change that arrives meanwhile sets again and causes one more
  // read afterwards.
  bool reading = false;
  bool again = false;
  QJsonObject last;
  bool printed = false;
  QString hinted;
  std::function<void()> read;
  read = [&] {
    if (reading) {
      again = true;
      return;
    }
    // Must be set before readState(), which calls back at once when there is no player; set
    // afterwards, it would stay true and block all further reads.
    reading = true;
    follower.readState([&](const PlayerState& s) {
      reading = false;
      QJsonObject payload = payloadJson(s);
      QJsonObject key = payload;
      // The timestamp is new at each read and would make every state look changed. It is left out
      // of the comparison but still printed.
      key.remove(QStringLiteral("timestamp"));
      // The first state is printed whatever it holds, even when there is no player.
      if (!printed || key != last) {
        printed = true;
        last = key;
        if (!writeStdout(envelopeLine(payload))) QCoreApplication::exit(0);
      }
      // The file is written only when the followed player changes, and also when the last one
      // goes, which leaves an empty owner in it.
      if (follower.current() != hinted) {
        hinted = follower.current();
        writeHint(hinted);
      }
      if (again) {
        again = false;
        flush.start();
      }
    });
  };
  QObject::connect(&flush, &QTimer::timeout, &app, [&] { read(); });
  QObject::connect(&follower, &MprisFollower::ready, &app, [&] { flush.start(); });
  QObject::connect(&follower, &MprisFollower::changed, &app, [&] {
    // Changes during start-up are skipped, as ready() triggers the first read once the players
    // have answered or timed out.
    if (follower.isReady()) flush.start();
  });
  follower.start();
  return app.exec();
}

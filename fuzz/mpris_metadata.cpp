// The adapter's conversion of what an MPRIS player reports (metadata values
// of any D-Bus type, status, position) into a payload line, read back by the
// now-playing service: the service shows exactly what the adapter sent.
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QJsonDocument>

#include "AdapterOutput.h"
#include "FuzzMain.h"
#include "MprisFollower.h"
#include "media/NowPlayingManager.h"
#include "support/FakeAdapterProcesses.h"
#include "support/TestEnv.h"

using namespace pebra;
using pebra::test::FakeAdapterProcesses;

namespace {

// A value of one of the types QtDBus delivers in a metadata map.
QVariant value(FuzzedDataProvider& in, int depth = 0) {
  // Containers (9 to 11) can be drawn only at depths 0 and 1, which bounds the recursion: a map at
  // depth 0 may hold a list at depth 1, whose elements at depth 2 come from 0 to 8 only.
  switch (in.ConsumeIntegralInRange(0, depth < 2 ? 11 : 8)) {
    case 0: return fuzz::text(in);
    case 1: return in.ConsumeIntegral<qint64>();
    case 2: return in.ConsumeIntegral<quint64>();
    case 3: return in.ConsumeIntegral<qint32>();
    case 4: return in.ConsumeIntegral<quint32>();
    case 5: return in.ConsumeFloatingPoint<double>();
    case 6: return in.ConsumeBool();
    case 7: return QVariant::fromValue(QDBusObjectPath(fuzz::text(in)));
    case 8: {
      QStringList l;
      for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) l << fuzz::text(in, 16);
      return l;
    }
    case 9: return QVariant::fromValue(QDBusVariant(value(in, depth + 1)));
    case 10: {
      QVariantList l;
      for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) l << value(in, depth + 1);
      return l;
    }
    default: {
      QVariantMap m;
      // A repeated key replaces the earlier value, so the map may end up smaller than the count
      // drawn.
      for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) m.insert(fuzz::text(in, 8), value(in, depth + 1));
      return m;
    }
  }
}

const char* const kKeys[] = {"xesam:title", "xesam:artist", "mpris:length", "mpris:artUrl", "mpris:trackid",
                             "xesam:album"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  QVariantMap metadata;
  for (int n = in.ConsumeIntegralInRange(0, 8); n > 0; --n) {
    // Half the keys come from the known list, because random text would seldom hit one; the
    // value's type is still drawn freely, so a title may arrive as a number or a map.
    const QString key = in.ConsumeBool() ? QString::fromLatin1(in.PickValueInArray(kKeys)) : fuzz::text(in, 16);
    metadata.insert(key, value(in));
  }
  const QString status = in.ConsumeBool() ? QStringLiteral("Playing") : fuzz::text(in, 10);
  // An invalid QVariant stands for a player that reports no position.
  const QVariant position = in.ConsumeBool() ? QVariant() : value(in);

  adapter::PlayerState state = adapter::playerState(metadata, status, position);
  // Set by hand, like the artwork below, since playerState is given only metadata, status and
  // position.
  state.bundleIdentifier = fuzz::text(in, 32);
  if (in.ConsumeBool()) state.artwork = QByteArray::fromStdString(in.ConsumeRandomLengthString(256));
  const QByteArray line = adapter::envelopeLine(adapter::payloadJson(state));
  // One payload must be one line: a newline inside a title has to be escaped, or the reader would
  // see two broken lines.
  FUZZ_CHECK(line.endsWith('\n') && line.count('\n') == 1);

  auto owned = std::make_unique<FakeAdapterProcesses>();
  FakeAdapterProcesses* fake = owned.get();
  platform::Processes::install(std::move(owned));
  {
    // The inner scope destroys the manager before reset() takes away the processes it uses.
    NowPlayingManager m(test::fixturePath(QStringLiteral("adapter/fake-adapter.sh")));
    // Relies on the constructor having already started a child, as latest() is dereferenced
    // without a check.
    fake->latest()->feed(line);
    const NowPlayingInfo& info = m.info();
    FUZZ_CHECK(info.title == state.title);
    FUZZ_CHECK(info.artist == state.artist);
    FUZZ_CHECK(info.isPlaying == state.playing);
    // Compared exactly, so the JSON text must carry doubles without loss; an absent duration or
    // elapsed time shows as 0.
    FUZZ_CHECK(info.duration == state.duration.value_or(0));
    FUZZ_CHECK(info.position == state.elapsedTime.value_or(0));
    FUZZ_CHECK(info.artworkData == state.artwork);
    // Without a title the source is "none" even if a bundle identifier was sent; with one, an
    // empty identifier becomes "system".
    if (state.title.isEmpty()) FUZZ_CHECK(info.source == QStringLiteral("none"));
    else FUZZ_CHECK(info.source == (state.bundleIdentifier.isEmpty() ? QStringLiteral("system") : state.bundleIdentifier));
  }
  platform::Processes::reset();
  return 0;
}

#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

#include "core/EnumNames.h"
#include "monitor/SystemSnapshot.h"

namespace pebra {

// The eight monitor readings, in display order.
enum class Reading { cpu, gpu, memory, temp, fans, network, storage, battery };

// "cpu", "gpu", "memory", "temp", "fans", "network", "storage", "battery".
EnumNameList enumNames(Reading);

inline size_t qHash(Reading r, size_t seed = 0) noexcept { return ::qHash(int(r), seed); }

// What each reading shows of a snapshot. Pure; callable from any thread.
namespace reading {

// One series of a reading's history: the point's value and its colour.
struct Layer {
  double SystemPoint::*key;
  QColor color;
};

// The headline text ("42%", "--", "2400 rpm", "1,5 MB/s").
QString value(Reading r, const SystemSnapshot& s);
// How full a bar or ring is drawn: 0...1, except cpu and gpu, which pass
// the snapshot's value through.
double fraction(Reading r, const SystemSnapshot& s);
// Drawn in the warning style.
bool warns(Reading r, const SystemSnapshot& s);
// The small text under the headline; may be empty.
QString detail(Reading r, const SystemSnapshot& s);
// The history's series, stacked from the bottom up.
QList<Layer> layers(Reading r);
// network and storage: the first series grows up, the second down.
bool growsBothWays(Reading r);
QColor color(Reading r);

}  // namespace reading

// The monitor's text formats. Fixed-point numbers always show a decimal
// comma, whatever the locale; whole numbers round half away from zero;
// a value that is not finite shows as "--".
class SystemFormat {
 public:
  // 0.125 -> "13%"; no upper limit.
  static QString percent(double fraction);
  // Powers of two: "512 MB", "8,0 GB", "250 GB", "1,5 TB".
  static QString gb(double bytes);
  // Powers of ten: "1,50 TB" from 10^12 bytes up, else "212 GB".
  static QString decimalSize(double bytes);
  // Bytes per second: "1 KB/s", "1,0 MB/s", "200 MB/s".
  static QString speed(double bytesPerSecond);
  // "46°"; "--" when absent.
  static QString degrees(std::optional<double> celsius);
  // "45m", "2h 5m".
  static QString minutes(qint64 minutes);
  // "23h 59m", "3d 4h".
  static QString uptime(double seconds);

  // v printed with `decimals` decimals and a comma; "--" when not finite.
  static QString fixed(double v, int decimals);
  // v rounded half away from zero; "--" when not finite.
  static QString whole(double v);
};

}  // namespace pebra

/*
 * Turns the text of kernel files into numbers with a few shared helpers. eachLine cuts the text
 * into lines, Words cuts a line into words and number converts a word strictly, so each parser
 * only decides which words it needs and drops the line or the file when one is missing. The
 * helpers work on views into the caller's bytes and copy nothing; names that must outlive the text
 * are copied into the results. No state is kept between calls.
 */
#include "monitor/KernelText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace pebra::kerneltext {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

QByteArrayView trimmed(QByteArrayView t) {
  while (!t.isEmpty() && isBlank(t.front())) t = t.sliced(1);
  while (!t.isEmpty() && isBlank(t.back())) t.chop(1);
  return t;
}

// Calls f with every line, without its line feed.
template <class F>
void eachLine(QByteArrayView text, F&& f) {
  // Empty lines in the middle are passed on as empty views, but a line feed at the very end does
  // not produce one more line.
  while (!text.isEmpty()) {
    const qsizetype nl = text.indexOf('\n');
    f(nl < 0 ? text : text.first(nl));
    if (nl < 0) break;
    text = text.sliced(nl + 1);
  }
}

// White-space-separated words of one line.
class Words {
 public:
  // The words are views into the given bytes, which must outlive them.
  explicit Words(QByteArrayView line) : m_rest(line) {}
  std::optional<QByteArrayView> next() {
    while (!m_rest.isEmpty() && isBlank(m_rest.front())) m_rest = m_rest.sliced(1);
    if (m_rest.isEmpty()) return std::nullopt;
    qsizetype n = 0;
    while (n < m_rest.size() && !isBlank(m_rest[n])) ++n;
    const QByteArrayView word = m_rest.first(n);
    m_rest = m_rest.sliced(n);
    return word;
  }

 private:
  QByteArrayView m_rest;
};

// The whole view must be the number: from_chars takes no leading space or plus sign, trailing
// characters as in "12kB" are refused by the end check, and a value too large for T gives nothing.
template <class T>
std::optional<T> number(QByteArrayView t) {
  if (t.isEmpty()) return std::nullopt;
  T v{};
  const char* end = t.data() + t.size();
  const auto [p, ec] = std::from_chars(t.data(), end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  // from_chars also reads "inf" and "nan", which would spoil later arithmetic.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// A missing word and a malformed one look the same to the caller; the malformed one is used up.
std::optional<quint64> unsignedWord(Words& w) {
  const auto word = w.next();
  return word ? number<quint64>(*word) : std::nullopt;
}

}  // namespace

QList<CpuTicks> parseProcStat(QByteArrayView text) {
  QList<CpuTicks> out;
  eachLine(text, [&](QByteArrayView line) {
    // The digit test keeps out the "cpu" sum line, where a blank follows the name.
    if (line.size() < 4 || !line.startsWith("cpu") || line[3] < '0' || line[3] > '9') return;
    Words w(line.sliced(3));
    const auto id = number<int>(w.next().value_or(QByteArrayView()));
    if (!id) return;
    // user nice system idle iowait irq softirq steal; later kernels add
    // guest times, which are already inside user and nice.
    std::array<double, 8> v{};
    int n = 0;
    for (; n < 8; ++n) {
      const auto x = unsignedWord(w);
      if (!x) break;
      v[n] = double(*x);
    }
    // The first four counters are required; later ones that are missing stay 0.
    if (n < 4) return;
    const double system = v[2] + v[5] + v[6];
    // "cpu0 10 0 5 80 5 0 0 0" gives system 5, busy 15 and total 100.
    const double busy = v[0] + v[1] + system + v[7];
    out << CpuTicks{*id, busy, system, busy + v[3] + v[4]};
  });
  return out;
}

MemInfo parseMeminfo(QByteArrayView text) {
  MemInfo m;
  const std::pair<QByteArrayView, std::optional<double> MemInfo::*> keys[] = {
      {"MemTotal", &MemInfo::total},          {"MemAvailable", &MemInfo::available},
      {"MemFree", &MemInfo::free},            {"Buffers", &MemInfo::buffers},
      {"Cached", &MemInfo::cached},           {"SUnreclaim", &MemInfo::sUnreclaim},
      {"KernelStack", &MemInfo::kernelStack}, {"PageTables", &MemInfo::pageTables},
      {"Zswap", &MemInfo::zswap},             {"SwapTotal", &MemInfo::swapTotal},
      {"SwapFree", &MemInfo::swapFree}};
  eachLine(text, [&](QByteArrayView line) {
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) return;
    const QByteArrayView key = line.first(colon);
    for (const auto& [name, member] : keys) {
      // Whole keys are compared, so "SwapCached" is not taken for "Cached".
      if (key != name) continue;
      Words w(line.sliced(colon + 1));
      const auto value = unsignedWord(w);
      if (!value) return;
      const auto unit = w.next();
      double bytes = double(*value);
      if (unit && *unit == "kB") bytes *= 1024;
      m.*member = bytes;
      return;
    }
  });
  return m;
}

Pressure parsePressure(QByteArrayView text) {
  Pressure p;
  eachLine(text, [&](QByteArrayView line) {
    Words w(line);
    const auto kind = w.next();
    if (!kind || (*kind != "some" && *kind != "full")) return;
    while (const auto word = w.next()) {
      if (!word->startsWith("avg10=")) continue;
      const auto v = number<double>(word->sliced(6));
      if (v) (*kind == "some" ? p.some10 : p.full10) = *v;
      break;
    }
  });
  return p;
}

int pressureLevel(const Pressure& p) {
  // The full average is tested first so that level 4 wins when both limits are passed; an absent
  // average raises nothing.
  if (p.full10 && *p.full10 >= 5) return 4;
  if (p.some10 && *p.some10 >= 10) return 2;
  return 1;
}

QList<DiskCounters> parseDiskstats(QByteArrayView text) {
  QList<DiskCounters> out;
  eachLine(text, [&](QByteArrayView line) {
    Words w(line);
    if (!unsignedWord(w) || !unsignedWord(w)) return;  // major, minor
    const auto name = w.next();
    if (!name) return;
    // All seven counters after the name must be readable, since the sectors written are the last
    // of them; a shorter line is dropped.
    std::array<quint64, 7> v{};
    for (quint64& x : v) {
      const auto n = unsignedWord(w);
      if (!n) return;
      x = *n;
    }
    out << DiskCounters{name->toByteArray(), v[2], v[6]};
  });
  return out;
}

std::optional<PidStat> parsePidStat(QByteArrayView text) {
  const qsizetype open = text.indexOf('(');
  // The name may hold spaces and parentheses itself, so it ends at the last one: "42 (a) b) S"
  // gives the name "a) b".
  const qsizetype close = text.lastIndexOf(')');
  if (open < 1 || close < open) return std::nullopt;
  const auto pid = number<int>(trimmed(text.first(open)));
  if (!pid || *pid <= 0) return std::nullopt;
  // After the name: state, then fields 4 to 13, then utime and stime.
  Words w(text.sliced(close + 1));
  // These eleven are skipped as plain words, because the state is a letter and some of the other
  // fields can be negative.
  for (int i = 0; i < 11; ++i)
    if (!w.next()) return std::nullopt;
  const auto utime = unsignedWord(w);
  const auto stime = unsignedWord(w);
  if (!utime || !stime) return std::nullopt;
  return PidStat{*pid, text.sliced(open + 1, close - open - 1).toByteArray(), *utime, *stime};
}

std::optional<Statm> parseStatm(QByteArrayView text) {
  Words w(text);
  const auto size = unsignedWord(w);
  const auto resident = unsignedWord(w);
  const auto shared = unsignedWord(w);
  if (!size || !resident || !shared) return std::nullopt;
  return Statm{*size, *resident, *shared};
}

std::optional<qint64> parseInteger(QByteArrayView text) { return number<qint64>(trimmed(text)); }

QList<std::pair<quint64, quint64>> parseTimeInState(QByteArrayView text) {
  QList<std::pair<quint64, quint64>> out;
  eachLine(text, [&](QByteArrayView line) {
    Words w(line);
    const auto freq = unsignedWord(w);
    const auto time = unsignedWord(w);
    // A third word on the line means another format, so the line is skipped.
    if (freq && time && !w.next()) out << std::make_pair(*freq, *time);
  });
  return out;
}

DpmLevels parseDpmLevels(QByteArrayView text) {
  DpmLevels out;
  eachLine(text, [&](QByteArrayView line) {
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !number<int>(trimmed(line.first(colon)))) return;
    Words w(line.sliced(colon + 1));
    const auto word = w.next();
    if (!word) return;
    QByteArrayView digits = *word;
    qsizetype n = 0;
    while (n < digits.size() && digits[n] >= '0' && digits[n] <= '9') ++n;
    // Digits and unit are one word, as in "800Mhz"; other units are refused rather than converted.
    if (n == 0 || digits.sliced(n).compare("Mhz", Qt::CaseInsensitive) != 0) return;
    const auto mhz = number<quint64>(digits.first(n));
    if (!mhz) return;
    bool current = false;
    while (const auto rest = w.next())
      if (*rest == "*") current = true;
    // The index is taken before the append, so it is the place this level is about to get, and
    // skipped lines do not shift it. "0: 300Mhz" and "1: 800Mhz *" give current 1.
    if (current) out.current = int(out.mhz.size());
    out.mhz << double(*mhz);
  });
  return out;
}

QList<int> parseCpuList(QByteArrayView text) {
  constexpr int kMax = 8191;
  QList<int> out;
  QByteArrayView rest = trimmed(text);
  if (rest.isEmpty()) return out;
  while (true) {
    const qsizetype comma = rest.indexOf(',');
    const QByteArrayView part = comma < 0 ? rest : rest.first(comma);
    const qsizetype dash = part.indexOf('-');
    const auto from = number<int>(dash < 0 ? part : part.first(dash));
    const auto to = dash < 0 ? from : number<int>(part.sliced(dash + 1));
    // An empty part, as in "1,,2", fails here too. The upper limit has to be checked before the
    // loop below, or one huge range would fill the memory.
    if (!from || !to || *from < 0 || *to < *from || *to > kMax) return {};
    for (int i = *from; i <= *to; ++i) out << i;
    // Overlapping ranges repeat their numbers, so the length needs a limit of its own besides the
    // one on each number.
    if (out.size() > kMax + 1) return {};
    if (comma < 0) break;
    rest = rest.sliced(comma + 1);
  }
  return out;
}

std::optional<std::array<double, 3>> parseLoadavg(QByteArrayView text) {
  Words w(text);
  std::array<double, 3> out{};
  for (double& x : out) {
    const auto word = w.next();
    const auto v = word ? number<double>(*word) : std::nullopt;
    if (!v) return std::nullopt;
    x = *v;
  }
  return out;
}

QList<std::pair<int, QString>> numbered(const QStringList& names, QStringView prefix, QStringView suffix) {
  QList<std::pair<int, QString>> out;
  for (const QString& name : names) {
    if (name.size() <= prefix.size() + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix)) continue;
    const QStringView digits = QStringView(name).sliced(prefix.size(), name.size() - prefix.size() - suffix.size());
    // toInt would accept a sign, so the first character must be a digit. "card0" passes; "card-1"
    // fails here and "card0-DP-1" in toInt.
    bool ok = !digits.isEmpty() && digits.front().isDigit();
    const int n = ok ? digits.toInt(&ok) : 0;
    if (ok && n >= 0) out << std::make_pair(n, name);
  }
  // Pairs compare by number first, so "policy10" comes after "policy2", unlike in an order by
  // name.
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<qint64> parseBootTime(QByteArrayView text) {
  std::optional<qint64> out;
  eachLine(text, [&](QByteArrayView line) {
    if (out) return;
    Words w(line);
    const auto key = w.next();
    if (!key || *key != QByteArrayView("btime")) return;
    const auto seconds = unsignedWord(w);
    // The upper limit keeps the cast to a signed number from overflowing.
    if (seconds && *seconds > 0 && *seconds <= quint64(std::numeric_limits<qint64>::max()) && !w.next())
      out = qint64(*seconds);
  });
  return out;
}

int wordCount(QByteArrayView text) {
  Words w(text);
  int n = 0;
  while (w.next()) ++n;
  return n;
}

std::optional<quint64> field(QByteArrayView text, int index) {
  const qsizetype nl = text.indexOf('\n');
  // Words treats a line feed as a blank, so without this cut a short first line would run on into
  // the second.
  Words w(nl < 0 ? text : text.first(nl));
  // The index counts from 0, and the skipped words need not be numbers.
  for (int i = 0; i < index; ++i)
    if (!w.next()) return std::nullopt;
  return unsignedWord(w);
}

}  // namespace pebra::kerneltext

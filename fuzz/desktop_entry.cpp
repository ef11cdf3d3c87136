// Desktop entries and their Exec lines: the parser takes any bytes; an
// argument list split from an Exec line, quoted back into one, splits to the
// same list; the programs an entry starts match an executable's path only
// by the same path or the same base name.
#include "FuzzMain.h"
#include "platform/DesktopEntries.h"
#include "platform/ProgramEntries.h"

using pebra::platform::DesktopEntries;

namespace {

// One argument as a double-quoted Exec argument.
QString quoted(const QString& arg) {
  QString out = QStringLiteral("\"");
  for (QChar c : arg) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
    if (c == u'%') out += u'%';
    out += c;
  }
  return out + u'"';
}

void checkExec(const QString& exec) {
  const auto args = DesktopEntries::execArguments(exec);
  if (!args) return;
  FUZZ_CHECK(!args->isEmpty() && !args->first().isEmpty());
  QStringList parts;
  for (const QString& a : *args) parts << quoted(a);
  FUZZ_CHECK(DesktopEntries::execArguments(parts.join(u' ')) == args);
}

QString baseName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

void checkPrograms(const pebra::platform::DesktopEntry& entry, const QString& path) {
  const QStringList programs = pebra::platform::programsOf(entry);
  FUZZ_CHECK(programs.size() <= 2);
  for (const QString& p : programs) {
    FUZZ_CHECK(!p.isEmpty());
    FUZZ_CHECK(pebra::platform::programMatch(p, p) == 2);
    const int m = pebra::platform::programMatch(p, path);
    FUZZ_CHECK(m == 0 || m == 1 || m == 2);
    if (m == 2) FUZZ_CHECK(p == path);
    if (m == 1) FUZZ_CHECK(!baseName(path).isEmpty() && baseName(p) == baseName(path));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = pebra::fuzz::bytes(data, size);
  const QString text = QString::fromUtf8(bytes);
  if (const auto entry = DesktopEntries::parse(bytes)) {
    checkExec(entry->exec);
    // The path an entry is matched against: the last line of the input.
    checkPrograms(*entry, text.mid(text.lastIndexOf(u'\n') + 1));
  }
  checkExec(text);
  (void)DesktopEntries::unescape(text);
  if (DesktopEntries::isValidId(text)) {
    const QString name = DesktopEntries::fileName(text);
    FUZZ_CHECK(!name.contains(u'/') && name.endsWith(QStringLiteral(".desktop")));
  }
  return 0;
}

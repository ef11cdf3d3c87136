// Desktop entries and their Exec lines: the parser takes any bytes; an
// argument list split from an Exec line, quoted back into one, splits to the
// same list.
#include "FuzzMain.h"
#include "platform/DesktopEntries.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = pebra::fuzz::bytes(data, size);
  if (const auto entry = DesktopEntries::parse(bytes)) checkExec(entry->exec);
  const QString text = QString::fromUtf8(bytes);
  checkExec(text);
  (void)DesktopEntries::unescape(text);
  if (DesktopEntries::isValidId(text)) {
    const QString name = DesktopEntries::fileName(text);
    FUZZ_CHECK(!name.contains(u'/') && name.endsWith(QStringLiteral(".desktop")));
  }
  return 0;
}

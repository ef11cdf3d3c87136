/*
 * Switches start at login on and off by writing or deleting one desktop entry, and reads that
 * entry back to tell whether it is on. Nothing is remembered in memory: the file is the only
 * record, so a change made by another program is seen at the next query. The executable's path is
 * quoted on writing and parsed on reading, and both have to agree for enabled() to answer true.
 */
#include "core/LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/DesktopEntries.h"

namespace pebra::LoginItem {

QString entryPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart/pebra.desktop");
}

// Works in two passes whose order matters, as the second also doubles the backslashes added by the
// first: a$b becomes "a\$b" and then "a\\$b" in the file.
QString quoteExecArgument(const QString& argument) {
  // Quoting rules of the Exec key.
  QString quoted;
  quoted.reserve(argument.size() + 8);
  quoted += QLatin1Char('"');
  for (const QChar c : argument) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  quoted += QLatin1Char('"');
  // Field codes, then the escapes of a string value.
  QString out;
  out.reserve(quoted.size() + 8);
  for (const QChar c : quoted) {
    if (c == QLatin1Char('%'))
      out += QStringLiteral("%%");
    else if (c == QLatin1Char('\\'))
      out += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else if (c == QLatin1Char('\t'))
      out += QStringLiteral("\\t");
    else if (c == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else
      out += c;
  }
  return out;
}

QByteArray entry(const QString& executable) {
  QByteArray text;
  text += "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Name=Pebra\n";
  text += "Exec=" + quoteExecArgument(executable).toUtf8() + "\n";
  text += "Terminal=false\n";
  text += "X-GNOME-Autostart-enabled=true\n";
  return text;
}

bool enabled() { return enabled(QCoreApplication::applicationFilePath()); }

bool enabled(const QString& executable) {
  if (executable.isEmpty()) return false;
  const auto entry = platform::DesktopEntries::read(entryPath());
  if (!entry || entry->hidden) return false;
  const auto arguments = platform::DesktopEntries::execArguments(entry->exec);
  // The command must be exactly this one path; an entry with further arguments, or one for a copy
  // elsewhere, counts as off.
  return arguments && *arguments == QStringList{executable};
}

void set(bool enabled) { set(enabled, QCoreApplication::applicationFilePath()); }

void set(bool enabled, const QString& executable) {
  const QString path = entryPath();
  if (!enabled) {
    QFile file(path);
    // Removing an entry that is not there counts as success.
    if (file.exists() && !file.remove()) throw LoginItemError(file.errorString().toStdString());
    return;
  }
  if (executable.isEmpty()) throw LoginItemError("the running executable is unknown");
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw LoginItemError("cannot create " + QFileInfo(path).absolutePath().toStdString());
  // The text goes to a temporary file that replaces the entry on commit(), so a failure leaves an
  // earlier entry untouched. A failed write() also makes commit() fail.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw LoginItemError(file.errorString().toStdString());
  file.write(entry(executable));
  if (!file.commit()) throw LoginItemError(file.errorString().toStdString());
}

}  // namespace pebra::LoginItem

/*
 * Finds desktop entry files, parses them and turns an Exec line into a program with arguments.
 * command() takes the whole path: locate() checks the id and picks the first match in the given
 * directories, read() loads the file and passes it to parse(), and execArguments() splits the Exec
 * value. Each of these returns no value on failure, which ends the command. Backslashes are
 * handled twice by different rules, first in unescape() for each value, then in execArguments()
 * for its quoting.
 */
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace pebra::platform {

namespace {

const QString kSuffix = QStringLiteral(".desktop");

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

}  // namespace

bool DesktopEntries::isValidId(const QString& id) {
  // The id becomes part of a path, so a slash or a double dot is refused to keep the lookup within
  // the directory searched.
  if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QStringLiteral(".."))) return false;
  for (QChar c : id) {
    if (c.category() == QChar::Other_Control) return false;
  }
  // An id of just ".desktop" would name a file with nothing before the suffix.
  return fileName(id) != kSuffix;
}

QString DesktopEntries::fileName(const QString& id) { return id.endsWith(kSuffix) ? id : id + kSuffix; }

QStringList DesktopEntries::searchDirectories() {
  QStringList bases;
  QString home = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative folder is treated as if it were unset, since it would depend on the current
  // directory.
  if (home.isEmpty() || QDir::isRelativePath(home)) home = QDir::homePath() + QStringLiteral("/.local/share");
  bases << home;
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    if (!QDir::isRelativePath(d)) bases << d;
  }
  QStringList out;
  for (const QString& b : bases) {
    const QString dir = QDir::cleanPath(b + QStringLiteral("/applications"));
    // The first mention keeps its rank. Paths are cleaned beforehand, so /usr/share and
    // /usr/share/ count as one.
    if (!out.contains(dir)) out << dir;
  }
  return out;
}

std::optional<QString> DesktopEntries::locate(const QString& id, const QStringList& directories) {
  if (!isValidId(id)) return std::nullopt;
  const QString name = fileName(id);
  for (const QString& dir : directories) {
    const QString path = dir + QLatin1Char('/') + name;
    if (QFileInfo(path).isFile()) return path;
  }
  return std::nullopt;
}

// Works on pairs: after a backslash both characters are consumed, so two backslashes and an n
// become a backslash and an n, not a newline. Unknown pairs and a lone backslash at the end stay
// as written, which lets an escaped quote in Exec reach execArguments() intact.
QString DesktopEntries::unescape(const QString& raw) {
  QString out;
  out.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw[i];
    if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
      out += c;
      continue;
    }
    const QChar n = raw[i + 1];
    switch (n.unicode()) {
      case 's': out += QLatin1Char(' '); break;
      case 'n': out += QLatin1Char('\n'); break;
      case 't': out += QLatin1Char('\t'); break;
      case 'r': out += QLatin1Char('\r'); break;
      case '\\': out += QLatin1Char('\\'); break;
      default: out += c; out += n; break;
    }
    ++i;
  }
  return out;
}

// Succeeds as soon as the main group's header was seen, even when Type or Name is missing, so
// callers check the fields they need. Groups before it are skipped, and lines without a key are
// ignored.
std::optional<DesktopEntry> DesktopEntries::parse(const QByteArray& data) {
  const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
  DesktopEntry entry;
  bool inMain = false;
  bool seenMain = false;
  QSet<QString> seen;
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    if (trimmed.startsWith(QLatin1Char('['))) {
      if (inMain) break;  // the main group is over
      inMain = trimmed == QStringLiteral("[Desktop Entry]");
      seenMain = seenMain || inMain;
      continue;
    }
    if (!inMain) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = unescape(line.mid(eq + 1).trimmed());
    if (seen.contains(key)) continue;  // the first of a repeated key counts
    seen.insert(key);
    if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']'))) {
      // The 6 characters taken off are "Name[" and "]": for "Name[de]", 8 long, this takes 2 from
      // position 5, "de".
      const QString locale = key.mid(5, key.size() - 6);
      if (!locale.isEmpty()) entry.localizedNames.insert(locale, value);
      continue;
    }
    // Hidden and NoDisplay are set by the exact text "true"; any other value reads as false.
    if (key == QStringLiteral("Type")) entry.type = value;
    else if (key == QStringLiteral("Name")) entry.name = value;
    else if (key == QStringLiteral("Exec")) entry.exec = value;
    else if (key == QStringLiteral("TryExec")) entry.tryExec = value;
    else if (key == QStringLiteral("Path")) entry.path = value;
    else if (key == QStringLiteral("Icon")) entry.icon = value;
    else if (key == QStringLiteral("StartupWMClass")) entry.startupWMClass = value;
    else if (key == QStringLiteral("Hidden")) entry.hidden = value == QStringLiteral("true");
    else if (key == QStringLiteral("NoDisplay")) entry.noDisplay = value == QStringLiteral("true");
  }
  if (!seenMain) return std::nullopt;
  return entry;
}

// Tries the most specific translation first. For "sr_RS.UTF-8@latin" the order is sr_RS@latin,
// sr_RS, sr@latin, sr, and then the plain Name.
QString DesktopEntry::nameFor(const QString& locale) const {
  if (localizedNames.isEmpty()) return name;
  QString rest = locale;
  QString modifier;
  // The modifier is taken off before the encoding because it stands after it; cutting at the dot
  // first would lose it.
  const qsizetype at = rest.indexOf(QLatin1Char('@'));
  if (at >= 0) {
    modifier = rest.mid(at + 1);
    rest.truncate(at);
  }
  const qsizetype dot = rest.indexOf(QLatin1Char('.'));
  if (dot >= 0) rest.truncate(dot);
  QString lang = rest;
  QString country;
  const qsizetype us = rest.indexOf(QLatin1Char('_'));
  if (us >= 0) {
    lang = rest.left(us);
    country = rest.mid(us + 1);
  }
  if (lang.isEmpty()) return name;
  QStringList tries;
  if (!country.isEmpty() && !modifier.isEmpty()) tries << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
  if (!country.isEmpty()) tries << lang + QLatin1Char('_') + country;
  if (!modifier.isEmpty()) tries << lang + QLatin1Char('@') + modifier;
  tries << lang;
  for (const QString& t : std::as_const(tries)) {
    const auto it = localizedNames.constFind(t);
    // An empty translation is passed over in favour of the next candidate.
    if (it != localizedNames.constEnd() && !it->isEmpty()) return *it;
  }
  return name;
}

std::optional<DesktopEntry> DesktopEntries::read(const QString& filePath) {
  QFile f(filePath);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // Desktop entries are small; a huge file is not one.
  if (f.size() > 1024 * 1024) return std::nullopt;
  return parse(f.readAll());
}

// Splits an Exec value whose escapes parse() has already undone. Field codes are dropped, as there
// are no files or links to put in their place: "app --new %U" gives "app" and "--new".
std::optional<QStringList> DesktopEntries::execArguments(const QString& exec) {
  QStringList args;
  QString current;
  bool started = false;     // an argument is being built
  bool literal = false;     // it holds text, or was written as ""
  bool fieldCode = false;   // a field code was removed from it
  bool quoted = false;      // inside double quotes

  auto finish = [&] {
    // An argument made only of removed codes vanishes, while one written as "" stays as an empty
    // string. "--file=%f" holds text as well and stays as "--file=".
    if (started && (literal || !fieldCode)) args << current;
    current.clear();
    started = literal = fieldCode = false;
  };

  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    // Tested before the quotes, so codes count inside them too, and "100%%" in quotes gives 100%.
    // A percent sign at the end or an unknown code rejects the whole line.
    if (c == QLatin1Char('%')) {
      if (i + 1 >= exec.size()) return std::nullopt;
      const char16_t code = exec[++i].unicode();
      started = true;
      if (code == u'%') {
        current += QLatin1Char('%');
        literal = true;
      } else if (QStringLiteral("fFuUickdDnNvm").contains(QChar(code))) {
        fieldCode = true;
      } else {
        return std::nullopt;
      }
      continue;
    }
    if (quoted) {
      if (c == QLatin1Char('"')) {
        // Closing a quote does not end the argument; a blank or the end of the line does. "a b"c
        // is therefore one argument, a bc.
        quoted = false;
      } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                 QStringLiteral("\"`$\\").contains(exec[i + 1])) {
        // Inside quotes a backslash escapes just these four characters and is otherwise kept as
        // text; outside quotes it escapes whatever follows.
        current += exec[++i];
      } else {
        current += c;
      }
      continue;
    }
    if (isBlank(c)) {
      finish();
    } else if (c == QLatin1Char('"')) {
      quoted = true;
      started = true;
      literal = true;
    } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
      current += exec[++i];
      started = literal = true;
    } else {
      current += c;
      started = literal = true;
    }
  }
  if (quoted) return std::nullopt;
  finish();
  // The first argument is the program, so it must exist and not be empty; command() takes it off
  // the list without a further check.
  if (args.isEmpty() || args.first().isEmpty()) return std::nullopt;
  return args;
}

std::optional<LaunchCommand> DesktopEntries::command(const QString& id, const QStringList& directories) {
  const std::optional<QString> path = locate(id, directories);
  if (!path) return std::nullopt;
  const std::optional<DesktopEntry> entry = read(*path);
  // noDisplay is not tested here, so an entry that menus leave out can still be launched by its
  // id.
  if (!entry || entry->hidden || entry->type != QStringLiteral("Application")) return std::nullopt;
  std::optional<QStringList> args = execArguments(entry->exec);
  if (!args) return std::nullopt;
  LaunchCommand cmd;
  cmd.program = args->takeFirst();
  cmd.arguments = *args;
  // Empty when the entry has no Path.
  cmd.workingDirectory = entry->path;
  return cmd;
}

}  // namespace pebra::platform

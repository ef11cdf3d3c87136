#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace pebra::platform {

// What starting an application runs: a program and its arguments, never
// through a shell.
struct LaunchCommand {
  QString program;
  QStringList arguments;
  QString workingDirectory;  // empty: the caller's
  bool operator==(const LaunchCommand&) const = default;
};

// The keys of an XDG desktop entry's main group that starting it needs.
struct DesktopEntry {
  QString type;
  QString name;
  QString exec;
  QString tryExec;  // the program whose presence the entry depends on
  QString path;  // working directory
  QString icon;  // a theme icon name or an absolute file path; may be empty
  QString startupWMClass;  // the WM_CLASS its windows carry, when it says
  QHash<QString, QString> localizedNames;  // Name[<locale>] by locale ("de_AT", "vi", "sr@latin")
  bool hidden = false;
  bool noDisplay = false;

  // The Name for a locale written lang_COUNTRY.ENCODING@MODIFIER (each part
  // but lang optional): Name[lang_COUNTRY@MODIFIER], Name[lang_COUNTRY],
  // Name[lang@MODIFIER], Name[lang], then Name.
  QString nameFor(const QString& locale) const;
};

// XDG desktop entries (".desktop" files) found by their id.
class DesktopEntries {
 public:
  // An id names a file directly in an applications folder: not empty, no
  // "/", no "..", no control characters.
  static bool isValidId(const QString& id);
  // The file name of an id: the id itself when it ends in ".desktop", else
  // the id with ".desktop" added.
  static QString fileName(const QString& id);

  // The applications folders, most important first: $XDG_DATA_HOME (or
  // ~/.local/share), then each of $XDG_DATA_DIRS (or /usr/local/share and
  // /usr/share), each followed by "/applications".
  static QStringList searchDirectories();
  // The file of id in the first folder that has one; none for an invalid id.
  static std::optional<QString> locate(const QString& id, const QStringList& directories);

  // The main group of a desktop entry; none when the data has no
  // [Desktop Entry] group.
  static std::optional<DesktopEntry> parse(const QByteArray& data);
  static std::optional<DesktopEntry> read(const QString& filePath);

  // The escapes of a string value: \s \n \t \r \\ (others are kept as
  // written).
  static QString unescape(const QString& raw);
  // The argument list of an Exec value (escapes already undone): arguments
  // split at blanks, double-quoted arguments with \" \` \$ \\ inside, field
  // codes %f %F %u %U %i %c %k (and the deprecated %d %D %n %N %v %m)
  // removed, %% kept as %. None for an unterminated quote, an unknown field
  // code or an empty command.
  static std::optional<QStringList> execArguments(const QString& exec);

  // The command that starts the application `id` names: an Application
  // entry that is not hidden and has a valid Exec.
  static std::optional<LaunchCommand> command(const QString& id, const QStringList& directories);
};

}  // namespace pebra::platform

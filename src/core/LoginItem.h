#pragma once

#include <QString>
#include <stdexcept>

namespace pebra {

// Why the login item could not be changed.
class LoginItemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Start at login, as an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/pebra.desktop) that runs this executable.
namespace LoginItem {

// True writes the entry, false removes it. Throws LoginItemError when the
// file cannot be written or removed.
void set(bool enabled);
// The same for a given executable (tests).
void set(bool enabled, const QString& executable);

// Whether the autostart entry exists, is not hidden and starts this
// executable (or the given one).
bool enabled();
bool enabled(const QString& executable);

// The autostart entry's path.
QString entryPath();
// The entry's text for an executable.
QByteArray entry(const QString& executable);
// One argument quoted for an Exec key: in double quotes with `"`, `` ` ``,
// `$` and `\` escaped, then `%` doubled and backslashes, newlines, tabs
// and carriage returns escaped as a desktop-entry string value needs.
QString quoteExecArgument(const QString& argument);

}  // namespace LoginItem

}  // namespace pebra

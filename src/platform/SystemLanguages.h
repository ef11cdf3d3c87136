#pragma once

#include <QStringList>

#include "platform/Facility.h"

namespace pebra::platform {

// The user's preferred interface languages, most preferred first, as BCP 47
// tags ("vi-VN", "zh-Hant-TW", "en").
class SystemLanguages {
 public:
  virtual ~SystemLanguages() = default;
  virtual QStringList preferredLanguages() const = 0;
};

// From the locale environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in the
// order glibc consults them), then QLocale::system().uiLanguages().
class LinuxSystemLanguages : public SystemLanguages {
 public:
  QStringList preferredLanguages() const override;

  // Turns a POSIX locale name ("zh_TW.UTF-8", "vi_VN@euro") into a BCP 47
  // tag ("zh-TW", "vi-VN"); "C" and "POSIX" give an empty text.
  static QString tagFromPosix(const QString& posix);
};

using Languages = Facility<SystemLanguages, LinuxSystemLanguages>;

}  // namespace pebra::platform

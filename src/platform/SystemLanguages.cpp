/*
 * Builds one list of language tags without duplicates, where the first mention of a tag fixes its
 * rank. Each environment value passes through tagFromPosix(), whose empty result means "no
 * language" and is dropped.
 */
#include "platform/SystemLanguages.h"

#include <QLocale>
#include <QRegularExpression>

namespace pebra::platform {

QString LinuxSystemLanguages::tagFromPosix(const QString& posix) {
  QString s = posix.trimmed();
  // The cut comes before the comparison so that "C.UTF-8" is recognised as "C" too.
  const qsizetype cut = s.indexOf(QRegularExpression(QStringLiteral("[.@]")));
  if (cut >= 0) s.truncate(cut);
  if (s.isEmpty() || s == QLatin1String("C") || s == QLatin1String("POSIX")) return {};
  s.replace('_', '-');
  return s;
}

QStringList LinuxSystemLanguages::preferredLanguages() const {
  QStringList out;
  const auto add = [&out](const QString& tag) {
    if (!tag.isEmpty() && !out.contains(tag)) out.append(tag);
  };
  // LANGUAGE is a colon-separated priority list, honoured only when the
  // message locale is not "C".
  const QString all = qEnvironmentVariable("LC_ALL");
  const QString messages = !all.isEmpty() ? all : qEnvironmentVariable("LC_MESSAGES");
  const QString lang = qEnvironmentVariable("LANG");
  const QString effective = !messages.isEmpty() ? messages : lang;
  // With LANG=vi_VN.UTF-8 and LANGUAGE=fr:en the list starts fr, en, vi-VN; with LC_ALL=C,
  // LANGUAGE is skipped.
  if (!tagFromPosix(effective).isEmpty()) {
    for (const QString& part : qEnvironmentVariable("LANGUAGE").split(':', Qt::SkipEmptyParts)) add(tagFromPosix(part));
  }
  add(tagFromPosix(effective));
  for (const QString& tag : QLocale::system().uiLanguages()) add(tag);
  return out;
}

}  // namespace pebra::platform

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace pebra {

// Finds the address of an online meeting in an event's texts.
class MeetingLink {
 public:
  // The recognised meeting hosts, lower case; their subdomains count too.
  static const QStringList& hosts();

  // The first https address, in the texts' order and then in order of
  // appearance, whose host is a meeting host and whose path is more than
  // "/". Null texts are skipped.
  static std::optional<QUrl> find(const QStringList& texts);

  // Every "https://" address in a text, in order: from the scheme (any
  // case) to the first blank, control character or one of <>"', trailing
  // sentence punctuation and unbalanced closing brackets trimmed.
  static QStringList candidates(const QString& text);
};

}  // namespace pebra

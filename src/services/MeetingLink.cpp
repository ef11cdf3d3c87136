/*
 * Picks the first link to a known meeting service out of free text such as an event's notes.
 * candidates() cuts out whatever looks like an https address and trims the punctuation around it;
 * find() then parses each one and tests its host and path. The first match ends the search, so the
 * order of the texts matters.
 */
#include "services/MeetingLink.h"

namespace pebra {

namespace {

// Quotes and angle brackets end an address because in markup they enclose it.
bool ends(QChar c) {
  return c.isSpace() || c.category() == QChar::Other_Control || c == u'<' || c == u'>' || c == u'"' || c == u'\'';
}

// A closing bracket at the end belongs to the address only when the address
// opened it.
bool unbalanced(const QString& s, QChar close) {
  const QChar open = close == u')' ? u'(' : close == u']' ? u'[' : u'{';
  return s.count(close) > s.count(open);
}

}  // namespace

const QStringList& MeetingLink::hosts() {
  static const QStringList list{
      QStringLiteral("zoom.us"),            // Zoom
      QStringLiteral("meet.google.com"),    // Google Meet
      QStringLiteral("webex.com"),          // Webex
      QStringLiteral("whereby.com"),        // Whereby
      QStringLiteral("meet.jit.si"),        // Jitsi
      QStringLiteral("teams.microsoft.com"),  // Microsoft Teams (business)
      QStringLiteral("teams.live.com"),     // Microsoft Teams (personal)
  };
  return list;
}

QStringList MeetingLink::candidates(const QString& text) {
  static const QString scheme = QStringLiteral("https://");
  QStringList out;
  qsizetype from = 0;
  while (true) {
    const qsizetype at = text.indexOf(scheme, from, Qt::CaseInsensitive);
    if (at < 0) break;
    qsizetype end = at + scheme.size();
    while (end < text.size() && !ends(text.at(end))) ++end;
    QString s = text.mid(at, end - at);
    // Trims one character at a time, since each removal can expose another: a tail of "/a(b))."
    // loses the full stop, then one bracket, and stops at "/a(b)", where the brackets balance.
    while (s.size() > scheme.size()) {
      const QChar last = s.back();
      if (QStringLiteral(".,;:!?").contains(last) ||
          ((last == u')' || last == u']' || last == u'}') && unbalanced(s, last))) {
        s.chop(1);
      } else {
        break;
      }
    }
    if (s.size() > scheme.size()) out << s;
    from = end;
  }
  return out;
}

std::optional<QUrl> MeetingLink::find(const QStringList& texts) {
  for (const QString& text : texts) {
    if (text.isNull()) continue;
    for (const QString& candidate : candidates(text)) {
      const QUrl url(candidate);
      if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")) continue;
      const QString host = url.host().toLower();
      if (host.isEmpty()) continue;
      // An empty path or a bare "/" is the service's front page, not a meeting.
      if (url.path().size() <= 1) continue;
      const bool known = std::any_of(hosts().begin(), hosts().end(), [&host](const QString& h) {
        // The added dot makes this match whole labels: "sub.zoom.us" passes, "notzoom.us" does
        // not.
        return host == h || host.endsWith(QLatin1Char('.') + h);
      });
      if (known) return url;
    }
  }
  return std::nullopt;
}

}  // namespace pebra

// One calendar item file (iCalendar text) as the agenda reads it: parsed,
// its occurrences expanded over two days around a change of summer time,
// made into agenda entries with their meeting links. Any bytes do no harm;
// every occurrence overlaps the window, ends no earlier than it starts, and
// a meeting link is always an https address of a meeting host. The input
// also stands for a calendar's "color" file.
#include <QTimeZone>

#include "FuzzMain.h"
#include "platform/CalendarStore.h"
#include "platform/IcalItems.h"
#include "services/CalendarManager.h"
#include "services/MeetingLink.h"

using namespace pebra;
using pebra::platform::CalendarEvent;
using pebra::platform::IcalItems;

namespace {

void checkLink(const std::optional<QUrl>& link) {
  if (!link) return;
  FUZZ_CHECK(link->scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
  const QString host = link->host().toLower();
  FUZZ_CHECK(std::any_of(MeetingLink::hosts().begin(), MeetingLink::hosts().end(), [&](const QString& h) {
    return host == h || host.endsWith(u'.' + h);
  }));
  FUZZ_CHECK(link->path().size() > 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = pebra::fuzz::bytes(data, size);
  static const QTimeZone berlin("Europe/Berlin");
  const QDateTime from(QDate(2025, 3, 29), QTime(9, 30), berlin);
  const QDateTime to = CalendarManager::windowEnd(from, berlin);

  QList<CalendarEvent> events;
  if (const auto items = IcalItems::parse(bytes)) {
    events = items->occurrences(from, to, berlin);
    FUZZ_CHECK(events.size() <= IcalItems::kMaxOccurrences);
    for (const CalendarEvent& e : events) {
      FUZZ_CHECK(e.start.isValid() && e.end.isValid());
      FUZZ_CHECK(e.start < to && e.end > from && e.end >= e.start);
    }
  }
  const QList<AgendaItem> agenda = CalendarManager::agenda(events, from, {QStringLiteral("me@example.org")});
  for (qsizetype i = 0; i < agenda.size(); ++i) {
    FUZZ_CHECK(agenda[i].end > from);
    if (i > 0) FUZZ_CHECK(agenda[i - 1].start <= agenda[i].start);
    checkLink(agenda[i].link);
  }

  const QString text = QString::fromUtf8(bytes);
  for (const QString& c : MeetingLink::candidates(text))
    FUZZ_CHECK(c.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) && c.size() > 8);
  checkLink(MeetingLink::find({text}));
  (void)platform::VdirCalendarStore::colorFrom(bytes);
  return 0;
}

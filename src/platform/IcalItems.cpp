/*
 * Reads iCalendar text with libical and lists the event occurrences that overlap a window of time.
 * parse() keeps the component tree and the events in it that have a start. occurrences() first
 * notes which single occurrences were moved, then expands each event's rules and extra dates into
 * starts, drops the excluded ones and adds those that touch the window. Times are compared as
 * moments, with dates and floating times read in the caller's zone.
 */
#include "platform/IcalItems.h"

#include <libical/ical.h>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace pebra::platform {

namespace {

void quietErrors() {
  // libical's errors are reported through return values only, never abort.
  static const bool once = [] {
    icalerror_set_errors_are_fatal(0);
    return true;
  }();
  (void)once;
}

QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

QDate dateOf(const icaltimetype& t) { return QDate(t.year, t.month, t.day); }

// A leap second such as 23:59:60 becomes 23:59:59, because QTime has no second 60.
QTime timeOf(const icaltimetype& t) { return QTime(t.hour, t.minute, std::min(t.second, 59)); }

// The system's zones by TZID, looked up once per process (libical searches
// its list by name on every call).
icaltimezone* systemZone(const char* id) {
  static QHash<QByteArray, icaltimezone*> zones;
  const QByteArray key(id);
  const auto it = zones.constFind(key);
  if (it != zones.constEnd()) return *it;
  icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(id);
  if (!z) z = icaltimezone_get_builtin_timezone(id);
  // A failed search is stored too, as null, so an unknown id is not looked up again.
  zones.insert(key, z);
  return z;
}

// The zone a property's TZID names: a VTIMEZONE of the calendar, else the
// system's zone of that name. None for UTC, floating times and unknown ids.
icaltimezone* zoneOf(icalproperty* p, icalcomponent* calendar) {
  icalparameter* param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
  const char* id = param ? icalparameter_get_tzid(param) : nullptr;
  if (!id || !*id) return nullptr;
  if (calendar && icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
    // The calendar's own definition wins over the system's zone of the same name.
    if (icaltimezone* z = icalcomponent_get_timezone(calendar, id)) return z;
  }
  return systemZone(id);
}

icaltimetype withZone(icaltimetype t, icalproperty* p, icalcomponent* calendar) {
  // Dates and UTC times keep their meaning whatever TZID says. For the rest the zone is attached
  // and the clock time stays as written.
  if (!t.is_date && !icaltime_is_utc(t)) {
    if (icaltimezone* z = zoneOf(p, calendar)) t = icaltime_set_timezone(&t, z);
  }
  return t;
}

bool usable(const icaltimetype& t) {
  // Rejects what Qt could not represent, such as 30 February, so that later conversions start from
  // a valid date and time.
  return !icaltime_is_null_time(t) && icaltime_is_valid_time(t) && dateOf(t).isValid() &&
         (t.is_date || timeOf(t).isValid());
}

// The moment a time stands for; dates and floating times in `local`.
std::optional<QDateTime> instant(const icaltimetype& t, const QTimeZone& local) {
  if (!usable(t)) return std::nullopt;
  // The first moment of the day, which is not midnight where a change of summer time skips it.
  if (t.is_date) return dateOf(t).startOfDay(local);
  if (icaltime_is_utc(t)) return QDateTime(dateOf(t), timeOf(t), Qt::UTC);
  if (t.zone) {
    // libical does this conversion, so a zone defined inside the calendar is followed by its own
    // rules.
    return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(t, t.zone)), Qt::UTC);
  }
  const QDateTime floating(dateOf(t), timeOf(t), local);
  if (!floating.isValid()) return std::nullopt;
  return floating;
}

// A moment written in the frame of `like`: a date, UTC, its zone or floating.
icaltimetype inFrame(const QDateTime& at, const icaltimetype& like, const QTimeZone& local) {
  // The rule iterator has to be moved to a time in the frame DTSTART uses. For a start in Berlin,
  // 10:00 UTC on 1 July becomes 12:00 there; for a floating start the clock time is taken in the
  // local zone.
  icaltimetype t = icaltime_null_time();
  if (like.is_date || (!like.zone && !icaltime_is_utc(like))) {
    const QDateTime l = at.toTimeZone(local);
    t.year = l.date().year();
    t.month = l.date().month();
    t.day = l.date().day();
    if (like.is_date) {
      t.is_date = 1;
    } else {
      t.hour = l.time().hour();
      t.minute = l.time().minute();
      t.second = l.time().second();
    }
    return t;
  }
  const auto zone = icaltime_is_utc(like) ? icaltimezone_get_utc_timezone() : const_cast<icaltimezone*>(like.zone);
  return icaltime_from_timet_with_zone(time_t(at.toSecsSinceEpoch()), 0, zone);
}

// A moment named by EXDATE or RECURRENCE-ID, matched against occurrences.
struct Mark {
  bool isDate = false;
  QDate date;
  QDateTime at;

  bool matches(const icaltimetype& t, const QDateTime& tAt) const {
    // If either side is a date, the day decides: an EXDATE of 10 June removes a 09:00 occurrence
    // on that day and any other on it. Two timed values must be the same moment, whatever zones
    // they are written in.
    if (isDate || t.is_date) return date == dateOf(t);
    return at == tAt;
  }
};

std::optional<Mark> markOf(const icaltimetype& t, const QTimeZone& local) {
  const auto at = instant(t, local);
  // An unusable value gives no mark and so excludes nothing.
  if (!at) return std::nullopt;
  return Mark{bool(t.is_date), dateOf(t), *at};
}

// How long each occurrence lasts.
struct Length {
  bool nominal = false;       // add `duration` to each start (DURATION)
  icaldurationtype duration{};
  qint64 seconds = 0;         // else this exact length (timed)
  qint64 days = 0;            // or this many days (dates)
};

// DTEND is taken before DURATION. With neither, a date lasts one day and a timed event has no
// length.
Length lengthOf(icalcomponent* e, const icaltimetype& dtstart, icalcomponent* calendar, const QTimeZone& local) {
  Length len;
  if (icalproperty* end = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY)) {
    const icaltimetype t = withZone(icalproperty_get_dtend(end), end, calendar);
    if (dtstart.is_date && usable(t)) {
      // The end date is exclusive: 10 June to 12 June is two days. An end before the start counts
      // as zero.
      len.days = std::max<qint64>(0, dateOf(dtstart).daysTo(dateOf(t)));
      return len;
    }
    const auto a = instant(dtstart, local), b = instant(t, local);
    if (a && b) len.seconds = std::max<qint64>(0, a->secsTo(*b));
    return len;
  }
  if (icalproperty* d = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY)) {
    const icaldurationtype dur = icalproperty_get_duration(d);
    // A bad or negative duration leaves a length of zero, for dates too.
    if (icaldurationtype_is_bad_duration(dur) || dur.is_neg) return len;
    if (dtstart.is_date) {
      // Only weeks and days count for a date; P1W gives 7, and hours are ignored.
      len.days = qint64(dur.days) + 7 * qint64(dur.weeks);
    } else {
      // Kept as a duration because its days follow the clock: P1D from noon on 30 March 2024 in
      // Berlin ends at noon the next day, only 23 hours later.
      len.nominal = true;
      len.duration = dur;
    }
    return len;
  }
  if (dtstart.is_date) len.days = 1;
  return len;
}

QDateTime endOf(const icaltimetype& start, const QDateTime& startAt, const Length& len, const QTimeZone& local) {
  if (start.is_date) return dateOf(start).addDays(len.days).startOfDay(local);
  if (len.nominal) {
    const auto end = instant(icaltime_add(start, len.duration), local);
    // The end is never before the start; if it cannot be worked out, the occurrence has no length.
    return end && *end >= startAt ? *end : startAt;
  }
  return startAt.addSecs(len.seconds);
}

CalendarEvent fieldsOf(icalcomponent* e) {
  // Only what all occurrences of the event share; start, end and allDay are set by the caller.
  CalendarEvent ev;
  ev.uid = text(icalcomponent_get_uid(e));
  ev.title = text(icalcomponent_get_summary(e));
  ev.location = text(icalcomponent_get_location(e));
  ev.notes = text(icalcomponent_get_description(e));
  if (icalproperty* u = icalcomponent_get_first_property(e, ICAL_URL_PROPERTY)) ev.url = text(icalproperty_get_url(u));
  ev.cancelled = icalcomponent_get_status(e) == ICAL_STATUS_CANCELLED;
  for (icalproperty* a = icalcomponent_get_first_property(e, ICAL_ATTENDEE_PROPERTY); a;
       a = icalcomponent_get_next_property(e, ICAL_ATTENDEE_PROPERTY)) {
    CalendarAttendee who;
    who.address = text(icalproperty_get_attendee(a)).trimmed();
    if (who.address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) who.address.remove(0, 7);
    icalparameter* ps = icalproperty_get_first_parameter(a, ICAL_PARTSTAT_PARAMETER);
    // An attendee without a PARTSTAT counts as not declined.
    who.declined = ps && icalparameter_get_partstat(ps) == ICAL_PARTSTAT_DECLINED;
    ev.attendees.append(who);
  }
  return ev;
}

bool hasRecurrenceId(icalcomponent* e) {
  return icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY) != nullptr;
}

void collectEvents(icalcomponent* c, std::vector<icalcomponent*>& out, int depth) {
  if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) {
    out.push_back(c);
    return;
  }
  // Enough for a root that holds calendars that hold events: an event at depth 2 is taken above,
  // before this test.
  if (depth >= 2) return;
  for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
       k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind kind = icalcomponent_isa(k);
    if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VCALENDAR_COMPONENT || kind == ICAL_XROOT_COMPONENT)
      collectEvents(k, out, depth + 1);
  }
}

// The text without END lines that close nothing: libical reports those on
// stderr, and leaving them out changes nothing it would read.
QByteArray withoutStrayEnds(const QByteArray& bytes) {
  if (!bytes.contains("END") && !bytes.contains("end") && !bytes.contains("End")) return bytes;
  QByteArray out;
  out.reserve(bytes.size());
  int depth = 0;
  bool dropping = false;
  for (qsizetype from = 0; from < bytes.size();) {
    qsizetype to = bytes.indexOf('\n', from);
    // A line keeps its line break; the last one may have none.
    to = to < 0 ? bytes.size() : to + 1;
    const QByteArrayView line(bytes.constData() + from, to - from);
    from = to;
    if (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t')) {
      // A folded line shares the fate of the line it continues, or the rest of a dropped END would
      // attach itself to the line before.
      if (!dropping) out += line;  // a continuation of the line before
      continue;
    }
    dropping = false;
    qsizetype cut = 0;
    while (cut < line.size() && line[cut] != ':' && line[cut] != ';' && line[cut] != '\r' && line[cut] != '\n') ++cut;
    const QByteArrayView name = line.first(cut);
    // A BEGIN opens a block only with a value after its colon, so an empty one does not make a
    // later stray END look matched.
    const bool named = cut < line.size() && line[cut] == ':' && cut + 1 < line.size() && line[cut + 1] != '\r' &&
                       line[cut + 1] != '\n';
    if (named && name.compare("BEGIN", Qt::CaseInsensitive) == 0) {
      ++depth;
    } else if (name.compare("END", Qt::CaseInsensitive) == 0) {
      // Only the depth is counted, not the names: an END is dropped when no block at all is open.
      if (depth == 0) {
        dropping = true;
        continue;
      }
      --depth;
    }
    out += line;
  }
  return out;
}

}  // namespace

struct IcalItems::Impl {
  icalcomponent* root = nullptr;
  // Pointers into the tree under root, valid until the destructor frees it.
  std::vector<icalcomponent*> events;
  ~Impl() {
    if (root) icalcomponent_free(root);
  }
};

IcalItems::IcalItems(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
IcalItems::~IcalItems() = default;

std::unique_ptr<IcalItems> IcalItems::parse(const QByteArray& bytes) {
  quietErrors();
  auto impl = std::make_unique<Impl>();
  impl->root = icalparser_parse_string(withoutStrayEnds(bytes).constData());
  if (!impl->root) return nullptr;
  collectEvents(impl->root, impl->events, 0);
  // An event needs a start.
  std::erase_if(impl->events, [](icalcomponent* e) {
    return !icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
  });
  // Text without a single event that has a start is treated like text that cannot be parsed.
  if (impl->events.empty()) return nullptr;
  return std::unique_ptr<IcalItems>(new IcalItems(std::move(impl)));
}

QList<CalendarEvent> IcalItems::read(const QByteArray& bytes, const QDateTime& from, const QDateTime& to,
                                     const QTimeZone& local) {
  const auto items = parse(bytes);
  // Unreadable input and an empty window both give an empty list.
  return items ? items->occurrences(from, to, local) : QList<CalendarEvent>{};
}

QList<CalendarEvent> IcalItems::occurrences(const QDateTime& from, const QDateTime& to,
                                            const QTimeZone& local) const {
  quietErrors();
  QList<CalendarEvent> out;
  if (!from.isValid() || !to.isValid() || to <= from) return out;

  // The moves of single occurrences, by UID.
  QHash<QString, QList<Mark>> moved;
  for (icalcomponent* e : m->events) {
    icalproperty* rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
    if (!rid) continue;
    icalcomponent* calendar = icalcomponent_get_parent(e);
    // The mark holds the original time, not the new one. The series leaves that time out below,
    // while the override is added as an event of its own.
    if (const auto mark = markOf(withZone(icalproperty_get_recurrenceid(rid), rid, calendar), local))
      moved[text(icalcomponent_get_uid(e))].append(*mark);
  }

  // The event's own fields are read once, for its first occurrence in the
  // window.
  std::optional<CalendarEvent> fields;
  auto add = [&](icalcomponent* e, const icaltimetype& start, const Length& len) {
    // The limit covers the whole list, not each event.
    if (out.size() >= kMaxOccurrences) return;
    const auto at = instant(start, local);
    // The window includes from and excludes to. For 09:00 to 17:00, an event from 08:00 to 09:00
    // is out, one ending at 09:01 is in, and one starting at 17:00 is out.
    if (!at || *at >= to) return;
    const QDateTime end = endOf(start, *at, len, local);
    if (end <= from) return;
    if (!fields) fields = fieldsOf(e);
    CalendarEvent ev = *fields;
    ev.start = *at;
    ev.end = end;
    ev.allDay = start.is_date;
    out.append(ev);
  };

  for (icalcomponent* e : m->events) {
    if (out.size() >= kMaxOccurrences) break;
    icalcomponent* calendar = icalcomponent_get_parent(e);
    icalproperty* startProp = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
    const icaltimetype dtstart = withZone(icalproperty_get_dtstart(startProp), startProp, calendar);
    const auto startAt = instant(dtstart, local);
    if (!startAt) continue;
    // add() fills these fields lazily, so without the reset this event would carry the title and
    // attendees of the one before.
    fields.reset();
    const Length len = lengthOf(e, dtstart, calendar, local);

    // An override is one occurrence of its own.
    const bool repeats = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY) ||
                         icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY);
    if (hasRecurrenceId(e) || !repeats) {
      add(e, dtstart, len);
      continue;
    }

    // The occurrences' starts: DTSTART, the rules' and the RDATEs, without
    // EXDATEs and moved ones.
    QList<Mark> skipped = moved.value(text(icalcomponent_get_uid(e)));
    for (icalproperty* x = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); x;
         x = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY)) {
      if (const auto mark = markOf(withZone(icalproperty_get_exdate(x), x, calendar), local)) skipped.append(*mark);
    }
    // DTSTART is in even when no rule yields it. If a rule yields it as well, the repeated moment
    // is removed below.
    std::vector<icaltimetype> starts{dtstart};
    // A rule is followed from as far before the window as an occurrence
    // lasts, with room for a change of summer time in nominal lengths and a
    // day for dates.
    const qint64 reach = len.seconds + (len.nominal ? icaldurationtype_as_int(len.duration) : 0) +
                         (dtstart.is_date ? (len.days + 1) * 86400 : 0) + 7200;
    // For a timed event of one hour the reach is 3600 + 7200 seconds, so the rule is followed from
    // three hours before the window. For a one-day date it is 2 * 86400 + 7200 seconds, or 50
    // hours.
    const QDateTime lowest = from.addSecs(-reach);
    for (icalproperty* r = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY); r;
         r = icalcomponent_get_next_property(e, ICAL_RRULE_PROPERTY)) {
      const icalrecurrencetype rule = icalproperty_get_rrule(r);
      if (rule.freq == ICAL_NO_RECURRENCE) continue;
      icalrecur_iterator* it = icalrecur_iterator_new(rule, dtstart);
      if (!it) continue;
      // A rule with COUNT has to run from DTSTART, as a jump ahead would lose the occurrences
      // already counted. Other rules skip the years before the window, but never start before
      // DTSTART.
      if (rule.count == 0 && lowest > *startAt) icalrecur_iterator_set_start(it, inFrame(lowest, dtstart, local));
      // Bounds the work for a rule without an end: one limit is on the steps taken, the other on
      // the starts gathered for this event.
      for (int step = 0; step < kMaxSteps && int(starts.size()) < kMaxOccurrences; ++step) {
        icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) break;
        // A time without a zone would be read as floating in the caller's zone, so it gets the
        // zone of DTSTART.
        if (!next.is_date && !icaltime_is_utc(next) && !next.zone) next.zone = dtstart.zone;
        const auto at = instant(next, local);
        if (!at) break;
        // The iterator runs forward in time, so nothing after this one can fall in the window.
        if (*at >= to) break;
        // Starts too early to reach the window are stepped over, which is how a rule with COUNT
        // gets there.
        if (*at >= lowest) starts.push_back(next);
      }
      // Each break above leaves only the inner loop, so the iterator is freed on those paths too.
      icalrecur_iterator_free(it);
    }
    for (icalproperty* r = icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY); r;
         r = icalcomponent_get_next_property(e, ICAL_RDATE_PROPERTY)) {
      const icaldatetimeperiodtype v = icalproperty_get_rdate(r);
      // An RDATE may hold a period instead of a time. Only its start is used; the length stays
      // that of the event.
      const icaltimetype t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
      starts.push_back(withZone(t, r, calendar));
    }

    // In time order, each moment once.
    std::vector<std::pair<QDateTime, icaltimetype>> timed;
    for (const icaltimetype& s : starts) {
      if (const auto at = instant(s, local)) timed.emplace_back(*at, s);
    }
    // Being stable, the sort keeps the earlier source first among equal moments, so DTSTART's own
    // form is the one that survives.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QSet<qint64> seen;
    for (const auto& moment : timed) {
      const QDateTime& at = moment.first;
      const icaltimetype& s = moment.second;
      // The key is the moment itself: 10:00 UTC and 12:00 in Berlin in July are one occurrence.
      const qint64 key = at.toMSecsSinceEpoch();
      if (seen.contains(key)) continue;
      seen.insert(key);
      // Tested for every start alike, so an EXDATE can also remove DTSTART or an RDATE.
      const bool skip = std::any_of(skipped.begin(), skipped.end(), [&](const Mark& mk) { return mk.matches(s, at); });
      if (!skip) add(e, s, len);
    }
  }
  // Occurrences are in time order within one event, while the events follow each other as they
  // stand in the calendar.
  return out;
}

}  // namespace pebra::platform

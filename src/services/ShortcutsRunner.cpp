/*
 * Lists the user's shortcuts through a command-line tool, parses its text output and runs single
 * shortcuts by identifier. refresh() fills the listing that both forms of shown() pick from; run()
 * tracks each shortcut in a map of outcomes keyed by identifier, which setOutcome() alone changes.
 * Tool results come back through callbacks, so callers learn of them by the change signals. A
 * finished run leaves its outcome standing until a timed wait removes it.
 */
#include "services/ShortcutsRunner.h"

#include <QElapsedTimer>
#include <QJSValue>
#include <QRegularExpression>

#include "core/Qml.h"

namespace pebra {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Moves both ends inwards: for "  Tidy " they stop at 2 and 6, and mid(2, 4) gives "Tidy". Text
// made only of blanks gives an empty string, as the ends meet.
QString trimmedBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && isBlank(s[from])) ++from;
  while (to > from && isBlank(s[to - 1])) --to;
  return s.mid(from, to - from);
}

double processSeconds() {
  // The clock starts at the first call, so only differences between two readings mean anything.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return double(clock.nsecsElapsed()) / 1e9;
}

// A list or object from QML can arrive wrapped in a QJSValue, which must be unwrapped before
// toList() or a JSON conversion can see what it holds.
QVariant plain(const QVariant& v) {
  return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}

}  // namespace

// --- ShortcutItem

bool ShortcutItem::isUuid(const QString& text) {
  static const QRegularExpression form(
      QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
  // The length is checked as well because "$" also matches just before a final line feed, which
  // would let a 37-character text through.
  return text.size() == 36 && form.match(text).hasMatch();
}

std::optional<ShortcutItem> ShortcutItem::fromLine(const QString& line) {
  if (!line.endsWith(QLatin1Char(')'))) return std::nullopt;
  // Searching from the end lets a name hold parentheses itself: in "Scale (2x) (identifier)" only
  // the last pair is split off.
  const qsizetype open = line.lastIndexOf(QLatin1Char('('));
  if (open < 0) return std::nullopt;
  ShortcutItem item;
  // The two characters taken off are the parentheses. With "Tidy (" and a 36-character identifier
  // the line has 43 characters and `open` is 5, so 43 - 5 - 2 = 36 are taken.
  item.id = line.mid(open + 1, line.size() - open - 2);
  item.name = trimmedBlanks(line.left(open));
  if (!isUuid(item.id) || item.name.isEmpty()) return std::nullopt;
  return item;
}

QJsonObject ShortcutItem::toJson() const { return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}}; }

std::optional<ShortcutItem> ShortcutItem::fromJson(const QJsonValue& value) {
  // A value that is not an object becomes an empty one, whose missing keys then fail the string
  // checks below.
  const QJsonObject o = value.toObject();
  const QJsonValue id = o.value(QStringLiteral("id"));
  const QJsonValue name = o.value(QStringLiteral("name"));
  if (!id.isString() || !name.isString()) return std::nullopt;
  return ShortcutItem{id.toString(), name.toString()};
}

QList<ShortcutItem> parseShortcutListing(const QByteArray& output) { return parseShortcutListing(QString::fromUtf8(output)); }

QList<ShortcutItem> parseShortcutListing(const QString& text) {
  QList<ShortcutItem> out;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (auto item = ShortcutItem::fromLine(line)) out.append(*item);
  return out;
}

// --- ShortcutsRunner

ShortcutsRunner::ShortcutsRunner() : ShortcutsRunner(Environment{}) {}

// The queue is kept by reference, so one passed in must outlive the runner.
ShortcutsRunner::ShortcutsRunner(Environment env, QObject* parent)
    : QObject(parent),
      m_tool(env.program),
      m_now(env.now ? std::move(env.now) : std::function<double()>(&processSeconds)),
      m_queue(env.queue ? *env.queue : WorkQueue::main()) {}

ShortcutsRunner& ShortcutsRunner::shared() {
  static ShortcutsRunner* instance = new ShortcutsRunner();
  return *instance;
}

ShortcutsRunner* ShortcutsRunner::create(QQmlEngine*, QJSEngine*) { return qmlShared(shared()); }

QVariantList ShortcutsRunner::allList() const {
  QVariantList out;
  for (const ShortcutItem& item : m_all) out << item.toMap();
  return out;
}

QString ShortcutsRunner::outcomeName(Outcome o) {
  switch (o) {
    case Outcome::running: return QStringLiteral("running");
    case Outcome::done: return QStringLiteral("done");
    case Outcome::failed: return QStringLiteral("failed");
  }
  return {};
}

QVariantMap ShortcutsRunner::outcomeMap() const {
  QVariantMap out;
  for (auto it = m_outcome.cbegin(); it != m_outcome.cend(); ++it) out.insert(it.key(), outcomeName(it.value()));
  return out;
}

void ShortcutsRunner::refresh() {
  const double now = m_now();
  // The limit itself still counts as too soon: after a listing begun at second 100, a call at 130
  // returns and one at 130.1 lists again.
  if (m_listedAt && now - *m_listedAt <= kListingPause) return;
  // Before the tool runs, so a failed listing waits its 30 seconds too.
  m_listedAt = now;
  m_tool.run({QStringLiteral("list"), QStringLiteral("--show-identifiers")}, true, this,
             [this](bool ok, const QString& text) {
               if (ok) {
                 const QList<ShortcutItem> listed = parseShortcutListing(text);
                 // Order and names count in this comparison, so a renamed or moved shortcut is
                 // announced too. After a failed listing the old one stays.
                 if (listed != m_all) {
                   m_all = listed;
                   emit allChanged();
                 }
               }
               // Set by the first answer even when it is a failure, so the widget does not stay
               // blank. It comes after the list is stored, so a handler of loadedChanged finds the
               // new list.
               if (!m_loaded) {
                 m_loaded = true;
                 emit loadedChanged();
               }
             });
}

QList<ShortcutItem> ShortcutsRunner::shown(const std::optional<QStringList>& chosen) const {
  if (!chosen) return m_all.mid(0, kShownAtMost);
  QList<ShortcutItem> out;
  // The outer loop runs over the choice, which gives the result its order; an identifier chosen
  // twice appears twice.
  for (const QString& id : *chosen) {
    for (const ShortcutItem& item : m_all) {
      if (item.id != id) continue;
      out.append(item);
      break;
    }
  }
  return out;
}

QVariantList ShortcutsRunner::shown(const QVariant& chosen) const {
  const QVariant c = plain(chosen);
  std::optional<QStringList> ids;
  // No choice and an empty choice differ: null leaves `ids` unset and gives the first six, while
  // an empty list gives no shortcuts.
  if (c.isValid() && !c.isNull()) {
    ids = QStringList();
    for (const QVariant& v : c.toList()) ids->append(v.toString());
  }
  QVariantList out;
  for (const ShortcutItem& item : shown(ids)) out << item.toMap();
  return out;
}

void ShortcutsRunner::run(const ShortcutItem& item) {
  // A copy, because the callbacks below run after the caller's item may be gone.
  const QString id = item.id;
  if (m_outcome.contains(id) && m_outcome.value(id) == Outcome::running) return;
  setOutcome(id, Outcome::running);
  m_tool.run({QStringLiteral("run"), id}, false, this, [this, id](bool ok, const QString&) {
    setOutcome(id, ok ? Outcome::done : Outcome::failed);
    // The slot is made before the wait so that the callback can carry the iterator it later
    // erases. A std::list keeps that iterator valid while other waits come and go.
    auto wait = m_waits.emplace(m_waits.end());
    *wait = m_queue.after(kBadgeSeconds, [this, id, wait] {
      // A newer run of the same shortcut keeps its running state.
      if (!(m_outcome.contains(id) && m_outcome.value(id) == Outcome::running)) setOutcome(id, std::nullopt);
      m_waits.erase(wait);
    });
  });
}

void ShortcutsRunner::run(const QVariant& item) {
  if (auto i = ShortcutItem::fromJson(QJsonValue::fromVariant(plain(item)))) run(*i);
}

// Signals only a real change: setting the outcome already held, or removing one that is not there,
// returns before the emit.
void ShortcutsRunner::setOutcome(const QString& id, std::optional<Outcome> o) {
  if (o) {
    if (m_outcome.contains(id) && m_outcome.value(id) == *o) return;
    m_outcome.insert(id, *o);
  } else if (!m_outcome.remove(id)) {
    return;
  }
  emit outcomeChanged();
}

}  // namespace pebra

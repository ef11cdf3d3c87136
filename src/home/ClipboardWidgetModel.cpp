/*
 * Presents the clipboard history as a state word, a few rows and a passing mark on the row just
 * copied. Rows and state are not cached: they are read from the manager on each call, and
 * changed(), relayed from the manager and the language watch, tells QML to read again. copy()
 * passes the item to the manager, sets the mark and schedules its clearing.
 */
#include "home/ClipboardWidgetModel.h"

#include <algorithm>

#include "core/Format.h"
#include "core/LanguageWatch.h"
#include "core/Uuids.h"
#include "core/WorkQueue.h"
#include "shelf/ClipboardPage.h"

namespace pebra {

ClipboardWidgetModel::ClipboardWidgetModel(QObject* parent) : QObject(parent) {
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &ClipboardWidgetModel::changed);
}

ClipboardWidgetModel::~ClipboardWidgetModel() = default;

void ClipboardWidgetModel::setClipboard(ClipboardManager* clipboard) {
  if (clipboard == m_clipboard) return;
  // The stored connections let the old manager be detached before the new one is attached, so only
  // one drives changed().
  for (const auto& c : m_links) disconnect(c);
  m_links.clear();
  m_clipboard = clipboard;
  if (clipboard) {
    for (auto signal : {&ClipboardManager::itemsChanged, &ClipboardManager::enabledChanged,
                        &ClipboardManager::blockedChanged})
      m_links << connect(clipboard, signal, this, &ClipboardWidgetModel::changed);
  }
  emit clipboardChanged();
  emit changed();
}

QString ClipboardWidgetModel::state() const {
  // The order sets the priority: "off" hides existing items, and "blocked" appears only when there
  // are none.
  if (!m_clipboard || !m_clipboard->enabled()) return QStringLiteral("off");
  if (!m_clipboard->items().isEmpty()) return QStringLiteral("items");
  return m_clipboard->blocked() ? QStringLiteral("blocked") : QStringLiteral("empty");
}

QString ClipboardWidgetModel::title(const ClipItem& item) {
  if (const auto* t = item.content.asText()) return ClipRow::oneLine(t->text, kTitleCharacters);
  if (item.content.asImage()) return L(QStringLiteral("widget.clipboard.image"));
  const auto* f = item.content.asFiles();
  const qsizetype n = f ? f->urls.size() : 0;
  if (n == 1) return ClipRow::fileName(f->urls.first());
  // Reached for several files and also for none, where the count is 0.
  return format(L(QStringLiteral("widget.clipboard.files")), {qint64(n)});
}

QVariantList ClipboardWidgetModel::rows() const {
  QVariantList out;
  if (!m_clipboard) return out;
  for (const ClipItem& item : m_clipboard->items()) {
    if (out.size() >= kShown) break;
    out << QVariantMap{{QStringLiteral("id"), uuidText(item.id)},
                       {QStringLiteral("icon"), ClipRow::icon(item)},
                       {QStringLiteral("title"), title(item)}};
  }
  return out;
}

void ClipboardWidgetModel::copy(const QString& id) {
  if (!m_clipboard) return;
  const QUuid uuid = QUuid::fromString(id);
  const QList<ClipItem>& items = m_clipboard->items();
  const auto it = std::find_if(items.begin(), items.end(), [&](const ClipItem& i) { return i.id == uuid; });
  // The item may have left the history since the row was drawn; the click then does nothing.
  if (it == items.end()) return;
  const ClipItem item = *it;  // copy() reorders the list
  m_clipboard->copy(item);
  m_copied = id;
  emit copiedChanged();
  // Each click's clearing waits on its own; they fall due in click order,
  // so the one running is the oldest, and it clears only its own mark.
  WorkQueue& q = queue ? *queue : WorkQueue::main();
  // If row A is clicked and then row B, A's clearing finds B marked and leaves it, and B's own
  // clearing removes it later. The list owns the pending work items, so destroying it cancels
  // them.
  m_clears.push_back(q.after(kMarkFor, [this, id] {
    // This destroys the work item whose action is running; `id` stays usable below because
    // TimerItem releases its timer, and the action with it, only later through the event loop.
    m_clears.pop_front();
    if (m_copied != id) return;
    m_copied.clear();
    emit copiedChanged();
  }));
}

}  // namespace pebra

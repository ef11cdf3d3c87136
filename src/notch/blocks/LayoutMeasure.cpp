/*
 * Collects the frames of items in a QML tree into one map, held by the ancestor that declares the
 * coordinate space. The attached object of a reporting item climbs the parent chain to that space,
 * listens to geometry signals along the way, and sends its rectangle from update to the space's
 * receive. The space keeps the reports in arrival order, merges them and signals when the merged
 * map differs. A shared list of live objects lets a changed editing flag or space name reach the
 * others.
 */
#include "notch/blocks/LayoutMeasure.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace pebra {

void LayoutFrameKey::reduce(Value& value, const Value& next) {
  for (auto it = next.constBegin(); it != next.constEnd(); ++it) value.insert(it.key(), it.value());
}

namespace {

// Every live attached object, so that a change of the editing flag anywhere
// re-resolves the items below it.
QList<LayoutMeasure*>& instances() {
  static QList<LayoutMeasure*> list;
  return list;
}

}  // namespace

// The attachee is also the QObject parent, so this object dies with it. For an attachee that is
// not an item, m_item stays null and nothing is ever measured.
LayoutMeasure::LayoutMeasure(QObject* attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee)) {
  instances().append(this);
  if (m_item) {
    connect(m_item, &QQuickItem::parentChanged, this, [this] {
      resolveEditing();
      refresh();
    });
    connect(m_item, &QQuickItem::windowChanged, this, [this] {
      resolveEditing();
      refresh();
    });
  }
  resolveEditing();
  // The item may not sit in its final place while it is being made (a
  // Loader parents it afterwards): look again on the next turn.
  QTimer::singleShot(0, this, [this] {
    resolveEditing();
    refresh();
  });
}

LayoutMeasure::~LayoutMeasure() {
  // Leaves the list first so that no later loop reaches a dying object, then withdraws its report
  // so that the space drops the frame at once.
  instances().removeAll(this);
  untrack();
  withdraw();
}

LayoutMeasure* LayoutMeasure::qmlAttachedProperties(QObject* object) { return new LayoutMeasure(object); }

LayoutMeasure* LayoutMeasure::of(QObject* item, bool create) {
  if (!item) return nullptr;
  return qobject_cast<LayoutMeasure*>(qmlAttachedPropertiesObject<LayoutMeasure>(item, create));
}

void LayoutMeasure::setEditing(bool editing) {
  if (m_explicitEditing == editing) return;
  m_explicitEditing = editing;
  // Runs over all objects, not just those below; the ones whose resolved value is unchanged return
  // early without a signal.
  for (LayoutMeasure* m : instances()) m->resolveEditing();
}

void LayoutMeasure::resetEditing() {
  if (!m_explicitEditing) return;
  m_explicitEditing.reset();
  for (LayoutMeasure* m : instances()) m->resolveEditing();
}

void LayoutMeasure::resolveEditing() {
  bool value = false;
  if (m_explicitEditing) {
    value = *m_explicitEditing;
  } else if (m_item) {
    // The climb starts at the parent because the item's own flag was tested above. The nearest
    // setting wins: with true on a page and false on a box inside it, items in the box resolve to
    // false.
    for (QQuickItem* p = m_item->parentItem(); p; p = p->parentItem()) {
      LayoutMeasure* m = of(p);
      if (m && m->m_explicitEditing) {
        value = *m->m_explicitEditing;
        break;
      }
    }
  }
  if (value == m_editing) return;
  m_editing = value;
  emit editingChanged();
  // Only a part's key depends on the flag, so an item without a part has nothing to re-report.
  if (!m_part.isEmpty()) refresh();
}

void LayoutMeasure::setKey(const QString& key) {
  if (key == m_key) return;
  m_key = key;
  emit keyChanged();
  refresh();
}

void LayoutMeasure::setPart(const QString& part) {
  if (part == m_part) return;
  m_part = part;
  emit partChanged();
  refresh();
}

void LayoutMeasure::setSpaceName(const QString& name) {
  if (name == m_spaceName) return;
  m_spaceName = name;
  emit spaceNameChanged();
  // Items below may report here now, or no longer.
  for (LayoutMeasure* m : instances())
    if (m != this) m->refresh();
  refresh();
}

QString LayoutMeasure::measuredKey() const {
  // An explicit key wins over a part and is reported whether or not editing is on.
  if (!m_key.isEmpty()) return m_key;
  if (!m_part.isEmpty() && m_editing) return QString::fromLatin1(kPartPrefix) + m_part;
  return {};
}

QVariantMap LayoutMeasure::framesMap() const {
  QVariantMap out;
  for (auto it = m_frames.constBegin(); it != m_frames.constEnd(); ++it) out.insert(it.key(), it.value());
  return out;
}

LayoutMeasure* LayoutMeasure::findSpace() const {
  const QString wanted = space();
  // Starts at the item itself, so an item that declares the space can also report its own frame
  // there, at origin (0, 0).
  for (QQuickItem* p = m_item; p; p = p->parentItem()) {
    LayoutMeasure* m = of(p);
    if (m && m->m_spaceName == wanted) return m;
  }
  return nullptr;
}

void LayoutMeasure::untrack() {
  for (const QMetaObject::Connection& c : m_tracking) disconnect(c);
  m_tracking.clear();
}

void LayoutMeasure::refresh() {
  // The old connections go first; otherwise each refresh would add another set and ancestors no
  // longer in the chain would still trigger updates.
  untrack();
  LayoutMeasure* target = (m_item && !measuredKey().isEmpty()) ? findSpace() : nullptr;
  // Must run before m_space is replaced, since withdraw drops the report from the space m_space
  // still points to.
  if (target != m_space) withdraw();
  m_space = target;
  if (!target) return;
  QQuickItem* spaceItem = target->m_item;
  // Stops below the space item, because moving the space itself does not change coordinates inside
  // it.
  for (QQuickItem* p = m_item; p && p != spaceItem; p = p->parentItem()) {
    m_tracking << connect(p, &QQuickItem::xChanged, this, &LayoutMeasure::scheduleUpdate)
               << connect(p, &QQuickItem::yChanged, this, &LayoutMeasure::scheduleUpdate)
               << connect(p, &QQuickItem::scaleChanged, this, &LayoutMeasure::scheduleUpdate);
    // The item's own parentChanged is already connected for good in the constructor.
    if (p != m_item) m_tracking << connect(p, &QQuickItem::parentChanged, this, &LayoutMeasure::refresh);
  }
  m_tracking << connect(m_item, &QQuickItem::widthChanged, this, &LayoutMeasure::scheduleUpdate)
             << connect(m_item, &QQuickItem::heightChanged, this, &LayoutMeasure::scheduleUpdate);
  update();
}

void LayoutMeasure::scheduleUpdate() {
  // Merges a burst of changes into one measurement: if x, y and width change in the same turn, the
  // first queues the update and the other two return here.
  if (m_updatePending) return;
  m_updatePending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_updatePending = false;
        update();
      },
      Qt::QueuedConnection);
}

void LayoutMeasure::update() {
  const QString key = measuredKey();
  if (!m_space || !m_item || key.isEmpty()) return;
  const QRectF rect = m_item->mapRectToItem(m_space->m_item, QRectF(0, 0, m_item->width(), m_item->height()));
  m_space->receive(this, key, rect);
}

void LayoutMeasure::withdraw() {
  if (m_space) m_space->drop(this);
}

void LayoutMeasure::receive(LayoutMeasure* from, const QString& key, const QRectF& rect) {
  for (Report& r : m_reports) {
    if (r.from == from) {
      // An unchanged report ends here, which spares the merge. A changed one is edited in place
      // and so keeps its rank in the arrival order.
      if (r.key == key && r.rect == rect) return;
      r.key = key;
      r.rect = rect;
      recombine();
      return;
    }
  }
  m_reports.append({from, key, rect});
  recombine();
}

void LayoutMeasure::drop(LayoutMeasure* from) {
  const qsizetype before = m_reports.size();
  // Also clears reports whose sender has already been destroyed, which the QPointer shows as null.
  m_reports.removeIf([from](const Report& r) { return r.from == from || r.from.isNull(); });
  if (m_reports.size() != before) recombine();
}

void LayoutMeasure::recombine() {
  LayoutFrameKey::Value merged = LayoutFrameKey::defaultValue();
  // Later reports overwrite earlier ones under the same key. If two items report "a", the second
  // one's rectangle shows; once it withdraws, the first one's returns.
  for (const Report& r : m_reports)
    if (r.from) LayoutFrameKey::reduce(merged, {{r.key, r.rect}});
  if (merged == m_frames) return;
  m_frames = merged;
  emit framesChanged();
}

}  // namespace pebra

/*
 * Checks the values that applications send and decides which elements to ask next, without making
 * a call itself. In FocusWalk an element moves from the state queue to a waiting set when it is
 * taken, and if its state allows descent it goes through the same two stages for its children, who
 * then join the state queue. The caller keeps taking queries and reporting each answer or failure
 * until done().
 */
#include "platform/AtspiWalk.h"

#include <QRegularExpression>
#include <limits>

namespace pebra::platform::atspi {

// Accepts names like ":1.42" or "org.example.App" and paths like "/" or "/a/b", but no trailing
// slash. The patterns are anchored, so a valid part inside a longer string is not enough.
bool isValid(const Ref& ref) {
  static const QRegularExpression unique(
      QRegularExpression::anchoredPattern(QStringLiteral(":[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+")));
  static const QRegularExpression wellKnown(
      QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+")));
  static const QRegularExpression path(QRegularExpression::anchoredPattern(QStringLiteral("/|(/[A-Za-z0-9_]+)+")));
  if (ref.bus.size() > 255) return false;
  if (!unique.match(ref.bus).hasMatch() && !wellKnown.match(ref.bus).hasMatch()) return false;
  if (!path.match(ref.path).hasMatch()) return false;
  return ref.path != QLatin1String("/org/a11y/atspi/null");
}

std::optional<quint64> stateBits(const QList<uint>& words) {
  if (words.size() != 2) return std::nullopt;
  // The high word is widened before the shift, as shifting a 32-bit value by 32 is undefined.
  // Words 4096 and 0 give bit 12, kFocused.
  return quint64(words[0]) | (quint64(words[1]) << 32);
}

std::optional<std::pair<int, int>> selectionRange(int start, int end) {
  if (start < 0 || end <= start) return std::nullopt;
  return std::pair{start, end};
}

// Sums are made in 64 bits, so x + width cannot overflow before it is checked. Negative positions
// pass: x = -500 with width 200 ends at -300.
std::optional<QRect> extents(int x, int y, int width, int height) {
  constexpr qint64 kLimit = std::numeric_limits<int>::max() / 2;
  if (width <= 0 || height <= 0) return std::nullopt;
  const auto inside = [](qint64 v) { return v > -kLimit && v < kLimit; };
  if (!inside(x) || !inside(y) || !inside(qint64(x) + width) || !inside(qint64(y) + height)) return std::nullopt;
  return QRect(x, y, width, height);
}

FocusWalk::FocusWalk(const Ref& root, int limit) : m_root(root), m_limit(limit) { enqueue(root); }

// Elements are marked as seen when queued, not when answered, so a cycle or a shared child cannot
// queue one twice. An invalid root leaves the walk done from the start.
void FocusWalk::enqueue(const Ref& element) {
  if (m_asked >= m_limit || !isValid(element) || m_seen.contains(element)) return;
  m_seen.insert(element);
  ++m_asked;
  m_stateQueue.append(element);
}

QList<Ref> FocusWalk::takeStateQueries() {
  if (m_focused) return {};
  QList<Ref> out = std::exchange(m_stateQueue, {});
  for (const Ref& r : out) m_waitingState.insert(r);
  return out;
}

QList<Ref> FocusWalk::takeChildQueries() {
  if (m_focused) return {};
  QList<Ref> out = std::exchange(m_childQueue, {});
  for (const Ref& r : out) m_waitingChildren.insert(r);
  return out;
}

void FocusWalk::stateArrived(const Ref& element, const QList<uint>& words) {
  if (!m_waitingState.remove(element) || m_focused) return;
  const std::optional<quint64> bits = stateBits(words);
  if (bits && (*bits >> kFocused & 1)) {
    m_focused = element;
    return;
  }
  // The root is descended into even when its state words are malformed; any other element needs a
  // readable state.
  const bool descend = element == m_root ||
                       (bits && (*bits >> kShowing & 1) && !(*bits >> kManagesDescendants & 1));
  if (descend) m_childQueue.append(element);
}

void FocusWalk::childrenArrived(const Ref& element, const QList<Ref>& children) {
  if (!m_waitingChildren.remove(element) || m_focused) return;
  for (const Ref& child : children) {
    if (m_asked >= m_limit) break;
    enqueue(child);
  }
}

// A failed state query closes that branch, since its children are never queued; for the root this
// ends the walk without a focus.
void FocusWalk::stateFailed(const Ref& element) { m_waitingState.remove(element); }

void FocusWalk::childrenFailed(const Ref& element) { m_waitingChildren.remove(element); }

bool FocusWalk::done() const {
  if (m_focused) return true;
  return m_stateQueue.isEmpty() && m_childQueue.isEmpty() && m_waitingState.isEmpty() && m_waitingChildren.isEmpty();
}

}  // namespace pebra::platform::atspi

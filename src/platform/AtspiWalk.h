#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

namespace pebra::platform::atspi {

// An accessible object: the bus name of its application and its path.
struct Ref {
  QString bus;
  QString path;
  bool operator==(const Ref&) const = default;
};
inline size_t qHash(const Ref& r, size_t seed = 0) { return qHashMulti(seed, r.bus, r.path); }

// The path of an application's root object.
inline QString rootPath() { return QStringLiteral("/org/a11y/atspi/accessible/root"); }

// A reference worth following: a bus name and an object path of D-Bus's
// forms, and not the null object.
bool isValid(const Ref& ref);

// AT-SPI states (bit numbers of the state set).
constexpr int kFocused = 12;
constexpr int kShowing = 25;
constexpr int kManagesDescendants = 31;

// The state set of a reply: two 32-bit words, low word first; none for any
// other length.
std::optional<quint64> stateBits(const QList<uint>& words);

// A selection's offsets when they span at least one character.
std::optional<std::pair<int, int>> selectionRange(int start, int end);

// A rectangle with a width and a height, inside the range of coordinates.
std::optional<QRect> extents(int x, int y, int width, int height);

// The search of one application's tree for its focused element, breadth
// first from the root: each element is asked for its state once, and for
// its children when it is shown and does not manage its descendants (lists
// and tables of any length do); the root's children are always asked for.
// At most `limit` elements are asked, each element once.
class FocusWalk {
 public:
  static constexpr int kMaxElements = 1000;

  explicit FocusWalk(const Ref& root, int limit = kMaxElements);

  // What to ask now; each query is handed out once.
  QList<Ref> takeStateQueries();
  QList<Ref> takeChildQueries();

  // Answers to handed-out queries (others are ignored).
  void stateArrived(const Ref& element, const QList<uint>& words);
  void childrenArrived(const Ref& element, const QList<Ref>& children);
  void stateFailed(const Ref& element);
  void childrenFailed(const Ref& element);

  std::optional<Ref> focused() const { return m_focused; }
  // The focused element is found, or nothing is left to ask or wait for.
  bool done() const;
  int asked() const { return m_asked; }

 private:
  void enqueue(const Ref& element);

  Ref m_root;
  int m_limit;
  int m_asked = 0;
  QSet<Ref> m_seen;
  QList<Ref> m_stateQueue;
  QList<Ref> m_childQueue;
  QSet<Ref> m_waitingState;
  QSet<Ref> m_waitingChildren;
  std::optional<Ref> m_focused;
};

}  // namespace pebra::platform::atspi

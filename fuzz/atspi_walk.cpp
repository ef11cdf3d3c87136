// The accessibility bus's answers while the focused element is looked for:
// states, children lists and failures in any order, references of any
// shape. The walk asks each valid element at most once, never more than its
// limit, ends once nothing is left to wait for, and names as focused only
// an element whose answer said so. Offsets and extents of any size give a
// usable range and rectangle or none.
#include <QSet>

#include "FuzzMain.h"
#include "platform/AtspiWalk.h"

using namespace pebra::platform::atspi;

namespace {

Ref ref(FuzzedDataProvider& in, const QList<Ref>& known) {
  if (!known.isEmpty() && in.ConsumeBool()) return known.at(in.ConsumeIntegralInRange<qsizetype>(0, known.size() - 1));
  return {pebra::fuzz::text(in, 16), pebra::fuzz::text(in, 24)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int start = in.ConsumeIntegral<int>(), end = in.ConsumeIntegral<int>();
  if (const auto range = selectionRange(start, end)) FUZZ_CHECK(range->first >= 0 && range->second > range->first);
  const int x = in.ConsumeIntegral<int>(), y = in.ConsumeIntegral<int>(), w = in.ConsumeIntegral<int>(),
            h = in.ConsumeIntegral<int>();
  if (const auto rect = extents(x, y, w, h))
    FUZZ_CHECK(rect->width() > 0 && rect->height() > 0 && rect->right() >= x && rect->bottom() >= y);

  const int limit = in.ConsumeIntegralInRange(1, 40);
  const Ref root{QStringLiteral(":1.5"), rootPath()};
  FocusWalk walk(root, limit);
  QList<Ref> states, children, asked{root};
  QSet<Ref> handed;
  QSet<Ref> focusedAnswers;
  while (in.remaining_bytes() > 0) {
    states += walk.takeStateQueries();
    children += walk.takeChildQueries();
    for (const Ref& r : states) {
      FUZZ_CHECK(isValid(r));
      handed.insert(r);
    }
    switch (in.ConsumeIntegralInRange(0, 4)) {
      case 0: {
        if (states.isEmpty()) break;
        const Ref r = states.takeAt(in.ConsumeIntegralInRange<qsizetype>(0, states.size() - 1));
        QList<uint> words;
        const int n = in.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < n; ++i) words << in.ConsumeIntegral<uint>();
        if (const auto bits = stateBits(words); bits && (*bits >> kFocused & 1)) focusedAnswers.insert(r);
        walk.stateArrived(r, words);
        break;
      }
      case 1: {
        if (children.isEmpty()) break;
        const Ref r = children.takeAt(in.ConsumeIntegralInRange<qsizetype>(0, children.size() - 1));
        QList<Ref> list;
        const int n = in.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < n; ++i) list << ref(in, asked);
        asked += list;
        walk.childrenArrived(r, list);
        break;
      }
      case 2:
        if (!states.isEmpty()) walk.stateFailed(states.takeFirst());
        break;
      case 3:
        if (!children.isEmpty()) walk.childrenFailed(children.takeFirst());
        break;
      default: {
        // Answers for any element, asked or not.
        const Ref r = ref(in, asked);
        states.removeAll(r);
        focusedAnswers.insert(r);
        walk.stateArrived(r, {1u << kFocused, 0});
        const Ref parent = ref(in, asked);
        children.removeAll(parent);
        const Ref child = ref(in, asked);
        asked << child;
        walk.childrenArrived(parent, {child});
        break;
      }
    }
    FUZZ_CHECK(walk.asked() <= limit);
    if (const auto f = walk.focused()) FUZZ_CHECK(handed.contains(*f) && focusedAnswers.contains(*f));
  }
  // Every question answered as a failure: the walk has nothing left.
  for (int round = 0; round <= limit && !walk.done(); ++round) {
    for (const Ref& r : walk.takeStateQueries()) walk.stateFailed(r);
    for (const Ref& r : walk.takeChildQueries()) walk.childrenFailed(r);
    for (const Ref& r : states) walk.stateFailed(r);
    for (const Ref& r : children) walk.childrenFailed(r);
    states.clear();
    children.clear();
  }
  FUZZ_CHECK(walk.done());

  return 0;
}

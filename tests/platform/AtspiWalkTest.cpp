// The accessibility replies: the search for the focused element through an
// application's tree, and the checks on states, selections and extents.
#include <gtest/gtest.h>

#include <QHash>

#include "platform/AtspiWalk.h"

using namespace pebra::platform::atspi;

namespace {

// kShowing and kFocused are bit numbers, and both fall in the first of the two 32-bit words that
// make up a state.
constexpr uint kShowingWord = 1u << kShowing;
constexpr uint kFocusedWord = 1u << kFocused;

// Number 0 is the application's root; all nodes share one bus name.
Ref node(int n) { return {":1.7", n == 0 ? rootPath() : QStringLiteral("/org/a11y/atspi/accessible/%1").arg(n)}; }

// A tree the walk is run against: children and state words per node.
struct Tree {
  QHash<Ref, QList<Ref>> children;
  QHash<Ref, QList<uint>> states;
  QSet<Ref> failing;

  // Answers every query until the walk is done; the number of rounds.
  int run(FocusWalk& w) {
    // Plays the part of the accessibility bus: each round collects the walk's open queries and
    // answers them at once. A node without an entry counts as shown and childless. The cap on
    // rounds makes a walk that never finishes fail its test instead of hanging it.
    int rounds = 0;
    while (!w.done() && rounds < 10000) {
      ++rounds;
      for (const Ref& r : w.takeStateQueries()) {
        if (failing.contains(r))
          w.stateFailed(r);
        else
          w.stateArrived(r, states.value(r, {kShowingWord, 0}));
      }
      for (const Ref& r : w.takeChildQueries()) {
        if (failing.contains(r))
          w.childrenFailed(r);
        else
          w.childrenArrived(r, children.value(r));
      }
    }
    return rounds;
  }
};

}  // namespace

TEST(AtspiWalk, FindsTheFocusedElementBreadthFirst) {
  Tree t;
  t.children[node(0)] = {node(1), node(2)};
  t.children[node(1)] = {node(3)};
  t.children[node(2)] = {node(4)};
  // The root's children are followed even though its state lacks the showing bit; any other node
  // without it is skipped with all below it.
  t.states[node(0)] = {0, 0};  // the application itself is not "shown"
  t.states[node(4)] = {kShowingWord | kFocusedWord, 0};
  FocusWalk w(node(0));
  t.run(w);
  ASSERT_TRUE(w.focused());
  EXPECT_EQ(*w.focused(), node(4));
  EXPECT_TRUE(w.done());
  EXPECT_TRUE(w.takeStateQueries().isEmpty());
}

TEST(AtspiWalk, SkipsHiddenElementsAndThoseManagingTheirDescendants) {
  Tree t;
  t.children[node(0)] = {node(1), node(2)};
  t.children[node(1)] = {node(3)};  // hidden window
  t.children[node(2)] = {node(4)};  // a list
  t.states[node(1)] = {0, 0};
  t.states[node(2)] = {kShowingWord | (1u << kManagesDescendants), 0};
  t.states[node(3)] = {kFocusedWord, 0};
  t.states[node(4)] = {kFocusedWord, 0};
  FocusWalk w(node(0));
  t.run(w);
  EXPECT_FALSE(w.focused());
  EXPECT_TRUE(w.done());
  // Nodes 0, 1 and 2 are asked. Nodes 3 and 4 carry the focused bit but are never reached, as
  // their parents rule them out.
  EXPECT_EQ(w.asked(), 3);
}

TEST(AtspiWalk, CyclesRepeatsAndBadReferencesAreAskedOnce) {
  Tree t;
  t.children[node(0)] = {node(1), node(1), node(0), {":1.7", "/org/a11y/atspi/null"}, {"", "/x"},
                         {":1.7", "no path"},    {"bad name", "/x"}};
  t.children[node(1)] = {node(0), node(1), node(2)};
  t.children[node(2)] = {node(1)};
  FocusWalk w(node(0));
  t.run(w);
  EXPECT_FALSE(w.focused());
  EXPECT_TRUE(w.done());
  // Only nodes 0, 1 and 2 count. The repeats and the links back up are dropped, and so are the
  // null path, the empty or malformed bus name and the text that is no path.
  EXPECT_EQ(w.asked(), 3);
}

TEST(AtspiWalk, StopsAtTheLimit) {
  Tree t;
  QList<Ref> many;
  for (int i = 1; i <= 5000; ++i) many.append(node(i));
  t.children[node(0)] = many;
  t.states[node(4000)] = {kFocusedWord, 0};
  FocusWalk w(node(0));
  t.run(w);
  // The tree offers 5001 elements, so the count shows that the walk stopped at its limit and not
  // for want of nodes.
  EXPECT_EQ(w.asked(), FocusWalk::kMaxElements);
  EXPECT_FALSE(w.focused());
  EXPECT_TRUE(w.done());

  // A deep chain too.
  Tree chain;
  for (int i = 0; i < 3000; ++i) chain.children[node(i)] = {node(i + 1)};
  // A chain has one node per level, so this shows that the limit counts elements in depth as well
  // as in breadth.
  FocusWalk deep(node(0), 50);
  chain.run(deep);
  EXPECT_EQ(deep.asked(), 50);
  EXPECT_TRUE(deep.done());
}

TEST(AtspiWalk, FailedQueriesAndOddStatesEndTheWalkQuietly) {
  Tree t;
  t.children[node(0)] = {node(1), node(2), node(3)};
  // A failed query counts as answered; otherwise the walk would wait for node 1 forever.
  t.failing = {node(1)};
  t.states[node(2)] = {kFocusedWord};            // one word: no state
  t.states[node(3)] = {kFocusedWord, 0, 0};      // three words: no state
  FocusWalk w(node(0));
  t.run(w);
  EXPECT_FALSE(w.focused());
  EXPECT_TRUE(w.done());
  // Answers nobody asked for change nothing.
  w.stateArrived(node(9), {kFocusedWord, 0});
  EXPECT_FALSE(w.focused());
}

TEST(AtspiReplies, StatesSelectionsAndExtents) {
  // The first word is the low half: {1, 2} becomes 2 * 2^32 + 1.
  EXPECT_EQ(stateBits({1, 2}), (quint64(2) << 32) | 1);
  EXPECT_FALSE(stateBits({}));
  EXPECT_EQ(selectionRange(0, 24), (std::pair{0, 24}));
  EXPECT_FALSE(selectionRange(5, 5));   // no selection
  EXPECT_FALSE(selectionRange(7, 3));
  EXPECT_FALSE(selectionRange(-1, 3));
  EXPECT_EQ(extents(566, 404, 149, 17), QRect(566, 404, 149, 17));
  EXPECT_EQ(extents(-20, -5, 10, 10), QRect(-20, -5, 10, 10));
  EXPECT_FALSE(extents(566, 404, 0, 17));
  EXPECT_FALSE(extents(566, 404, 149, -1));
  // The right edge would be 2147484000, beyond the largest int, 2147483647.
  EXPECT_FALSE(extents(2147483000, 0, 1000, 10));
  // Here the sum would still fit; a position this close to the lowest int is refused all the same.
  EXPECT_FALSE(extents(-2147483647, 0, 10, 10));
  EXPECT_TRUE(isValid({":1.0", "/org/a11y/atspi/accessible/root"}));
  EXPECT_TRUE(isValid({"org.gnome.Zenity", "/"}));
  EXPECT_FALSE(isValid({":1.0\n", "/a"}));
  EXPECT_FALSE(isValid({":1.0", "/a/"}));
  EXPECT_FALSE(isValid({":1.0", "/a//b"}));
  // At 302 characters the name is over the 255 that D-Bus allows.
  EXPECT_FALSE(isValid({QString(300, 'a') + ".b", "/a"}));
}

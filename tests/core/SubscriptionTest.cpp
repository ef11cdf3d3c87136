/*
 * Checks how a Publisher turns change signals into delivered values. It is given a function that
 * reads the current value and the signals that announce a change, then optional shaping steps, and
 * sink() installs it and delivers the current value as the first one. Immediate delivery happens
 * inside the change, nextTurn delivery from the event loop, so the tests of the latter call
 * settle() first. The owner passed to sink() bounds the subscription's life.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/Subscription.h"
#include "notch/NotchController.h"

using namespace pebra;

namespace {

// A value the test sets by hand, published on every set(), repeats included.
struct Source {
  int value = 1;
  int sets = 0;
  QObject emitter;
  void set(int v) {
    // Set before the signal goes out, because the publisher reads the value when it is notified.
    value = v;
    // Qt emits objectNameChanged only if the name differs. The counter makes each name new, so
    // setting 2 twice still signals twice and the repeat reaches the publisher.
    emitter.setObjectName(QString::number(++sets));
  }
};

// Runs one shape over a list of changes and returns what arrived. The source starts at 1, and the
// shape is applied before sink(), so it also acts on the value delivered at installation.
QList<int> run(const std::function<void(Publisher<int>&)>& shape, const QList<int>& changes) {
  Source src;
  QObject owner;
  QList<int> got;
  Publisher<int> p([&src] { return src.value; });
  p.on(&src.emitter, &QObject::objectNameChanged);
  shape(p);
  p.sink(&owner, Delivery::immediate, [&got](int v) { got.append(v); });
  for (int v : changes) src.set(v);
  return got;
}

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace

TEST(Subscription, ShapingStepsRunInTheOrderGiven) {
  // Together with the starting value the publisher sees 1, 1, 2, 2, 3. The repeated 1 at the start
  // is what makes the order of skipping and dropping visible in the results.
  const QList<int> changes{1, 2, 2, 3};
  // The current value (1) is delivered at installation.
  EXPECT_EQ(run([](Publisher<int>&) {}, changes), (QList<int>{1, 1, 2, 2, 3}));
  EXPECT_EQ(run([](Publisher<int>& p) { p.dropRepeats(); }, changes), (QList<int>{1, 2, 3}));
  EXPECT_EQ(run([](Publisher<int>& p) { p.skipFirst(); }, changes), (QList<int>{1, 2, 2, 3}));
  // Repeats counted before the skip: the skipped value still counts as seen.
  EXPECT_EQ(run([](Publisher<int>& p) { p.dropRepeats().skipFirst(); }, changes), (QList<int>{2, 3}));
  // Skip first, then drop repeats of what is left.
  EXPECT_EQ(run([](Publisher<int>& p) { p.skipFirst().dropRepeats(); }, changes), (QList<int>{1, 2, 3}));
  EXPECT_EQ(run([](Publisher<int>& p) { p.filter([](int v) { return v != 2; }); }, changes),
            (QList<int>{1, 1, 3}));
}

TEST(Subscription, CombinationDeliversOnceAtInstallationThenOnEveryChange) {
  NotchController c;
  QObject owner;
  QList<std::pair<bool, QString>> got;
  Publisher<std::pair<bool, QString>>([&c] { return std::pair{c.isOpen(), c.activeView()}; })
      .on(&c, &NotchController::isOpenChanged)
      .on(&c, &NotchController::activeViewChanged)
      .sink(&owner, Delivery::immediate, [&got](const auto& v) { got.append(v); });
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0], std::pair(false, QString("pomodoro")));
  c.setActiveView("home");
  c.setIsOpen(true);
  // Each signal delivers the whole pair, read anew, so a change of the view also carries the open
  // state that did not change.
  EXPECT_EQ(got, (QList<std::pair<bool, QString>>{{false, "pomodoro"}, {false, "home"}, {true, "home"}}));
}

TEST(Subscription, NextTurnDeliversTheValueOfTheChangeAfterTheChangingCode) {
  NotchController c;
  QObject owner;
  QList<bool> got;
  Publisher<bool>([&c] { return c.isOpen(); })
      .on(&c, &NotchController::isOpenChanged)
      .skipFirst()
      .sink(&owner, Delivery::nextTurn, [&got](bool v) { got.append(v); });
  c.setIsOpen(true);
  c.setIsOpen(false);
  EXPECT_TRUE(got.isEmpty());  // nothing inside the change
  settle();
  // Each delivery keeps the value of its own change. Had the value been read only at delivery,
  // both would be false, the state after the second call.
  EXPECT_EQ(got, (QList<bool>{true, false}));
}

TEST(Subscription, EndsWithItsOwnerIncludingPendingDeliveries) {
  NotchController c;
  QList<bool> got;
  auto owner = std::make_unique<QObject>();
  Publisher<bool>([&c] { return c.isOpen(); })
      .on(&c, &NotchController::isOpenChanged)
      .sink(owner.get(), Delivery::nextTurn, [&got](bool v) { got.append(v); });
  c.setIsOpen(true);  // queued, then the owner goes
  // Destroys the owner while deliveries are still queued; these have to be dropped, as must the
  // change that follows.
  owner.reset();
  c.setIsOpen(false);
  settle();
  // Nothing at all arrives, not even the value due at installation, since under nextTurn that too
  // had not been delivered before the owner went.
  EXPECT_TRUE(got.isEmpty());
}

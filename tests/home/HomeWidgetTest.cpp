/*
 * Checks the functions behind the home folder's widget slots: raw names, restoring a saved list,
 * placing a widget and the list on offer. They work on plain lists, with no window or settings
 * involved. Expected lists are edited copies of homeWidget::defaults(), so a change to the
 * defaults can break cases that count on what sits in a given slot.
 */
#include <gtest/gtest.h>

#include "home/HomeWidget.h"

using namespace pebra;
using W = HomeWidget;

namespace {

TEST(HomeWidgetTest, RawValuesAreCaseSensitive) {
  ASSERT_EQ(enumName::allCases<HomeWidget>().size(), 24);
  for (W k : enumName::allCases<HomeWidget>()) EXPECT_EQ(enumName::fromRaw<HomeWidget>(enumName::rawValue(k)), k);
  EXPECT_EQ(enumName::rawValue(W::screentime), "screentime");
  EXPECT_FALSE(enumName::fromRaw<HomeWidget>("screenTime"));
  EXPECT_FALSE(enumName::fromRaw<HomeWidget>("Weather"));
  EXPECT_EQ(homeWidget::icon(W::none), "plus");
  EXPECT_EQ(homeWidget::titleKey(W::launcher), "widget.launcher");
}

TEST(HomeWidgetTest, RestoreAlwaysGivesTwelveSlots) {
  EXPECT_EQ(homeWidget::restore(std::nullopt), homeWidget::defaults());
  EXPECT_EQ(homeWidget::restore(QStringList{}), homeWidget::defaults());

  // A short list fills the first slots and the defaults fill the rest. Duplicates stay: media ends
  // up in slots 0 and 1.
  QList<W> mediaTwice = homeWidget::defaults();
  mediaTwice[0] = W::media;
  EXPECT_EQ(homeWidget::restore(QStringList{"media"}), mediaTwice);

  // Fifteen names are cut to twelve, and the unknown one at index 3 costs only its own slot, which
  // gets its default.
  QStringList fifteen(15, QStringLiteral("water"));
  fifteen[3] = "Weather";
  const QList<W> r = homeWidget::restore(fifteen);
  ASSERT_EQ(r.size(), 12);
  EXPECT_EQ(r[0], W::water);
  EXPECT_EQ(r[3], homeWidget::defaults()[3]);
  EXPECT_EQ(r[11], W::water);
  EXPECT_EQ(homeWidget::restore(QStringList{"photos"})[0], W::photos);
}

TEST(HomeWidgetTest, Placing) {
  const QList<W> d = homeWidget::defaults();
  struct Case {
    W kind;
    int index;
    QList<W> expected;
  };
  QList<W> weatherFirst = d;
  weatherFirst[0] = W::weather;
  QList<W> mediaSwapped = d;
  std::swap(mediaSwapped[0], mediaSwapped[1]);
  QList<W> tasksHidden = d;
  tasksHidden[10] = W::tasks;
  tasksHidden[3] = W::sound;
  QList<W> twoEmpty = d;
  twoEmpty[2] = W::none;
  twoEmpty[5] = W::none;
  QList<W> oneEmpty = d;
  oneEmpty[2] = W::none;
  const Case cases[] = {
      {W::weather, 0, weatherFirst}, {W::media, 0, mediaSwapped}, {W::tasks, 10, tasksHidden},
      {W::events, 0, d},             {W::weather, 12, d},         {W::weather, -1, d},
  };
  for (const Case& c : cases) EXPECT_EQ(homeWidget::placing(c.kind, c.index, d), c.expected) << c.index;
  // An empty slot is not swapped as media is: slot 2 stays empty instead of taking what slot 5
  // held.
  EXPECT_EQ(homeWidget::placing(W::none, 5, oneEmpty), twoEmpty);
}

TEST(HomeWidgetTest, OfferedLeavesOutPhotosWithoutAServer) {
  EXPECT_EQ(homeWidget::offered(true).size(), 24);
  EXPECT_EQ(homeWidget::offered(false).size(), 23);
  EXPECT_FALSE(homeWidget::offered(false).contains(W::photos));
  EXPECT_EQ(homeWidget::offered(false).last(), W::none);
}

}  // namespace

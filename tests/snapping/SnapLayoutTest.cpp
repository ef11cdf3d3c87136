#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

#include "snapping/SnapLayout.h"

using namespace pebra;

namespace {

TEST(SnapLayoutTest, RawValuesAndDefaultShortcuts) {
  const auto& all = snapLayout::allCases();
  ASSERT_EQ(all.size(), 19);
  const quint32 keys[] = {123, 124, 126, 125, 32, 34, 38, 40, 2, 3, 5, 14, 15, 17, 124, 123, 36, 8, 51};
  for (int i = 0; i < all.size(); ++i) {
    EXPECT_EQ(snapLayout::index(all[i]), i);
    EXPECT_EQ(snapLayout::fromRawValue(snapLayout::rawValue(all[i])), all[i]);
    const Shortcut d = snapLayout::defaultShortcut(all[i]);
    EXPECT_EQ(d.key, keys[i]) << qPrintable(snapLayout::rawValue(all[i]));
    const bool display = all[i] == SnapLayout::nextDisplay || all[i] == SnapLayout::previousDisplay;
    EXPECT_EQ(d.modifiers, display ? 6400u : 6144u);
  }
  EXPECT_EQ(snapLayout::rawValue(SnapLayout::centerTwoThirds), "centerTwoThirds");
  EXPECT_EQ(snapLayout::titleKey(SnapLayout::restore), "snap.restore");
  EXPECT_FALSE(snapLayout::fromRawValue("LeftHalf"));
}

TEST(SnapLayoutTest, GroupsHoldEveryLayoutOnce) {
  QList<SnapLayout> flat;
  for (const auto& g : snapLayout::groups()) flat += g;
  EXPECT_EQ(flat.size(), 19);
  EXPECT_EQ(QSet<int>(reinterpret_cast<const int*>(flat.constData()),
                      reinterpret_cast<const int*>(flat.constData()) + flat.size())
                .size(),
            19);
  EXPECT_EQ(snapLayout::groups()[5], (QList<SnapLayout>{SnapLayout::nextDisplay, SnapLayout::previousDisplay}));
  EXPECT_EQ(snapLayout::panel().size(), 10);
  EXPECT_EQ(snapLayout::panel()[5], SnapLayout::maximize);
}

TEST(ShortcutTest, JsonFormNeedsBothUnsignedMembers) {
  EXPECT_EQ(Shortcut::fromJson(QJsonObject{{"key", 123}, {"modifiers", 6144}}), (Shortcut{123, 6144}));
  EXPECT_EQ((Shortcut{123, 6144}).toJson(), (QJsonObject{{"key", 123}, {"modifiers", 6144}}));
  const QJsonObject bad[] = {
      {{"key", 123}},
      {{"modifiers", 6144}},
      {{"key", "123"}, {"modifiers", 6144}},
      {{"key", -1}, {"modifiers", 0}},
      {{"key", 1.5}, {"modifiers", 0}},
      {{"key", 4294967296.0}, {"modifiers", 0}},
  };
  for (const QJsonObject& o : bad) EXPECT_FALSE(Shortcut::fromJson(o)) << qPrintable(QJsonDocument(o).toJson());
  EXPECT_EQ(Shortcut::fromJson(QJsonObject{{"key", 4294967295.0}, {"modifiers", 0}})->key, 4294967295u);
}

TEST(ShortcutTest, MapRoundTripKeepsUnknownNames) {
  const ShortcutMap m{{"rightHalf", Shortcut{0, 0}}, {"someday", Shortcut{1, 0x1900}}};
  EXPECT_EQ(decodeShortcuts(encodeShortcuts(m)), m);
  EXPECT_EQ(encodeShortcuts({{"rightHalf", Shortcut{0, 0}}}), R"({"rightHalf":{"key":0,"modifiers":0}})");
  EXPECT_FALSE(decodeShortcuts("[]"));
  EXPECT_FALSE(decodeShortcuts(R"({"a":{"key":1,"modifiers":2},"b":3})"));
  EXPECT_EQ(decodeShortcuts("{}"), ShortcutMap{});
}

TEST(ShortcutTest, NamedKeys) {
  EXPECT_EQ(Shortcut::namedKey(123), QString::fromUtf8("\u2190"));
  EXPECT_EQ(Shortcut::namedKey(53), QString::fromUtf8("\u238B"));
  EXPECT_TRUE(Shortcut::namedKey(0).isEmpty());
}

}  // namespace

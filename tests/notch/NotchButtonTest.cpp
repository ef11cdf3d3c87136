/*
 * Checks how strip buttons and their actions are stored, built, arranged and labelled. Actions,
 * buttons and strips go through JSON in both directions, with malformed input matched against a
 * fragment of the error it must give. The built-in strips and the catalog are compared by symbol
 * and action because their ids are new on each build, and whether photos appear in the catalog and
 * page ids follows the photo server setting. That setting and the label language live in the
 * shared user defaults, so tests that write them put the old value back. Most tests are tables of
 * cases, with the failing row streamed into the message.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "notch/strips/NotchButton.h"
#include "photos/PhotoDrive.h"

using namespace pebra;
using Kind = NotchAction::Kind;

namespace {

// Gives the decoders a value of the JSON's own shape, so that wrong shapes can be tested too. Text
// that yields neither an array nor an object becomes a string value, its quotes included: "pin" in
// quotes arrives as a five-character string, which is enough to provoke a typeMismatch.
QJsonValue parse(const char* json) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json));
  if (doc.isArray()) return doc.array();
  if (doc.isObject()) return doc.object();
  return QJsonValue(QString::fromUtf8(json));  // not JSON: treat as a string value
}

// Compact output has no whitespace and QJsonObject keeps its keys sorted, so the bytes are the
// same each time and can be compared directly.
QByteArray compact(const QJsonObject& obj) { return QJsonDocument(obj).toJson(QJsonDocument::Compact); }

// Strip labels printed as "symbol" strings, to compare orders at a glance.
QStringList symbols(const NotchStrip& strip) {
  // Ids are left out on purpose: the default strips get fresh ones at each call, so an expected
  // list could not name them.
  QStringList out;
  for (const NotchButton& b : strip) out.append(b.symbol);
  return out;
}

// --- Action JSON -----------------------------------------------------------

TEST(NotchActionJson, EncodesEveryCaseAsOneMember) {
  // Each row is used both ways: the action must encode to exactly this text, and the text must
  // decode to an equal action.
  struct Case {
    NotchAction action;
    const char* json;
  };
  const Case cases[] = {
      {NotchAction::openView("media"), R"({"openView":{"_0":"media"}})"},
      {NotchAction::launchApp("org.example.Editor"), R"({"launchApp":{"_0":"org.example.Editor"}})"},
      {NotchAction::openURL("https://example.org/a?b=1"), R"({"openURL":{"_0":"https://example.org/a?b=1"}})"},
      {NotchAction::make(Kind::openSettings), R"({"openSettings":{}})"},
      {NotchAction::make(Kind::refreshNowPlaying), R"({"refreshNowPlaying":{}})"},
      {NotchAction::make(Kind::toggleWaveform), R"({"toggleWaveform":{}})"},
      {NotchAction::make(Kind::togglePin), R"({"togglePin":{}})"},
      {NotchAction::make(Kind::lockKeyboard), R"({"lockKeyboard":{}})"},
      {NotchAction(), R"({"none":{}})"},
  };
  for (const Case& c : cases) {
    // An exact byte match fixes the stored form: a payload sits under "_0" inside the case's
    // object, and a case without payload still has an empty object, not null or true.
    EXPECT_EQ(compact(c.action.toJson()), QByteArray(c.json));
    QString error;
    const auto back = NotchAction::fromJson(parse(c.json), &error);
    ASSERT_TRUE(back.has_value()) << c.json << " " << error.toStdString();
    EXPECT_EQ(*back, c.action) << c.json;
  }
}

// Unknown names are skipped at both levels. The first row has two members, but only "openView"
// names a case, so the count is still one. An empty payload is a value like any other and is kept,
// not reported as missing.
TEST(NotchActionJson, DecodesLenientForms) {
  struct Case {
    const char* json;
    NotchAction expected;
  };
  const Case cases[] = {
      // Members that name no case are not counted.
      {R"({"openView":{"_0":"media"},"extra":1})", NotchAction::openView("media")},
      {R"({"openView":{"_0":"media","other":true}})", NotchAction::openView("media")},
      // Members of a payload-less case's object are ignored.
      {R"({"togglePin":{"_0":"x","y":2}})", NotchAction::make(Kind::togglePin)},
      {R"({"launchApp":{"_0":""}})", NotchAction::launchApp("")},
  };
  for (const Case& c : cases) {
    const auto a = NotchAction::fromJson(parse(c.json));
    ASSERT_TRUE(a.has_value()) << c.json;
    EXPECT_EQ(*a, c.expected) << c.json;
  }
}

// Failures fall into stages. First, exactly one member must name a case: none, two, or a name in
// the wrong letter case such as "OpenView" all give the same count error. Next, the case's value
// must be an object, even where there is no payload to read. Last, "_0" must be there and be a
// string: absent gives keyNotFound, while null counts as present and gives typeMismatch.
TEST(NotchActionJson, RejectsMalformedActionsWithTheDecoderErrors) {
  struct Case {
    const char* json;
    // Only a fragment that must occur in the error, so the text around it is free to change.
    const char* errorPart;
  };
  const Case cases[] = {
      {R"({})", "Invalid number of keys found, expected one."},
      {R"({"togglePin":{},"none":{}})", "Invalid number of keys found, expected one."},
      {R"({"openView":{"_0":"a"},"openURL":{"_0":"b"}})", "Invalid number of keys found, expected one."},
      {R"({"OpenView":{"_0":"a"}})", "Invalid number of keys found, expected one."},
      {R"({"openView":{}})", "keyNotFound"},
      {R"({"openView":{"_1":"media"}})", "\"_0\""},
      {R"({"openView":{"_0":5}})", "typeMismatch"},
      {R"({"openView":{"_0":null}})", "typeMismatch"},
      {R"({"openView":"media"})", "typeMismatch"},
      {R"({"togglePin":true})", "typeMismatch"},
      {R"({"none":[]})", "typeMismatch"},
      {R"([{"togglePin":{}}])", "typeMismatch"},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(NotchAction::fromJson(parse(c.json), &error).has_value()) << c.json;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << c.json << " gave " << error.toStdString();
  }
  // No error pointer is fine.
  EXPECT_FALSE(NotchAction::fromJson(parse("{}")).has_value());
}

TEST(NotchActionJson, EqualityComparesCaseAndPayload) {
  EXPECT_EQ(NotchAction::openView("home"), NotchAction::openView("home"));
  EXPECT_NE(NotchAction::openView("home"), NotchAction::openView("media"));
  // Same payload, different case: comparing payloads alone would call these equal.
  EXPECT_NE(NotchAction::openView("x"), NotchAction::launchApp("x"));
  EXPECT_NE(NotchAction::make(Kind::togglePin), NotchAction());
  // A default-constructed action is the none case, which the encoding table relies on for its last
  // row.
  EXPECT_EQ(NotchAction().kind(), Kind::none);
  EXPECT_TRUE(NotchAction::make(Kind::openSettings).payload().isEmpty());
}

// --- Button and strip JSON ---------------------------------------------------

TEST(NotchButtonJson, ButtonNeedsAllThreeMembers) {
  struct Case {
    const char* json;
    // A null pointer marks a row that must decode; otherwise this is a fragment of the expected
    // error.
    const char* errorPart;  // nullptr: decodes
  };
  const Case cases[] = {
      {R"({"id":"A","symbol":"pin","action":{"togglePin":{}},"color":"red"})", nullptr},
      {R"({"symbol":"pin","action":{"togglePin":{}}})", "keyNotFound"},
      {R"({"id":"A","action":{"togglePin":{}}})", "\"symbol\""},
      {R"({"id":"A","symbol":"pin"})", "\"action\""},
      {R"({"id":7,"symbol":"pin","action":{"togglePin":{}}})", "typeMismatch"},
      {R"({"id":"A","symbol":null,"action":{"togglePin":{}}})", "typeMismatch"},
      {R"({"id":"A","symbol":"pin","action":{}})", "Invalid number of keys found, expected one."},
      {R"("pin")", "typeMismatch"},
  };
  for (const Case& c : cases) {
    QString error;
    const auto b = NotchButton::fromJson(parse(c.json), &error);
    if (!c.errorPart) {
      ASSERT_TRUE(b.has_value()) << c.json << " " << error.toStdString();
      // These values are fixed for the decoding branch, so a further row with a null errorPart
      // must describe the same button. The present row also carries a "color" member, which must
      // be ignored.
      EXPECT_EQ(b->id, "A");
      EXPECT_EQ(b->symbol, "pin");
      EXPECT_EQ(b->action, NotchAction::make(Kind::togglePin));
    } else {
      EXPECT_FALSE(b.has_value()) << c.json;
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << c.json << " gave " << error.toStdString();
    }
  }
}

TEST(NotchStripJson, RoundTripsEveryDefaultStripExactly) {
  // Each strip is built once and held by the list, so encoding and comparison see the same ids.
  // Calling defaultRight() again for the comparison would give a strip with other ids.
  for (const NotchStrip& strip : {defaultRight(), defaultBottom(), defaultHeader(), NotchButton::catalog(true)}) {
    const QByteArray data = encodeStrip(strip);
    // Together these two checks keep the stored form compact: no line breaks, and no space after a
    // colon.
    EXPECT_FALSE(data.contains('\n'));
    EXPECT_FALSE(data.contains(": "));
    const auto back = decodeStrip(data);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, strip);
  }
  // An empty strip is a valid value, distinct from a failed decode: "[]" gives a present but empty
  // strip, whereas bad data gives no value.
  EXPECT_EQ(encodeStrip({}), QByteArray("[]"));
  const auto empty = decodeStrip("[]");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->isEmpty());
}

TEST(NotchStripJson, ReadsStripsWrittenByAnotherEncoder) {
  // Other member order, escaped slashes, whitespace, and a lower-case id kept as stored.
  const QByteArray stored = R"([
    {"symbol":"safari","action":{"openURL":{"_0":"https:\/\/example.org\/x"}},"id":"6F1C0F9E-8C1B-4E53-9C55-1A2B3C4D5E6F"},
    {"action":{"launchApp":{"_0":"org.example.Mail"}},"id":"abc","symbol":"envelope"}
  ])";
  const auto strip = decodeStrip(stored);
  ASSERT_TRUE(strip.has_value());
  ASSERT_EQ(strip->size(), 2);
  // Ids are taken as plain text: "abc" is no UUID, yet it must come back unchanged along with the
  // upper-case one.
  EXPECT_EQ(strip->at(0).id, "6F1C0F9E-8C1B-4E53-9C55-1A2B3C4D5E6F");
  EXPECT_EQ(strip->at(0).action, NotchAction::openURL("https://example.org/x"));
  EXPECT_EQ(strip->at(1).id, "abc");
  EXPECT_EQ(strip->at(1).action, NotchAction::launchApp("org.example.Mail"));
}

// One bad button loses the whole strip; the good ones before it are not returned. Text that is not
// complete JSON, the empty text included, is dataCorrupted, while valid JSON of the wrong shape,
// such as a lone button object, is typeMismatch.
TEST(NotchStripJson, FailsWholeOnAnyBadElementOrShape) {
  // Placed first in the array rows, so the failure there comes after an element that decodes.
  const char* good = R"({"id":"A","symbol":"pin","action":{"togglePin":{}}})";
  struct Case {
    QByteArray json;
    const char* errorPart;
  };
  const Case cases[] = {
      {QByteArray("[") + good + R"(,{"id":"B","symbol":"eye","action":{}}])",
       "Invalid number of keys found, expected one."},
      {QByteArray("[") + good + R"(,{"id":"B","symbol":"eye","action":{"openView":{}}}])", "keyNotFound"},
      {QByteArray("[") + good + ",3]", "typeMismatch"},
      {QByteArray(good), "typeMismatch"},
      {QByteArray(""), "dataCorrupted"},
      {QByteArray("[") + good, "dataCorrupted"},
      {QByteArray("not json"), "dataCorrupted"},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(decodeStrip(c.json, &error).has_value()) << c.json.constData();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << c.json.constData() << " gave "
                                                                 << error.toStdString();
  }
  // The error names the failing element.
  QString error;
  // Elements are counted from zero, so the path "1.action" points at the action of button B, the
  // second element.
  decodeStrip(QByteArray("[") + good + R"(,{"id":"B","symbol":"eye","action":{}}])", &error);
  EXPECT_TRUE(error.contains("1.action")) << error.toStdString();
}

// --- Defaults, catalog and page ids ----------------------------------------

TEST(NotchStrips, DefaultsHoldTheFixedButtonsWithFreshIds) {
  EXPECT_EQ(symbols(defaultRight()), (QStringList{"music.note", "timer", "house"}));
  EXPECT_EQ(defaultRight().at(0).action, NotchAction::openView("media"));
  EXPECT_EQ(defaultRight().at(2).action, NotchAction::openView("home"));

  EXPECT_EQ(symbols(defaultBottom()),
            (QStringList{"timer", "tray.full.fill", "translate", "dot.radiowaves.left.and.right", "checklist",
                         "chart.bar.fill", "hourglass", "note.text", "doc.on.clipboard"}));
  // Several symbols differ from the page they open, such as "checklist" for "tasks", so the page
  // ids are checked as a list of their own, in strip order.
  QStringList bottomIds;
  for (const NotchButton& b : defaultBottom()) bottomIds.append(b.action.payload());
  EXPECT_EQ(bottomIds, (QStringList{"pomodoro", "tray", "translate", "bluetooth", "tasks", "stats", "screentime",
                                    "notes", "clipboard"}));

  const NotchStrip header = defaultHeader();
  EXPECT_EQ(symbols(header), (QStringList{"pin", "keyboard", "arrow.clockwise", "eye", "gearshape"}));
  const QList<Kind> kinds = {Kind::togglePin, Kind::lockKeyboard, Kind::refreshNowPlaying, Kind::toggleWaveform,
                             Kind::openSettings};
  // Relies on the symbol check above for the length: kinds has five entries and header.at(i) must
  // exist for each.
  for (int i = 0; i < kinds.size(); ++i) EXPECT_EQ(header.at(i).action, NotchAction::make(kinds.at(i)));

  // Each read makes new buttons; ids are upper-case UUIDs.
  const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  // Collects ids over two rounds of building; a set drops repeats, so a reused id would show as a
  // short count.
  QSet<QString> ids;
  for (int round = 0; round < 2; ++round) {
    for (const NotchButton& b : defaultRight() + defaultBottom() + defaultHeader()) {
      EXPECT_TRUE(uuid.match(b.id).hasMatch()) << b.id.toStdString();
      ids.insert(b.id);
    }
  }
  // Two rounds of 17 buttons must give 34 different ids, both within a round and between rounds.
  EXPECT_EQ(ids.size(), 2 * (3 + 9 + 5));
}

TEST(NotchStrips, CatalogHasSeventeenWithPhotosAndSixteenWithout) {
  const auto with = NotchButton::catalog(true);
  const auto without = NotchButton::catalog(false);
  ASSERT_EQ(with.size(), 17);
  ASSERT_EQ(without.size(), 16);
  // Photos takes position 11, the slot that "pin" holds in the list without it, so it is not
  // simply appended at the end.
  EXPECT_EQ(with.at(11).symbol, "photo");
  EXPECT_EQ(with.at(11).action, NotchAction::openView("photos"));
  for (const NotchButton& b : without) EXPECT_NE(b.action, NotchAction::openView("photos"));
  EXPECT_EQ(symbols(without),
            (QStringList{"house", "music.note", "timer", "tray.full.fill", "translate",
                         "dot.radiowaves.left.and.right", "checklist", "chart.bar.fill", "hourglass", "note.text",
                         "doc.on.clipboard", "pin", "gearshape", "keyboard", "arrow.clockwise", "eye"}));
  EXPECT_EQ(without.at(0).action, NotchAction::openView("home"));
  EXPECT_EQ(without.back().action, NotchAction::make(Kind::toggleWaveform));

  // The process-wide catalog follows the configured server and is built once.
  const auto& catalog = NotchButton::catalog();
  // The test does not choose the setting, so either count is right as long as it agrees with
  // PhotoDrive.
  EXPECT_EQ(catalog.size(), PhotoDrive::available() ? 17 : 16);
  // The same address means the same object was returned. A rebuilt catalog would carry new button
  // ids, which the next check would notice.
  EXPECT_EQ(&NotchButton::catalog(), &catalog);
  EXPECT_EQ(NotchButton::catalog().at(0).id, catalog.at(0).id);
}

TEST(NotchStrips, PanelIdsAddPhotosOnlyWithAServer) {
  // Order counts as well as content, since the lists are compared element by element.
  const QStringList fixed = {"home",      "media", "pomodoro", "tray",  "translate", "bluetooth",
                             "tasks",     "stats", "screentime", "notes", "clipboard"};
  EXPECT_EQ(NotchAction::panelIDs(false), fixed);
  // Here photos comes last, unlike in the catalog, where it sits at position 11.
  EXPECT_EQ(NotchAction::panelIDs(true), fixed + QStringList{"photos"});
  EXPECT_EQ(NotchAction::panelIDs(), NotchAction::panelIDs(PhotoDrive::available()));
  EXPECT_FALSE(NotchAction::panelIDs().contains("dropActions"));
  EXPECT_FALSE(NotchAction::panelIDs().contains("snap"));
}

// The type matters as well as the text: a byte array holding an address that passes as a string is
// refused, as are a bool and an unset value. Port and path are allowed, but a space in the host is
// not.
TEST(PhotoDrive, AcceptsOnlyHttpsTexts) {
  struct Case {
    QVariant stored;
    bool accepted;
  };
  const Case cases[] = {
      {QStringLiteral("https://photos.example.org"), true},
      {QStringLiteral("https://photos.example.org:2283/api"), true},
      {QStringLiteral("http://photos.example.org"), false},
      {QStringLiteral("ftp://photos.example.org"), false},
      {QStringLiteral("photos.example.org"), false},
      {QStringLiteral("https://photos example.org"), false},
      {QStringLiteral(""), false},
      {QByteArray("https://photos.example.org"), false},
      {QVariant(true), false},
      {QVariant(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhotoDrive::addressFrom(c.stored).has_value(), c.accepted) << c.stored.toString().toStdString();
  }
}

TEST(PhotoDrive, ReadsTheSettingOncePerProcess) {
  // Must run before the setting is changed below, so that the process has already read its value.
  const bool first = PhotoDrive::available();
  const auto address = PhotoDrive::address();
  auto& defaults = UserDefaults::standard();
  const QVariant saved = defaults.value("photosServer");
  // Writes the value that would turn the answer round if it were read again: a refused http text
  // when a server is available, an accepted https one when not.
  defaults.setValue("photosServer", first ? QStringLiteral("http://x") : QStringLiteral("https://photos.example.org"));
  EXPECT_EQ(PhotoDrive::available(), first);
  EXPECT_EQ(PhotoDrive::address(), address);
  // The defaults are shared by the whole process, so the earlier value goes back for the tests
  // that follow.
  defaults.setValue("photosServer", saved);
}

// --- placing ---------------------------------------------------------------

TEST(NotchStrips, PlacingMovesReplacesOrAdds) {
  const NotchButton a = NotchButton::make("A", NotchAction::openView("home"));
  const NotchButton b = NotchButton::make("B", NotchAction::openView("media"));
  const NotchButton c = NotchButton::make("C", NotchAction::openView("tasks"));
  const NotchButton d = NotchButton::make("D", NotchAction::launchApp("org.example.App"));
  // Shares only its action with B; the id is its own, so a match can come from the action alone.
  const NotchButton likeB = NotchButton::make("b2", NotchAction::openView("media"));
  // The reverse: once given A's id below, it matches A by id only, as no button in the strip has
  // its action.
  NotchButton sameIdAsA = NotchButton::make("a2", NotchAction::make(Kind::togglePin));
  sameIdAsA.id = a.id;
  // Matches two buttons of the strip, A by id and C by action. Only A, the earlier one, may be
  // removed, so C stays beside the new button.
  NotchButton idAOrActionC = NotchButton::make("ac", NotchAction::openView("tasks"));
  idAOrActionC.id = a.id;
  const NotchStrip abc = {a, b, c};

  struct Case {
    const char* name;
    NotchStrip strip;
    NotchButton button;
    // Counts slots in the strip as it was before the matching button is taken out.
    int at;
    int max;
    // No value means that the placement is refused.
    std::optional<QStringList> expected;
  };
  const Case cases[] = {
      {"negative index goes first", abc, d, -3, 10, QStringList{"D", "A", "B", "C"}},
      {"index past the end goes last", abc, d, 99, 10, QStringList{"A", "B", "C", "D"}},
      {"insert in the middle", abc, d, 2, 10, QStringList{"A", "B", "D", "C"}},
      {"move forward lowers target", abc, a, 3, 10, QStringList{"B", "C", "A"}},
      {"move to its own next slot stays", abc, a, 1, 10, QStringList{"A", "B", "C"}},
      {"move one step forward", abc, a, 2, 10, QStringList{"B", "A", "C"}},
      {"move backward", abc, c, 0, 10, QStringList{"C", "A", "B"}},
      {"same action replaces", abc, likeB, 0, 10, QStringList{"b2", "A", "C"}},
      {"same id replaces", abc, sameIdAsA, 1, 10, QStringList{"a2", "B", "C"}},
      {"only the first match goes", abc, idAOrActionC, 3, 10, QStringList{"B", "C", "ac"}},
      {"full strip refuses a new action", abc, d, 1, 3, std::nullopt},
      {"full strip still moves", abc, a, 3, 3, QStringList{"B", "C", "A"}},
      {"full strip still replaces", abc, likeB, 0, 3, QStringList{"b2", "A", "C"}},
      {"over-full strip refuses even a move", abc, a, 0, 2, std::nullopt},
      {"empty strip with room", {}, d, 5, 1, QStringList{"D"}},
      {"no room at all", {}, d, 0, 0, std::nullopt},
  };
  for (const Case& k : cases) {
    // A match is removed first, and a target beyond its old place drops by one. Moving A to 3
    // leaves B, C and target 2, giving B, C, A; moving A to 1 gives target 0, so nothing changes.
    // Room is judged after the removal: with max 3, moving A leaves two buttons and fits, but
    // adding D finds three and is refused. With max 2, even the move finds two left and is
    // refused.
    const auto out = placing(k.strip, k.button, k.at, k.max);
    // Stops the test on a mismatch, so the comparison below never reads an expected strip that is
    // absent.
    ASSERT_EQ(out.has_value(), k.expected.has_value()) << k.name;
    if (out) {
      EXPECT_EQ(symbols(*out), *k.expected) << k.name;
    }
  }
}

// --- Labels ----------------------------------------------------------------

class NotchActionLabel : public ::testing::Test {
 protected:
  // Fixes the language so that label texts do not depend on what was set before; the final label
  // checks compare with English wording.
  void SetUp() override {
    saved = UserDefaults::standard().value("pebra.lang");
    UserDefaults::standard().setValue("pebra.lang", QStringLiteral("en"));
  }
  void TearDown() override { UserDefaults::standard().setValue("pebra.lang", saved); }
  QVariant saved;
};

TEST_F(NotchActionLabel, PayloadLessCasesUseTheirKey) {
  const std::pair<Kind, const char*> cases[] = {
      {Kind::openSettings, "action.openSettings"}, {Kind::refreshNowPlaying, "action.refresh"},
      {Kind::toggleWaveform, "label.toggleWave"},  {Kind::togglePin, "action.togglePin"},
      {Kind::lockKeyboard, "action.lockKeyboard"}, {Kind::none, "label.none"},
  };
  // Compares with the looked-up text and not with literals, so wording can change without touching
  // this table.
  for (const auto& [kind, key] : cases) EXPECT_EQ(NotchAction::make(kind).label(), L(key)) << key;
}

TEST_F(NotchActionLabel, PayloadCasesFillThePlaceholder) {
  // "home" is a page id and takes its translated title, while the unknown "weird" falls back to
  // its capitalised id.
  EXPECT_EQ(NotchAction::openView("home").label(), format(L("label.openView"), {L("panel.home")}));
  EXPECT_EQ(NotchAction::openView("weird").label(), format(L("label.openView"), {QStringLiteral("Weird")}));
  // Payloads go in unchanged, placeholders in them included.
  EXPECT_EQ(NotchAction::launchApp("org.%@.App").label(), format(L("label.launchApp"), {QStringLiteral("org.%@.App")}));
  // "%d" in the address must survive: a payload treated as part of the format string would be
  // altered.
  EXPECT_EQ(NotchAction::openURL("https://x/%d").label(), format(L("label.openURL"), {QStringLiteral("https://x/%d")}));
  // The literal checks run only if the looked-up text has the expected form, so rewording a string
  // skips them instead of failing them. The comparisons above hold either way.
  if (L("label.openView").contains("%@")) {
    EXPECT_TRUE(NotchAction::openView("weird").label().contains("Weird"));
    EXPECT_TRUE(NotchAction::launchApp("org.%@.App").label().contains("org.%@.App"));
  }
  if (L("label.openView") == "Open panel: %@") {
    EXPECT_EQ(NotchAction::openView("weird").label(), "Open panel: Weird");
  }
  if (L("panel.home") == "Home" && L("label.openView") == "Open panel: %@") {
    EXPECT_EQ(NotchAction::openView("home").label(), "Open panel: Home");
  }
}

// Known page ids use their "panel." text; any other id is capitalised. Photos can go either way,
// because it is a page id only when a server is available.
TEST_F(NotchActionLabel, TitlesOutsidePanelIdsAreCapitalised) {
  EXPECT_EQ(NotchAction::pageTitle("stats"), L("panel.stats"));
  EXPECT_EQ(NotchAction::pageTitle("snap"), "Snap");
  EXPECT_EQ(NotchAction::pageTitle("photos"), PhotoDrive::available() ? L("panel.photos") : QStringLiteral("Photos"));
  // Capitalising also lowers the rest of each word, hence "Dropactions" and "All Caps". Words are
  // split at spaces, and leading or doubled spaces are kept as they are; empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"weird", "Weird"}, {"dropActions", "Dropactions"}, {"two words", "Two Words"},
      {"ALL CAPS", "All Caps"}, {"", ""}, {" lead  gap", " Lead  Gap"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NotchAction::capitalized(in), out) << in;
}

}  // namespace

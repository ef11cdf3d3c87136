/*
 * Checks the logic behind the Layout tab without building any window: restoring a page's layout,
 * the launcher, working hours and world clocks of the home page, and the option lists and
 * fallbacks of the other pages. Much of it is static functions fed plain values, often from tables
 * of cases. Where storage matters, a test makes an OwnSettings, changes it through the model and
 * compares both the settings object and the store beneath it. Labels are compared in English, so
 * tests that read translated text set the language first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "SettingsWindowSupport.h"
#include "core/UserDefaults.h"
#include "home/HomeWidget.h"
#include "settings/AppSettings.h"
#include "settings/HomeSettings.h"
#include "settings/LayoutSettings.h"
#include "settings/PanelOptions.h"
#include "settings/SettingsForm.h"
#include "support/TestEnv.h"
#include "translate/TransLang.h"

namespace pebra {
namespace {

using test::kPatienceMs;

// Settings of their own over a defaults file in a fresh folder.
struct OwnSettings {
  // The order of these members matters: the store needs the folder's path and the settings need
  // the store. Destruction runs the other way, so the folder is removed last.
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  AppSettings settings{store, [] { return QStringList(); }};
};

TEST(LayoutSettingsTest, RestoreIsOfferedForHomeAndThePagesWithParts) {
  for (const char* id : {"home", "media", "pomodoro", "translate", "bluetooth", "tasks", "stats", "screentime", "notes"})
    EXPECT_TRUE(LayoutSettings::restorable(id)) << id;
  // Ids are matched exactly, so "Home" and the empty id are refused along with the pages that have
  // nothing to restore.
  for (const char* id : {"tray", "clipboard", "photos", "snap", "", "Home"})
    EXPECT_FALSE(LayoutSettings::restorable(id)) << id;
  EXPECT_EQ(test::values(LayoutSettings::rowOptions()), (QList<QVariant>{1, 2, 3}));
  EXPECT_EQ(test::texts(LayoutSettings::rowOptions()), (QStringList{"1", "2", "3"}));
}

TEST(LayoutSettingsTest, RestoringHomeBringsTheDefaultBoardAndTwoRows) {
  OwnSettings own;
  own.settings.setHomeRows(3);
  QList<HomeWidget> board = homeWidget::defaults();
  board[0] = HomeWidget::weather;
  // Index 11 lies in the third row, which two rows do not display. Changing it checks that the
  // whole twelve-entry board is restored and not just its visible part.
  board[11] = HomeWidget::none;
  own.settings.setHomeWidgets(board);
  own.settings.setPanelParts({{"media", {"player"}}});
  own.settings.setClocks({"Asia/Seoul"});

  LayoutSettings::restore(own.settings, "home");
  EXPECT_EQ(own.settings.homeWidgets(), homeWidget::defaults());
  EXPECT_EQ(own.settings.homeRows(), 2);
  // In the file, as the next launch reads it.
  ASSERT_TRUE(own.store.flush());
  // A second store reads the same path from disk, so this sees what flush() wrote and not the
  // first store's memory.
  UserDefaults file(own.dir.path() + "/defaults.json");
  EXPECT_EQ(file.value("homeWidgets").toStringList(),
            (QStringList{"events", "media", "pomodoro", "tasks", "launcher", "toggles", "day", "system", "clipboard",
                         "timer", "sound", "lunar"}));
  EXPECT_EQ(file.value("homeRows").toInt(), 2);
  // Nothing else goes.
  EXPECT_EQ(own.settings.panelParts().value("media"), QStringList{"player"});
  EXPECT_EQ(own.settings.clocks(), QStringList{"Asia/Seoul"});
}

TEST(LayoutSettingsTest, RestoringAPageRemovesOnlyItsEntry) {
  OwnSettings own;
  own.settings.setPanelParts({{"media", {"player"}}, {"tasks", {"Done", "All"}}});
  LayoutSettings::restore(own.settings, "media");
  // The entry has to be gone altogether, since a key left behind with an empty list would be a
  // saved order of its own kind.
  const QVariantMap stored = own.store.value("panelParts").toMap();
  EXPECT_FALSE(stored.contains("media"));
  EXPECT_EQ(stored.value("tasks").toStringList(), (QStringList{"Done", "All"}));

  // A page without a saved order: the same dictionary, written again.
  QSignalSpy written(&own.settings, &AppSettings::panelPartsChanged);
  LayoutSettings::restore(own.settings, "notes");
  // The stored value stays equal, yet one signal is expected: restoring writes without first
  // comparing.
  EXPECT_EQ(written.count(), 1);
  EXPECT_EQ(own.store.value("panelParts").toMap(), stored);
}

// ---- Home settings ------------------------------------------------------------

// Desktop entries named "App 01" … in a folder of their own.
struct Entries {
  QTemporaryDir dir;
  // Writes a minimal desktop entry and returns its path, which is how the launcher lists identify
  // an app. The extra text is appended as it stands, so each line in it must bring its own
  // newline. The file closes when the function returns, before anything scans the folder.
  QString add(const QString& file, const QString& name, const QString& extra = {}) {
    const QString path = dir.filePath(file);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + extra).toUtf8());
    return path;
  }
  QStringList many(int n) {
    QStringList out;
    // Files are created from the highest number down but returned in ascending order: for n = 3,
    // app3 is written first and the list reads app1, app2, app3. The padded names sort as "App 02"
    // before "App 10", while the file names would put app10 before app2, so a match with this list
    // shows ordering by name.
    for (int i = n; i >= 1; --i) out.prepend(add(QString("app%1.desktop").arg(i), QString("App %1").arg(i, 2, 10, QChar('0'))));
    return out;
  }
};

QStringList paths(const QVariantList& list) {
  QStringList out;
  for (const QVariant& v : list) out << v.toMap().value("path").toString();
  return out;
}

TEST(HomeSettingsTest, LauncherRowsAndTheAddMenu) {
  UserDefaults::standard().setValue("pebra.lang", "en");
  OwnSettings own;
  Entries entries;
  const QStringList apps = entries.many(10);
  // An entry with NoDisplay=true must stay out of installed(), which is compared with the ten
  // visible apps alone.
  entries.add("hidden.desktop", "Hidden", "NoDisplay=true\n");
  HomeSettings home;
  home.setSettings(&own.settings);
  home.setDirectories({entries.dir.path()});
  home.loadInstalled();
  // Loading finishes later than the call that starts it, so the list is read once loading() has
  // turned false.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !home.loading(); }, kPatienceMs));
  EXPECT_EQ(home.installed(), apps);

  struct Case {
    const char* name;
    QStringList chosen;
    bool showsAdd;
    QString label;
  };
  // The menu shows below eight apps. A stored list that is already longer is neither cut nor
  // hidden: ten apps give ten rows and the label "10/8".
  const Case cases[] = {
      {"eight: no menu", apps.mid(0, 8), false, "Add app (8/8)"},
      {"seven", apps.mid(0, 7), true, "Add app (7/8)"},
      {"none", {}, true, "Add app (0/8)"},
      {"longer stored list", apps, false, "Add app (10/8)"},
  };
  for (const Case& c : cases) {
    own.settings.setLauncherApps(c.chosen);
    EXPECT_EQ(home.showsAdd(), c.showsAdd) << c.name;
    EXPECT_EQ(home.addLabel(), c.label) << c.name;
    EXPECT_EQ(paths(home.launcherRows()), c.chosen) << c.name;
  }

  // Eight, one removed: the menu offers the other three in installed order.
  own.settings.setLauncherApps(apps.mid(0, 8));
  home.removeApp(apps[2]);
  EXPECT_TRUE(home.showsAdd());
  EXPECT_EQ(own.store.value("launcherApps").toStringList().size(), 7);
  // addable() is the installed list minus the chosen apps. With indexes 0 to 7 chosen and 2
  // removed, that leaves 2, 8 and 9.
  EXPECT_EQ(paths(home.addable()), (QStringList{apps[2], apps[8], apps[9]}));
  EXPECT_EQ(home.addable().first().toMap().value("name"), "App 03");
  home.addApp(apps[9]);
  // A new app goes to the end of the list, not into the gap that the removed one left. It is the
  // eighth again, so the menu closes.
  EXPECT_EQ(own.settings.launcherApps().last(), apps[9]);
  EXPECT_FALSE(home.showsAdd());
  home.addApp(apps[8]);  // past eight: nothing
  EXPECT_EQ(own.settings.launcherApps().size(), 8);

  // A path that is gone still has a row and can be removed; a path stored
  // twice goes with one press.
  const QString gone = entries.dir.filePath("org.example.Gone.desktop");
  own.settings.setLauncherApps({gone, apps[0], gone});
  // With no desktop entry to read, the name falls back to the file name without its ".desktop"
  // suffix.
  EXPECT_EQ(home.launcherRows().first().toMap().value("name"), "org.example.Gone");
  EXPECT_EQ(home.launcherRows().at(1).toMap().value("name"), "App 01");
  home.removeApp(gone);
  EXPECT_EQ(own.settings.launcherApps(), QStringList{apps[0]});
}

TEST(HomeSettingsTest, WorkingHours) {
  OwnSettings own;
  HomeSettings home;
  home.setSettings(&own.settings);
  // Starts run from 0 to 22, which leaves at least two possible ends after the latest start, 23
  // and 24.
  EXPECT_EQ(test::values(HomeSettings::startOptions()).size(), 23);
  EXPECT_EQ(test::texts(HomeSettings::startOptions()).first(), "0:00");
  EXPECT_EQ(test::texts(HomeSettings::startOptions()).last(), "22:00");
  EXPECT_EQ(HomeSettings::hourText(9), "9:00");
  EXPECT_EQ(test::texts(HomeSettings::endOptions(22)), (QStringList{"23:00", "24:00"}));
  // End hours begin one hour after the start, so an empty or reversed working day cannot be
  // picked.
  EXPECT_EQ(test::values(HomeSettings::endOptions(9)).first(), 10);

  struct Case {
    int start, end, choose, wantEnd;
  };
  // The end moves only when the new start reaches or passes it, and then to one hour after the
  // start: with an end of 18, a start of 20 gives 21 and 22 gives 23. An end of 24 stays with a
  // start of 22, and an end of 18 stays with a start of 3.
  for (const Case c : {Case{9, 18, 20, 21}, Case{9, 18, 22, 23}, Case{9, 24, 22, 24}, Case{9, 18, 3, 18}}) {
    own.settings.setDayStart(c.start);
    own.settings.setDayEnd(c.end);
    home.chooseStart(c.choose);
    EXPECT_EQ(own.settings.dayStart(), c.choose);
    EXPECT_EQ(own.settings.dayEnd(), c.wantEnd) << c.choose;
    EXPECT_EQ(own.store.value("dayEnd").toInt(), c.wantEnd);
  }
}

TEST(HomeSettingsTest, WorldClockSlots) {
  const QString ny = "America/New_York", london = "Europe/London", tokyo = "Asia/Tokyo";
  struct Case {
    const char* name;
    QStringList clocks;
    int slot;
    QString zone;
    QStringList want;
  };
  // The list is kept without gaps. A zone chosen for a slot past the end is appended, so slot 2 of
  // a one-entry list fills index 1, and an empty zone removes its slot and moves the later ones
  // up.
  const Case cases[] = {
      {"third slot of one fills the second", {ny}, 2, tokyo, {ny, tokyo}},
      {"None in the first shifts the rest", {ny, london, tokyo}, 0, "", {london, tokyo}},
      {"None past the end changes nothing", {ny}, 2, "", {ny}},
      {"a zone replaces its slot", {ny, london}, 1, tokyo, {ny, tokyo}},
      {"an unknown stored zone is replaced", {"Antarctica/Troll"}, 0, london, {london}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HomeSettings::choosingClock(c.clocks, c.slot, c.zone), c.want) << c.name;

  EXPECT_EQ(HomeSettings::clockAt({ny, tokyo}, 1), tokyo);
  EXPECT_EQ(HomeSettings::clockAt({ny, tokyo}, 2), "");
  EXPECT_EQ(HomeSettings::zones().size(), 31);
  // A slot is not offered zones held by the other slots but keeps its own. New York in slot 0
  // leaves 30 of the 31 zones for slot 1, while slot 0 can still show it.
  EXPECT_FALSE(HomeSettings::zonesFor({ny}, 1).contains(ny));
  EXPECT_TRUE(HomeSettings::zonesFor({ny}, 0).contains(ny));
  EXPECT_EQ(HomeSettings::zonesFor({ny}, 1).size(), 30);
  // A zone twice in the list belongs to its first slot only.
  EXPECT_FALSE(HomeSettings::zonesFor({ny, ny}, 1).contains(ny));

  const QVariantList options = HomeSettings::clockOptions({"Antarctica/Troll"}, 0);
  EXPECT_EQ(test::values(options).first(), "");
  // The 31 zones plus the leading empty value that stands for no clock. A stored zone outside the
  // list takes no option away, and its index of -1 means that nothing is selected.
  EXPECT_EQ(options.size(), 32);
  EXPECT_EQ(SettingsForm::optionIndex(options, "Antarctica/Troll"), -1);
  // The city is the part after the last slash with underscores turned into spaces; an id without a
  // slash is returned whole.
  EXPECT_EQ(HomeSettings::cityName("America/Los_Angeles"), "Los Angeles");
  EXPECT_EQ(HomeSettings::cityName("Asia/Ho_Chi_Minh"), "Ho Chi Minh");
  EXPECT_EQ(HomeSettings::cityName("UTC"), "UTC");

  OwnSettings own;
  own.settings.setClocks({ny});
  HomeSettings home;
  home.setSettings(&own.settings);
  home.chooseClock(2, tokyo);
  EXPECT_EQ(own.store.value("clocks").toStringList(), (QStringList{ny, tokyo}));
}

TEST(HomeSettingsTest, SearchNeedsTwoCharactersAndNoRunningSearch) {
  struct Case {
    const char* text;
    bool searching;
    bool want;
  };
  // Length is counted after trimming spaces and tabs: " \t b\t" comes down to one character and is
  // refused, " ab " keeps two and passes. A search already running refuses any text.
  for (const Case c : {Case{"", false, false}, Case{"  ", false, false}, Case{"a ", false, false},
                       Case{" \t b\t", false, false}, Case{"ab", false, true}, Case{" ab ", false, true},
                       Case{"Paris", true, false}})
    EXPECT_EQ(HomeSettings::canSearch(c.text, c.searching), c.want) << '"' << c.text << '"';
}

// ---- Panel options ------------------------------------------------------------

TEST(PanelOptionsTest, ContentByPageId) {
  for (const char* id : {"media", "pomodoro", "tray", "translate", "bluetooth", "stats", "tasks", "notes", "clipboard",
                         "photos"})
    EXPECT_EQ(PanelOptions::content(id), id);
  // Pages without options of this kind and ids in the wrong case map to the empty string.
  for (const char* id : {"home", "screentime", "snap", "Media", ""}) EXPECT_EQ(PanelOptions::content(id), "") << id;
}

TEST(PanelOptionsTest, StoredValuesThatCannotShowFallBack) {
  EXPECT_EQ(PanelOptions::waveStyle("equalizer"), "equalizer");
  for (const char* raw : {"bars", "Equalizer", "", "wave"}) EXPECT_EQ(PanelOptions::waveStyle(raw), "bars") << raw;
  EXPECT_EQ(PanelOptions::colorMode("artwork"), "artwork");
  EXPECT_EQ(PanelOptions::colorMode("Artwork"), "custom");
  EXPECT_FALSE(PanelOptions::showsColorWell("artwork"));
  // The well shows for whatever is not exactly "artwork", a trailing space included. This agrees
  // with colorMode(), which turns unknown values into "custom".
  for (const char* raw : {"custom", "Artwork", "", "artwork "}) EXPECT_TRUE(PanelOptions::showsColorWell(raw)) << raw;
  EXPECT_EQ(PanelOptions::customColor("#FF8000"), QColor(255, 128, 0));
  // Colour names are not accepted, although QColor itself knows "orange"; the default green takes
  // their place.
  EXPECT_EQ(PanelOptions::customColor("orange"), QColor(0x34, 0xC7, 0x59));
  EXPECT_EQ(PanelOptions::hexString(QColor(18, 52, 86)), "#123456");

  struct Bar {
    double position;
    int count;
  };
  // The slider position is cut to a whole number and kept within 8 to 60: 20.9 gives 20, 7.2 is
  // raised to 8 and 75 lowered to 60. NaN also ends at 8, so it must not reach a plain conversion
  // to int, which would be undefined.
  for (const Bar b : {Bar{7.2, 8}, Bar{8, 8}, Bar{20.9, 20}, Bar{60, 60}, Bar{75, 60}, Bar{std::nan(""), 8}})
    EXPECT_EQ(PanelOptions::barCount(b.position), b.count) << b.position;

  // An absent mode falls back to its built-in length, and a stored one takes precedence.
  EXPECT_EQ(PanelOptions::minutes({}, "focus"), 25);
  EXPECT_EQ(PanelOptions::minutes({}, "shortBreak"), 5);
  EXPECT_EQ(PanelOptions::minutes({}, "longBreak"), 15);
  EXPECT_EQ(PanelOptions::minutes({}, "custom"), 10);
  EXPECT_EQ(PanelOptions::minutes({{"focus", 40}}, "focus"), 40);
  // Zero stands for no maximum and is drawn as the infinity sign.
  EXPECT_EQ(PanelOptions::maxText(0), "\u221E");
  EXPECT_EQ(PanelOptions::maxText(45), "45");
}

TEST(PanelOptionsTest, LengthRowsAndFilters) {
  UserDefaults::standard().setValue("pebra.lang", "en");
  const QVariantList rows = PanelOptions::lengthRows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toMap().value("mode"), "focus");
  EXPECT_EQ(rows[0].toMap().value("maximum"), 120);
  EXPECT_EQ(rows[1].toMap().value("title"), "Short Break");
  EXPECT_EQ(rows[2].toMap().value("maximum"), 60);
  EXPECT_EQ(PanelOptions::minutesText(25), "25 min");

  // The tasks page shows only Done and Trash: the picker shows Done while
  // Active stays stored.
  const QVariantList two = PanelOptions::offeredFilters({{"tasks", QStringList{"Trash", "Done"}}});
  EXPECT_EQ(test::values(two), (QList<QVariant>{"Trash", "Done"}));
  EXPECT_EQ(test::texts(two), (QStringList{"Trash", "Done"}));
  // A stored filter that the page does not offer falls back to the first one offered, in the saved
  // order, which is Trash here. The function only returns a value, so the stored choice is
  // untouched.
  EXPECT_EQ(PanelOptions::shownFilter("Active", two), "Trash");
  EXPECT_EQ(PanelOptions::shownFilter("Done", two), "Done");
  EXPECT_EQ(test::values(PanelOptions::offeredFilters({})), (QList<QVariant>{"All", "Active", "Done", "Trash"}));
  // An empty offer has no first entry to fall back to, so the filter comes back as it was.
  EXPECT_EQ(PanelOptions::shownFilter("Active", {}), "Active");
}

TEST(PanelOptionsTest, LanguagePickers) {
  const QVariantList source = PanelOptions::sourceOptions();
  const QVariantList target = PanelOptions::targetOptions();
  // The source list is the 15 common languages with Auto in front. Auto carries the value -1 and
  // the others their index in TransLang::common(), so a picker's value is not its position in the
  // source list.
  ASSERT_EQ(source.size(), 16);
  ASSERT_EQ(target.size(), 15);
  EXPECT_EQ(source.first().toMap().value("text"), "Auto");
  EXPECT_EQ(source.first().toMap().value("value"), -1);
  EXPECT_FALSE(test::texts(target).contains("Auto"));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(target[i].toMap().value("text"), TransLang::common()[i].name);

  EXPECT_EQ(PanelOptions::languageIndex(QVariant::fromValue(TransLang::autoEntry())), -1);
  EXPECT_EQ(PanelOptions::languageIndex(QVariant::fromValue(TransLang::common()[3])), 3);
  // Code and name must both match.
  TransLang odd = TransLang::common()[3];
  odd.name += "!";
  // Three kinds of answer: 0 to 14 for a common language, -1 for Auto and -2 for no match, so an
  // unknown language cannot be mistaken for Auto.
  EXPECT_EQ(PanelOptions::languageIndex(QVariant::fromValue(odd)), -2);
  // A variant that holds a plain string is not a language, even when the text is a valid code.
  EXPECT_EQ(PanelOptions::languageIndex(QVariant("en")), -2);
}

}  // namespace
}  // namespace pebra

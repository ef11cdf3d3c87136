/*
 * Checks how a button's action changes when its kind or text is edited, first on plain values and
 * then through the settings tab itself. The window tests store a known strip, open the tab, press
 * or signal items found by objectName, and read the outcome back from settings(). The stored
 * strips are thus the state shared by test and UI, and the fixture copies all three before a test
 * and writes them back after it. Item lookups skip hidden items by default, so a null result also
 * stands for "not shown".
 */
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include "SettingsWindowSupport.h"
#include "notch/strips/Strips.h"
#include "settings/ButtonEditing.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsView.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using Kind = ActionEditor::Kind;

// --- The action editor's rules

TEST(ActionEditorTest, SwitchingKindsAndTyping) {
  // Each row sets exactly one of kind and text: the loop reads text whenever kind is empty. An
  // empty stored means the edit yields no action at all.
  struct Case {
    const char* name;
    NotchAction start;
    std::optional<Kind> kind;    // a kind chosen, or
    std::optional<QString> text;  // a text typed
    std::optional<NotchAction> stored;
  };
  const NotchAction pin = NotchAction::make(NotchAction::Kind::togglePin);
  const QString url = QStringLiteral("https://example.org/a");
  // Text carries over between the kinds that have one, here from openURL to openView to launchApp.
  // A pin has no text to carry, so a URL starts as "" and a panel as "home"; that "home" is then
  // ordinary text and moves on into a URL unchanged.
  const Case cases[] = {
      {"URL to panel keeps the text", NotchAction::openURL(url), Kind::openView, {}, NotchAction::openView(url)},
      {"then to app keeps it again", NotchAction::openView(url), Kind::launchApp, {}, NotchAction::launchApp(url)},
      {"pin to URL: empty", pin, Kind::openURL, {}, NotchAction::openURL("")},
      {"pin to panel: home", pin, Kind::openView, {}, NotchAction::openView("home")},
      {"then to URL: the address home", NotchAction::openView("home"), Kind::openURL, {}, NotchAction::openURL("home")},
      {"URL to pin drops the text", NotchAction::openURL(url), Kind::togglePin, {}, pin},
      {"reload music", pin, Kind::refresh, {}, NotchAction::make(NotchAction::Kind::refreshNowPlaying)},
      {"the same kind again", pin, Kind::togglePin, {}, pin},
      {"typing into app", NotchAction::launchApp("org.ex"), {}, QStringLiteral("org.exa"), NotchAction::launchApp("org.exa")},
      {"typed as is", NotchAction::openURL(""), {}, QStringLiteral(" not a url "), NotchAction::openURL(" not a url ")},
      {"no text kind: nothing written", pin, {}, QStringLiteral("x"), std::nullopt},
  };
  for (const Case& c : cases) {
    // setKind always yields an action, and wrapping it gives both branches one type. Only setParam
    // can come back empty.
    const std::optional<NotchAction> got =
        c.kind ? std::optional<NotchAction>(ActionEditor::setKind(c.start, *c.kind)) : ActionEditor::setParam(c.start, *c.text);
    EXPECT_EQ(got.has_value(), c.stored.has_value()) << c.name;
    if (got && c.stored) {
      EXPECT_TRUE(*got == *c.stored) << c.name << ": " << got->payload().toStdString();
    }
  }

  // The editor has its own names for these two kinds, so the mapping is checked from action to
  // editor as well as the other way in the table.
  EXPECT_EQ(ActionEditor::kind(NotchAction::make(NotchAction::Kind::refreshNowPlaying)), Kind::refresh);
  EXPECT_EQ(ActionEditor::kind(NotchAction::make(NotchAction::Kind::toggleWaveform)), Kind::toggleWave);
  // A stored page id that is no page is shown as none chosen and kept;
  // an empty one shows "home".
  EXPECT_EQ(SettingsForm::optionIndex(SettingsForm::pageOptions(), ActionEditor::shownPage(NotchAction::openView(url))), -1);
  EXPECT_EQ(ActionEditor::shownPage(NotchAction::openView("")), "home");
  EXPECT_EQ(ActionEditor::prompt(Kind::openURL), "https://…");
  EXPECT_EQ(ActionEditor::prompt(Kind::launchApp), "desktop id (e.g. org.example.App)");
}

TEST(ActionEditorTest, KindMenuAndSymbols) {
  // The titles compared below are English, so the language is set before the options are built.
  UserDefaults::standard().setValue("pebra.lang", "en");
  QStringList titles, values;
  for (const QVariant& o : ButtonEditing::kindOptions()) {
    titles << o.toMap().value("text").toString();
    values << o.toMap().value("value").toString();
  }
  EXPECT_EQ(titles, (QStringList{"Open panel", "Open app", "Open URL", "Open Settings", "Reload music",
                                 "Toggle waveform", "Pin panel", "Lock keyboard", "None"}));
  // Index 4 is "Reload music" in the titles. The value is the untranslated key that settingKind
  // takes below.
  EXPECT_EQ(values.at(4), "refresh");
  // Through the plain forms QML uses.
  const QVariant pin = NotchAction::make(NotchAction::Kind::togglePin).toJson().toVariantMap();
  EXPECT_EQ(ButtonEditing::kindOf(ButtonEditing::settingKind(pin, "refresh")), "refresh");
  // An unknown key gives an invalid QVariant, not the old action, and so does text for a kind that
  // has none.
  EXPECT_FALSE(ButtonEditing::settingKind(pin, "reload").isValid());
  EXPECT_FALSE(ButtonEditing::settingParam(pin, "x").isValid());

  QStringList symbols = IconPicker::symbols();
  EXPECT_EQ(symbols.size(), 47);
  EXPECT_EQ(symbols.first(), "house");
  EXPECT_EQ(symbols.last(), "creditcard.fill");
  // removeDuplicates returns how many entries it removed, so 0 proves that the symbols are unique.
  EXPECT_EQ(symbols.removeDuplicates(), 0);
}

// --- The tab

class ButtonsTabTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    // The order right, bottom, header is what TearDown relies on when it indexes the list.
    saved = {settings().rightButtons(), settings().bottomButtons(), settings().headerButtons()};
  }
  void TearDown() override {
    SettingsWindowFixture::TearDown();
    settings().setRightButtons(saved[0]);
    settings().setBottomButtons(saved[1]);
    settings().setHeaderButtons(saved[2]);
  }
  // The checks run left to right, so a null window stops the chain before it is waited on. Waiting
  // for both the editor and the exposed window matters because later clicks need real positions.
  bool openTab() {
    QQuickWindow* w = open(std::nullopt, SettingsTab::buttons);
    return w && waitFor("editor.header") && QTest::qWaitForWindowExposed(w, kPatienceMs);
  }
  QQuickItem* editor(const char* strip) { return find(QStringLiteral("editor.") + strip); }
  // Searches the whole subtree, not just direct children, and drops objects that are not items.
  // Pass false for visibleOnly to count hidden ones too.
  static QList<QQuickItem*> under(QQuickItem* root, const QString& name, bool visibleOnly = true) {
    QList<QQuickItem*> out;
    for (QObject* o : test::objectsUnder(root))
      if (auto* item = qobject_cast<QQuickItem*>(o); item && o->objectName() == name && (!visibleOnly || item->isVisible()))
        out << item;
    return out;
  }
  // The visible items of that name, top to bottom.
  static QList<QQuickItem*> ordered(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> all = under(root, name);
    // Object order need not match what is on screen, so the scene position decides. Items at the
    // same height keep the order in which they were found.
    std::stable_sort(all.begin(), all.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
    });
    return all;
  }
  static QQuickItem* first(QQuickItem* root, const QString& name) {
    const auto all = ordered(root, name);
    return all.isEmpty() ? nullptr : all.first();
  }
  // The add button's text, or the maximum text when that shows instead.
  static QString addText(QQuickItem* e) {
    if (QQuickItem* add = first(e, "addButton")) return add->property("text").toString();
    if (QQuickItem* max = first(e, "maxReached")) return max->property("text").toString();
    return {};
  }
  // Each button's URL is its index, so strip(3) holds "0", "1" and "2" and the buttons can be told
  // apart by action.
  static NotchStrip strip(int n, const char* symbol = "star.fill") {
    NotchStrip out;
    for (int i = 0; i < n; ++i) out << NotchButton::make(symbol, NotchAction::openURL(QString::number(i)));
    return out;
  }
  static void press(QQuickItem* item) {
    // A click goes to a point in the window, so an item scrolled out of view has to be brought in
    // first.
    test::scrollIntoView(item);
    click(item);
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
  // the failure recorded.
  void clickFirst(QQuickItem* root, const QString& name) {
    QQuickItem* item = first(root, name);
    ASSERT_TRUE(item) << name.toStdString();
    press(item);
  }
  QList<NotchStrip> saved;
};

TEST_F(ButtonsTabTest, AddingStopsAtTheMaximumAndRemovingBringsItBack) {
  settings().setRightButtons(strip(4));
  NotchStrip bottom = strip(10);
  settings().setBottomButtons(bottom);
  ASSERT_TRUE(openTab());

  QQuickItem* right = editor("right");
  EXPECT_EQ(addText(right), "Add button (4/5)");
  clickFirst(right, "addButton");
  ASSERT_EQ(settings().rightButtons().size(), 5);
  // A new button goes to the end of the strip and opens the home panel until it is edited.
  const NotchButton added = settings().rightButtons().last();
  EXPECT_EQ(added.symbol, "house");
  EXPECT_TRUE(added.action == NotchAction::openView("home"));
  // The id is an upper-case UUID without braces, unlike the default text form of QUuid.
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(added.id).hasMatch())
      << added.id.toStdString();
  EXPECT_EQ(addText(right), "Reached max 5 buttons");
  EXPECT_FALSE(first(right, "addButton"));

  // A stored strip over the maximum is shown whole.
  QQuickItem* bottomEditor = editor("bottom");
  EXPECT_EQ(under(bottomEditor, "buttonRow").size(), 10);
  EXPECT_EQ(addText(bottomEditor), "Reached max 9 buttons");
  // The limit is 9, so going from 10 to 9 still shows the maximum text. Only the second removal,
  // down to 8, brings the add button back.
  clickFirst(bottomEditor, "remove");
  EXPECT_EQ(settings().bottomButtons().size(), 9);
  EXPECT_EQ(settings().bottomButtons().first().id, bottom[1].id);
  EXPECT_EQ(addText(bottomEditor), "Reached max 9 buttons");
  clickFirst(bottomEditor, "remove");
  EXPECT_EQ(addText(bottomEditor), "Add button (8/9)");
  EXPECT_EQ(under(bottomEditor, "buttonRow").size(), 8);

  // The header emptied: only the add button.
  QQuickItem* header = editor("header");
  while (QQuickItem* remove = first(header, "remove")) press(remove);
  EXPECT_TRUE(settings().headerButtons().isEmpty());
  EXPECT_EQ(addText(header), "Add button (0/6)");
  EXPECT_FALSE(first(header, "buttonList"));
}

TEST_F(ButtonsTabTest, RestoreAndSharedIdentities) {
  NotchStrip header = strip(2);
  header[1].id = header[0].id;  // only stored data can do this
  header << NotchButton::make("eye", NotchAction::make(NotchAction::Kind::toggleWaveform));
  settings().setHeaderButtons(header);
  const NotchStrip right = settings().rightButtons();
  ASSERT_TRUE(openTab());
  QQuickItem* e = editor("header");
  clickFirst(e, "remove");
  // Removal goes by id, not by position. The first two buttons share one, so a single click takes
  // both and 3 become 1.
  ASSERT_EQ(settings().headerButtons().size(), 1);
  EXPECT_EQ(settings().headerButtons().first().symbol, "eye");

  // Ids are left out of the comparison because a restore creates new ones, as the last loop
  // checks.
  auto sameButtons = [](const NotchStrip& a, const NotchStrip& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
      if (a[i].symbol != b[i].symbol || a[i].action != b[i].action) return false;
    return true;
  };
  clickFirst(e, "restoreDefaults");
  const NotchStrip once = settings().headerButtons();
  EXPECT_TRUE(sameButtons(once, defaultHeader()));
  clickFirst(e, "restoreDefaults");
  const NotchStrip twice = settings().headerButtons();
  EXPECT_TRUE(sameButtons(twice, defaultHeader()));
  for (qsizetype i = 0; i < once.size(); ++i) EXPECT_NE(once[i].id, twice[i].id);
  EXPECT_EQ(settings().rightButtons(), right);  // only this strip changes
}

TEST_F(ButtonsTabTest, IconPickerMarksTheChoiceAndClosesOnIt) {
  NotchStrip header;
  header << NotchButton::make("pin", NotchAction::make(NotchAction::Kind::togglePin))
         << NotchButton::make("keyboard", NotchAction::make(NotchAction::Kind::lockKeyboard));
  settings().setHeaderButtons(header);
  ASSERT_TRUE(openTab());
  QQuickItem* e = editor("header");
  // Top-to-bottom order matches the strip, so pickers[0] belongs to "pin" and pickers[1] to
  // "keyboard".
  const QList<QQuickItem*> pickers = ordered(e, "iconPicker");
  ASSERT_EQ(pickers.size(), 2);
  QQuickItem* picker = pickers[0];
  press(picker);
  ASSERT_TRUE(picker->property("show").toBool());
  QQuickItem* grid = nullptr;
  // The symbol cells are looked up from the window's root, not from the editor, and may take a
  // moment to appear. The lambda keeps the cell it finds for the click below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (grid = first(picker->window()->contentItem(), "symbol.pin.fill")) != nullptr; },
                              kPatienceMs));
  EXPECT_TRUE(first(picker->window()->contentItem(), "symbol.pin")->property("chosen").toBool());
  click(grid);
  EXPECT_EQ(settings().headerButtons().first().symbol, "pin.fill");
  EXPECT_FALSE(picker->property("show").toBool());
  // The same picker is used after the write, so its row has to survive a change of symbol.
  click(picker);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first(picker->window()->contentItem(), "symbol.pin.fill") != nullptr; }, kPatienceMs));
  EXPECT_TRUE(first(picker->window()->contentItem(), "symbol.pin.fill")->property("chosen").toBool());
  EXPECT_FALSE(first(picker->window()->contentItem(), "symbol.pin")->property("chosen").toBool());
  // Clicking the picker while it is open closes it without a choice.
  click(picker);
  EXPECT_FALSE(picker->property("show").toBool());

  // A symbol the grid lacks stays as it is and marks no cell; the button
  // shows it (or its fallback) unchanged.
  NotchStrip odd = settings().headerButtons();
  odd[1].symbol = "not.a.symbol";
  // This write bypasses the tab, so the open picker has to follow a change made elsewhere.
  settings().setHeaderButtons(odd);
  EXPECT_EQ(pickers[1]->property("symbol").toString(), "not.a.symbol");
  EXPECT_EQ(settings().headerButtons()[1].symbol, "not.a.symbol");
}

TEST_F(ButtonsTabTest, ActionEditorWritesThroughTheStrip) {
  NotchStrip bottom;
  // One button has a page and the other an app text, so the two editors show different second
  // controls.
  bottom << NotchButton::make("timer", NotchAction::openView("pomodoro"))
         << NotchButton::make("link", NotchAction::launchApp(""));
  settings().setBottomButtons(bottom);
  ASSERT_TRUE(openTab());
  QQuickItem* e = editor("bottom");
  const QList<QQuickItem*> editors = ordered(e, "actionEditor");
  ASSERT_EQ(editors.size(), 2);

  QQuickItem* kindMenu = first(editors[0], "kindMenu");
  QQuickItem* pageMenu = first(editors[0], "pageMenu");
  ASSERT_TRUE(kindMenu && pageMenu);
  EXPECT_FALSE(first(editors[0], "payloadField"));
  // Without a photo server: eleven pages, no Photos.
  const QVariantList pages = pageMenu->property("options").toList();
  EXPECT_EQ(pages.size(), 11);
  EXPECT_EQ(pageMenu->property("displayText").toString(), "Pomodoro");
  // Emits the menu's signal directly with an option value, without opening the menu.
  QMetaObject::invokeMethod(kindMenu, "picked", Q_ARG(QVariant, "refresh"));
  EXPECT_TRUE(settings().bottomButtons()[0].action == NotchAction::make(NotchAction::Kind::refreshNowPlaying));
  EXPECT_EQ(kindMenu->property("displayText").toString(), "Reload music");
  // The held pointer is asked, because first() would skip a hidden menu.
  EXPECT_FALSE(pageMenu->isVisible());

  // Typing into "Open app": one write per keystroke, the field keeps the
  // focus across them.
  QQuickItem* field = first(editors[1], "payloadField");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->property("placeholderText").toString(), "desktop id (e.g. org.example.App)");
  // Created after the kind change above, so it counts only the writes from typing.
  QSignalSpy writes(&settings(), &AppSettings::bottomButtonsChanged);
  press(field);
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, kPatienceMs));
  // QByteArray leaves out the literal's closing null, so exactly five keys are sent. If a write
  // rebuilt the row, the focus would go and later keys would be lost.
  for (char ch : QByteArray("org.x")) QTest::keyClick(field->window(), ch);
  EXPECT_EQ(writes.count(), 5);
  EXPECT_TRUE(settings().bottomButtons()[1].action == NotchAction::launchApp("org.x"));
  EXPECT_TRUE(field->hasActiveFocus());
  EXPECT_EQ(first(editors[1], "kindMenu")->property("displayText").toString(), "Open app");
}

TEST_F(ButtonsTabTest, AMoveIsOneWriteWithEveryButton) {
  const NotchStrip right = strip(3);
  settings().setRightButtons(right);
  ASSERT_TRUE(openTab());
  QQuickItem* list = first(editor("right"), "buttonList");
  QQuickItem* handles = first(list, "handles");
  ASSERT_TRUE(list && handles);
  QList<int> sizes;
  // Records the strip's size at each write. A move done as a removal and an insertion would give 2
  // and then 3, where a single 3 is expected.
  QObject::connect(&settings(), &AppSettings::rightButtonsChanged, list,
                   [&] { sizes << int(settings().rightButtons().size()); });
  QQuickWindow* w = list->window();
  const QPointF at = handles->mapToScene(QPointF(11, 38 + 10));  // the second row's handle
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at.toPoint());
  // Small steps let the drag pass Qt's start threshold as a real one would. With rows 38 apart,
  // the pointer goes from 48 to 108, inside the third row (76 to 114).
  for (int dy = 4; dy <= 60; dy += 4) QTest::mouseMove(w, (at + QPointF(0, dy)).toPoint());
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, (at + QPointF(0, 60)).toPoint());
  EXPECT_EQ(sizes, QList<int>{3});
  const NotchStrip after = settings().rightButtons();
  ASSERT_EQ(after.size(), 3);
  // The second button lands last, so the order 0, 1, 2 becomes 0, 2, 1.
  EXPECT_EQ(after[0].id, right[0].id);
  EXPECT_EQ(after[1].id, right[2].id);
  EXPECT_EQ(after[2].id, right[1].id);
  // The saved data must hold the new order too. Data that cannot be decoded counts as an empty
  // strip and fails the comparison.
  EXPECT_EQ(decodeStrip(UserDefaults::standard().dataValue("rightButtonsJSON")).value_or(NotchStrip()), after);
}

}  // namespace
}  // namespace pebra

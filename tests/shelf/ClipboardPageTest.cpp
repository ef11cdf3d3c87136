/*
 * Checks the clipboard history as the user meets it, in three layers: the texts and icons of a
 * row, the state the page derives from its manager, and the QML view in a shown window. The page
 * holds no history of its own; its actions go to the manager, and the manager's changes come back
 * as status, rows and visible parts. Rows are named by the entry's id as text, without braces. The
 * view tests build on the page tests' fixture, so both use the same kind of manager on the
 * application's clipboard.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "shelf/ClipboardPage.h"
#include "support/FakeFrontmostApp.h"
#include "support/FakeClock.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using Content = ClipItem::Content;

// The date is in local time, so the row's time reads 9:05 in whatever zone the test runs.
ClipItem item(Content c, std::optional<QString> app = {}) {
  return ClipItem::make(std::move(c), QDateTime(QDate(2026, 3, 4), QTime(9, 5)), std::move(app));
}

// The paths need not exist. Their common folder shows that a title is made from the name alone.
QList<QUrl> files(const QStringList& names) {
  QList<QUrl> out;
  for (const QString& n : names) out << QUrl::fromLocalFile("/home/u/" + n);
  return out;
}

TEST(ClipRowLook, Titles) {
  // 298 letters and two blanks fill the 300 characters, so the b's are cut off and the blanks at
  // the end trimmed. Joining the blanks first would let one b through: 298 + 1 + 1.
  const QString cut = QString(298, 'a') + "  " + QString(100, 'b');
  struct Case {
    const char* name;
    Content content;
    QString title;
  } cases[] = {
      {"lines and runs of blanks", Content::text("a\n\n  b"), "a b"},
      {"blank at both ends", Content::text("\t x \n"), "x"},
      {"cut at 300 before joining", Content::text(cut), QString(298, 'a')},
      {"three files", Content::files(files({"a.pdf", "b.pdf", "c.pdf"})), "a.pdf +2"},
      {"a folder", Content::files({QUrl::fromLocalFile("/home/u/Music/")}), "Music"},
      {"a name's line breaks as blanks, its runs kept", Content::files(files({"a\nb\r\nc  d\u2028e"})), "a b  c  d e"},
      {"no files", Content::files({}), ""},
      {"image", Content::image("x", "image/png"), "Image"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipRow::title(item(c.content)), c.title) << c.name;
  // Characters, not UTF-16 units: a face made of two units counts once.
  const QString faces = QString::fromUtf8("\xf0\x9f\x98\x80").repeated(301);
  // 301 faces are 602 UTF-16 units. The cut leaves 300 faces; counting units would stop after 150.
  EXPECT_EQ(ClipRow::title(item(Content::text(faces))), QString::fromUtf8("\xf0\x9f\x98\x80").repeated(300));
}

TEST(ClipRowLook, SubtitlesAndIcons) {
  const QLocale locale(QLocale::English, QLocale::UnitedStates);
  // Made with the same locale as the subtitle, so the test doesn't depend on how the locale data
  // writes AM. The check below pins down the hour itself.
  const QString time = locale.toString(QTime(9, 5), QLocale::ShortFormat);
  EXPECT_TRUE(time.startsWith("9:05")) << time.toStdString();
  EXPECT_EQ(ClipRow::subtitle(item(Content::text("x"), "Editor"), locale), "Editor, " + time);
  EXPECT_EQ(ClipRow::subtitle(item(Content::text("x")), locale), time);
  EXPECT_EQ(ClipRow::icon(item(Content::text("x"))), "text.alignleft");
  EXPECT_EQ(ClipRow::icon(item(Content::image("x", "image/png"))), "photo");
  EXPECT_EQ(ClipRow::icon(item(Content::files({}))), "doc");
}

// A manager that isn't started and whose settings are empty, so the history begins switched off.
// It is declared last and so destroyed before the values it refers to; pages are locals of the
// tests and go before it.
struct Page : ::testing::Test {
  QTemporaryDir dir;
  UserDefaults defaults{dir.path() + "/defaults.json"};
  test::FakeFrontmostApp front;
  test::FakeClock clock;
  bool readable = true;
  std::unique_ptr<ClipboardManager> manager;

  void SetUp() override {
    ClipboardManager::Environment env;
    env.frontmost = &front;
    env.readable = [this] { return readable; };
    manager = std::make_unique<ClipboardManager>(QGuiApplication::clipboard(), defaults, std::move(env));
  }
};

TEST_F(Page, HeaderFollowsTheHistory) {
  ClipboardPage page;
  // The page only borrows the manager, which must outlive it.
  page.setManager(manager.get());
  EXPECT_FALSE(page.enabled());
  page.turnOn();
  EXPECT_TRUE(defaults.boolValue("clipboardHistory"));
  EXPECT_TRUE(manager->running());
  EXPECT_TRUE(page.showEmpty());
  EXPECT_FALSE(page.showClear());
  EXPECT_EQ(page.status(), "");
  // The page follows at once: the checks below run without any wait for events.
  manager->add(Content::text("one"), {});
  EXPECT_EQ(page.status(), "Click an item to copy it again");
  EXPECT_TRUE(page.showClear());
  EXPECT_TRUE(page.showList());
  EXPECT_FALSE(page.showEmpty());
  EXPECT_EQ(page.rows()->count(), 1);
  // Unreadable: the message whatever the history holds, never the empty state.
  readable = false;
  QGuiApplication::clipboard()->setText("unreadable");
  // The manager learns that it can't read only when it examines the new change, so this needs a
  // wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager->blocked(); }, test::kPatienceMs));
  // Empties the history while reading is blocked. The page must then go on showing the list with
  // its message, although there are no rows.
  page.clear();
  EXPECT_EQ(page.status(), "Pebra cannot read the clipboard on this desktop.");
  EXPECT_TRUE(page.showList());
  EXPECT_FALSE(page.showEmpty());
  page.turnOff();
  EXPECT_FALSE(page.enabled());
  EXPECT_FALSE(manager->blocked());
}

TEST_F(Page, CopiedMarkLastsItsOwnTimePerEntry) {
  ClipboardPage page;
  // Marks expire by this clock, so the test moves time itself and doesn't sleep.
  page.setQueue(&clock);
  page.setManager(manager.get());
  manager->add(Content::text("a"), {});
  manager->add(Content::text("b"), {});
  // The newest entry stands first, so "a" is at index 1 until it is copied.
  const QString a = manager->items()[1].id.toString(QUuid::WithoutBraces);
  const QString b = manager->items()[0].id.toString(QUuid::WithoutBraces);
  page.copy(a);
  EXPECT_EQ(page.copiedId(), a);
  EXPECT_EQ(manager->items()[0].id.toString(QUuid::WithoutBraces), a);  // moved up
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "a");
  EXPECT_TRUE(page.rows()->data(page.rows()->index(0), ClipRows::CopiedRole).toBool());
  clock.advance(1.0);
  // The first copy was at 0 and this one is at 1.0. The mark still ends at 1.2; had it been
  // renewed, it would last until 2.2.
  page.copy(a);  // again: the first mark still ends at 1.2 s
  clock.advance(0.2);
  EXPECT_EQ(page.copiedId(), "");
  // From here b is copied at 1.2 and ends at 2.4, a at 2.2 and ends at 3.4. At 2.5 the end of b's
  // time must not take away a's mark, and at 3.4 a's own time is over.
  page.copy(b);
  clock.advance(1.0);
  page.copy(a);
  clock.advance(0.3);  // b's time is over, a's is not
  EXPECT_EQ(page.copiedId(), a);
  clock.advance(0.9);
  EXPECT_EQ(page.copiedId(), "");
  // Copying back moves entries but adds none.
  EXPECT_EQ(manager->count(), 2);
}

TEST_F(Page, RemovingAndClearingLeaveTheClipboard) {
  ClipboardPage page;
  page.setManager(manager.get());
  // The manager isn't running, so this text doesn't enter the history and just shows whether
  // removing or clearing writes to the clipboard.
  QGuiApplication::clipboard()->setText("untouched");
  manager->add(Content::text("a"), {});
  manager->add(Content::text("b"), {});
  page.remove(manager->items()[0].id.toString(QUuid::WithoutBraces));
  ASSERT_EQ(manager->count(), 1);
  EXPECT_EQ(manager->items()[0].content, Content::text("a"));
  page.clear();
  EXPECT_EQ(manager->count(), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
}

// A colour gradient, so the thumbnail is recognisable in the saved pictures. The channels stay in
// range: red reaches 159 and green 169.
QByteArray picture() {
  QImage image(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) image.setPixel(x, y, qRgb(40 + x, 90 + y, 200));
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

// Puts the QML view into a window of its own. The engine and window belong to this struct, so they
// are destroyed before the manager in the base.
struct View : Page {
  QQmlEngine engine;
  QQuickWindow window;
  QQuickItem* view = nullptr;

  void load(int columns) {
    QQmlComponent component(&engine, qmlFile("shelf", "ClipboardView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The properties are set during creation, so the view's bindings have the manager from the
    // start. The caller owns the created object.
    QObject* obj = component.createWithInitialProperties(
        {{"clipboard", QVariant::fromValue(static_cast<QObject*>(manager.get()))}, {"columns", columns}});
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    view = qobject_cast<QQuickItem*>(obj);
    window.setColor(Qt::black);
    // The view's height of 354 plus 18 above and below; the width leaves 24 on either side.
    window.resize(760, 354 + 36);
    view->setParentItem(window.contentItem());
    view->setPosition({24, 18});
    view->setSize({760 - 48, 354});
    window.show();
    // Clicks and grabbed pictures need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // An item that was not created and one that is hidden both count as not shown. isVisible() also
  // takes the item's parents into account.
  bool shows(const char* name) {
    auto* i = view->findChild<QQuickItem*>(name);
    return i && i->isVisible();
  }
  void shot(const char* name) {
    // A picture taken during an animation would differ from run to run, so this waits and names
    // what still moves if it gives up.
    ASSERT_TRUE(test::waitUntilStill(view)) << test::movingUnder(view).join(", ").toStdString();
    EXPECT_TRUE(test::saveShot(window.grabWindow(), QString("shelf-clip/") + name));
  }
  // setParentItem() sets the visual parent but not the owner, so the view has to be deleted here,
  // while the window and engine still exist.
  void TearDown() override { delete view; }
};

TEST_F(View, IntroductionThenEmptyThenRowsInTwoColumns) {
  load(2);
  EXPECT_TRUE(shows("clipIntro"));
  EXPECT_FALSE(shows("clipTurnOff"));
  shot("intro.png");
  auto* on = view->findChild<QQuickItem*>("clipTurnOn");
  ASSERT_TRUE(on);
  // Scene coordinates are the window's coordinates, which is what mouseClick() expects.
  QTest::mouseClick(&window, Qt::LeftButton, {}, on->mapToScene({on->width() / 2, on->height() / 2}).toPoint());
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows("clipEmpty"); }, test::kPatienceMs));
  EXPECT_TRUE(shows("clipTurnOff"));
  EXPECT_FALSE(shows("clipClear"));
  shot("empty.png");

  manager->add(Content::files(files({"Report.pdf", "Budget.xlsx", "Notes.txt"})), "Files");
  manager->add(Content::image(picture(), "image/png"), "Image Viewer");
  manager->add(Content::text("Meeting notes:\n  agenda, budget and the next steps"), "Editor");
  manager->add(Content::text("https://example.org/a/long/address"), {});
  // The image was added second of four, so with the newest first it is at index 2.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->items()[2].thumbnail.isNull(); }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows("clipClear"); }, test::kPatienceMs));
  EXPECT_FALSE(shows("clipEmpty"));
  shot("rows.png");

  // A click on the third row copies it back: marked, and at the top.
  QList<QQuickItem*> buttons;
  for (QObject* o : test::objectsUnder(view))
    if (o->objectName() == "clipRowButton") buttons << static_cast<QQuickItem*>(o);
  ASSERT_EQ(buttons.size(), 4);
  // The objects may come in any order. Sorted by row and then by column, their order matches
  // items(), so buttons[2] belongs to the image: the first cell of the second row.
  std::sort(buttons.begin(), buttons.end(), [](QQuickItem* a, QQuickItem* b) {
    const QPointF pa = a->mapToScene({0, 0}), pb = b->mapToScene({0, 0});
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  // Taken before the click, because copying moves the entry to index 0.
  const QUuid third = manager->items()[2].id;
  QQuickItem* target = buttons[2];
  QTest::mouseClick(&window, Qt::LeftButton, {}, target->mapToScene({20, target->height() / 2}).toPoint());
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager->items()[0].id == third; }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (QObject* o : test::objectsUnder(view))
          if (o->objectName() == "copiedMark" && static_cast<QQuickItem*>(o)->isVisible()) return true;
        return false;
      },
      test::kPatienceMs));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
  shot("copied.png");
}

}  // namespace
}  // namespace pebra

// The photos page and the photos widget under X against the test photo
// server, with screenshots; and pictures that outlive the server.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "photos/DriveImageItem.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoMemories.h"
#include "photos/PhotosPage.h"
#include "support/FakeSecretStore.h"
#include "support/PhotoServer.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"
#include "support/TestPictures.h"

namespace pebra {
namespace {

using test::PhotoServer;
using Filter = photoList::Filter;

// `count` items, newest first, four days apart (never a year), every tenth a
// video, every seventh a favourite, the thumbnails of the first 200 a solid
// colour (the server's pixel after them), the first a portrait whose
// thumbnail is stored turned; the last three are today's date 5, 3 and 1
// years ago.
QJsonArray library(int count) {
  // All dates count back from the current day, so the filter for today and the memories give the
  // same numbers whenever the test runs.
  const QDate today = QDate::currentDate();
  QJsonArray items;
  for (int i = 0; i < count; ++i) {
    // With 100 items the regular ones reach back 4 * 97 = 388 days, and 365 or 366 is not a
    // multiple of 4, so none of them falls on today's date a year ago.
    QDateTime when(today.addDays(-4 * (i + 1)), QTime(12, 0));
    // For a count of 100, items 97, 98 and 99 give 2 * 3 - 1 = 5, 2 * 2 - 1 = 3 and 2 * 1 - 1 = 1
    // years. With a count of 3 this applies to the whole library.
    if (i >= count - 3) when = QDateTime(today.addYears(-(2 * (count - i) - 1)), QTime(12, 0));
    const QByteArray thumb = i >= 200 ? QByteArray() : i == 0 ? test::turnedJpeg(96, 64)
                                    : test::solidJpeg(64, 64, QColor::fromHsv((i * 37) % 360, 160, 220));
    QJsonObject item{{"id", QString("p%1").arg(i)},
                     {"name", QString("IMG_%1.JPG").arg(i)},
                     {"mime", i % 10 == 9 && i < count - 3 ? "video/mp4" : "image/jpeg"},
                     {"taken_at", double(when.toMSecsSinceEpoch())}};
    if (i < 200) item.insert("thumb_b64", QString::fromLatin1(thumb.toBase64()));
    if (i % 7 == 3) item.insert("favorite", 1);
    items.append(item);
  }
  return items;
}

// The drive can be thrown away and rebuilt while the directory, keyring and defaults stay, which
// is how a restart of the application is played. Address and certificates are copied out of the
// server so that a drive can also be built after the server has gone. Tests call signIn() first,
// then show() if they need a window, and measure through the picture items and the server's
// request lines.
struct ViewsTest : ::testing::Test {
  QTemporaryDir dir;
  std::unique_ptr<PhotoServer> server;
  test::FakeSecretStore keyring;
  std::unique_ptr<UserDefaults> defaults;
  std::unique_ptr<PhotoDrive> drive;
  QUrl base;
  QList<QSslCertificate> trusted;
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> view;

  void SetUp() override {
    if (!PhotoServer::available()) GTEST_SKIP() << "needs /usr/bin/python3 and openssl";
    server = std::make_unique<PhotoServer>();
    ASSERT_TRUE(server->ok());
    base = server->base();
    trusted = server->authorities();
    defaults = std::make_unique<UserDefaults>(dir.path() + "/defaults.json");
  }
  void TearDown() override {
    if (view) view->setParentItem(nullptr);
    view.reset();
    drive.reset();
  }
  // The view goes before the drive it points to, and the old drive before the new one, so that two
  // drives never work on the same folders. The new one finds whatever the old one left there.
  void relaunch() {
    view.reset();
    drive.reset();
    PhotoDrive::Environment env;
    env.address = base;
    env.secrets = &keyring;
    env.defaults = defaults.get();
    env.folder = dir.path() + "/data/Pebra";
    env.cacheFolder = dir.path() + "/cache/Pebra/photos";
    env.authorities = trusted;
    drive = std::make_unique<PhotoDrive>(env);
  }
  // The library is put on the server before signing in, because the sign-in fetches the list that
  // is counted below.
  void signIn(int count) {
    ASSERT_TRUE(server->setItems(library(count)));
    relaunch();
    drive->signIn("pw");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
    ASSERT_TRUE(drive->signedIn());
    ASSERT_EQ(drive->photoCount(), count);
  }
  void show(const char* name, QSize size) {
    QQmlComponent component(&engine, qmlFile("photos", name));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    view.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"drive", QVariant::fromValue(static_cast<QObject*>(drive.get()))}})));
    ASSERT_TRUE(view);
    view->setParentItem(window.contentItem());
    view->setSize(size);
    view->setPosition({20, 20});
    window.setColor(Qt::black);
    // A margin of 20 px on each side, so the page gets a 960 by 476 window and the widget one of
    // 340 by 112.
    window.resize(size + QSize(40, 40));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // Delegates are items of the list without being its QObject children.
  static void collect(QQuickItem* item, QList<DriveImageItem*>& out) {
    if (auto* p = qobject_cast<DriveImageItem*>(item)) out << p;
    for (QQuickItem* child : item->childItems()) collect(child, out);
  }
  QList<DriveImageItem*> pictures() const {
    QList<DriveImageItem*> out;
    collect(view.get(), out);
    return out;
  }
  // Counts what is visible and has its picture at this moment; the number can fall again when the
  // filter changes.
  int loaded() const {
    int n = 0;
    for (auto* p : pictures()) n += p->isVisible() && p->loaded() ? 1 : 0;
    return n;
  }
  // Counts requests rather than pictures, so a thumbnail asked for twice counts twice. It needs
  // the server to be alive.
  int thumbnails() const {
    int n = 0;
    for (const QString& line : server->lines()) n += line.endsWith("/thumbnail") ? 1 : 0;
    return n;
  }
  void shoot(const QString& name) {
    ASSERT_TRUE(test::waitUntilStill(view.get()));
    window.update();
    QTest::qWait(50);  // a frame
    EXPECT_TRUE(test::saveShot(window.grabWindow(), "photos/" + name + ".png"));
  }
  PhotosPage* page() const { return view->property("model").value<PhotosPage*>(); }
};

TEST_F(ViewsTest, ThePageByFilter) {
  signIn(100);
  show("PhotosView", {920, 436});
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded() >= 16; }, test::kPatienceMs));
  EXPECT_EQ(page()->statusText(), "100 items");
  // Lazy rows: the cells far below the view are never built.
  EXPECT_LT(thumbnails(), 100);
  shoot("all");

  struct Case {
    Filter filter;
    const char* name;
    int shown;
  };
  // Expected counts for 100 items: the three memories, the favourites 3, 10, 17 and so on up to
  // 94, which are 14, and then the whole list again.
  const Case cases[] = {{Filter::today, "today", 3}, {Filter::favorites, "favorites", 14}, {Filter::all, "all-again", 100}};
  for (const Case& c : cases) {
    page()->setFilter(c.filter);
    EXPECT_EQ(page()->shownCount(), c.shown) << c.name;
    // Three loaded pictures are enough here, since the smallest case has no more than that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded() >= std::min(c.shown, 3); }, test::kPatienceMs)) << c.name;
    auto* list = view->findChild<QQuickItem*>("photosList");
    ASSERT_TRUE(list);
    // A list view's content need not begin at 0, so its top is originY; each change of filter must
    // bring the list back there.
    EXPECT_EQ(list->property("contentY").toDouble(), list->property("originY").toDouble()) << c.name;
    shoot(c.name);
  }

  // A photo opened: the grid stays in place, transparent.
  page()->open(QVariant::fromValue(drive->photos().first()));
  auto* grid = view->findChild<QQuickItem*>("photosGrid");
  EXPECT_EQ(grid->opacity(), 0);
  // A transparent item would still take clicks, so the grid has to be disabled as well.
  EXPECT_FALSE(grid->isEnabled());
  // Taking the page off screen closes the viewer and forgets the pictures.
  view->setVisible(false);
  EXPECT_FALSE(drive->opened());
  EXPECT_EQ(drive->images().count(), 0);
}

TEST_F(ViewsTest, TenThousandItemsAskOnlyForTheThumbnailsInView) {
  signIn(10000);
  show("PhotosView", {920, 436});
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded() >= 16; }, test::kPatienceMs));
  // Requests may still be going out when the first 16 pictures are in; the count is taken once the
  // view has settled.
  ASSERT_TRUE(test::waitUntilStill(view.get()));
  EXPECT_LT(thumbnails(), 200);
}

TEST_F(ViewsTest, TheWidget) {
  signIn(100);
  show("PhotosWidget", {300, 72});
  auto* model = view->property("model").value<PhotosWidgetModel*>();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->list().size(), 3);  // this day 1, 3 and 5 years ago
  // Three memories are in the list, but the widget shows one picture at a time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded() == 1; }, test::kPatienceMs));
  EXPECT_TRUE(model->title().endsWith("ago")) << model->title().toStdString();
  shoot("widget");
}

TEST_F(ViewsTest, PicturesOutliveTheServerAndARelaunch) {
  signIn(3);
  // Turns the callback into a return value. The optional separates "no answer yet" from an answer
  // with a null image, which is a valid result for a picture that cannot be had.
  auto picture = [&](const QString& id, int pixels) {
    std::optional<QImage> got;
    DrivePhoto p;
    p.id = id;
    drive->image(p, pixels, [&](QImage i) { got = i; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
    return got.value_or(QImage());
  };
  // The portrait stored turned comes out upright: 64 wide, 96 tall.
  const QImage upright = picture("p0", 240);
  ASSERT_EQ(upright.size(), QSize(64, 96));
  // The size alone would also fit a picture turned the wrong way round; a red pixel near the top
  // edge shows which end is up.
  EXPECT_GT(QColor(upright.pixel(32, 10)).red(), 200);
  // Fetching p1 now is what stores it for the steps below; p2 is deliberately left out.
  EXPECT_EQ(picture("p1", 240).size(), QSize(64, 64));
  server.reset();
  // With the server gone and the pictures in memory dropped, only the copy on disk can answer.
  drive->images().clear();
  EXPECT_EQ(picture("p1", 240).size(), QSize(64, 64));
  relaunch();
  // Signed in straight after construction, with no server to ask: the state comes from what the
  // earlier drive stored.
  ASSERT_TRUE(drive->signedIn());
  EXPECT_EQ(picture("p1", 240).size(), QSize(64, 64));
  EXPECT_TRUE(picture("p2", 240).isNull());  // never seen
}

}  // namespace
}  // namespace pebra

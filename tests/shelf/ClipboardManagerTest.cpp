/*
 * Exercises ClipboardManager through the application's own clipboard, with the frontmost
 * application, the time and the readability of the clipboard replaced by test values. A test puts
 * data on the clipboard, waits until the manager has examined the latest change, then looks at
 * items(), where the newest entry stands first. Some tests skip the clipboard and call add() or
 * setItems() to fill the history directly. The settings live in a temporary folder, so stored
 * limits and the on/off switch start empty for each test.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include "core/UserDefaults.h"
#include "shelf/ClipboardManager.h"
#include "support/FakeFrontmostApp.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using Content = ClipItem::Content;
using test::FakeFrontmostApp;

// Encodes a solid image in memory. The buffer writes into out, and it must be open before save()
// can use it.
QByteArray png(int w, int h, QColor color = Qt::red) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

// Sets the bytes under the given type names unchanged, so a test can offer types or contents that
// setText() would not produce. The caller gets a raw pointer and must hand it to an owner, here
// the clipboard by way of offer().
QMimeData* mime(std::initializer_list<std::pair<QString, QByteArray>> formats) {
  auto* d = new QMimeData;
  for (const auto& [type, data] : formats) d->setData(type, data);
  return d;
}

// Data that, while it is read, tells of a new change (as a nested event
// loop under X11 can).
class ChangingMime : public QMimeData {
 public:
  // Mutable because retrieveData() is const. It counts only the reads of text/plain.
  mutable int reads = 0;

 protected:
  QVariant retrieveData(const QString& type, QMetaType meta) const override {
    // The first read of the text announces a change from inside the read. The counter has then
    // moved on, so the second read is quiet; without that condition each read would cause another
    // one.
    if (type == QLatin1String("text/plain") && reads++ == 0) emit QGuiApplication::clipboard()->dataChanged();
    return QMimeData::retrieveData(type, meta);
  }
};

struct Recorder : ::testing::Test {
  QTemporaryDir dir;
  UserDefaults defaults{dir.path() + "/defaults.json"};
  FakeFrontmostApp front;
  // Captured through this in make(), so a test that assigns a later time changes what the manager
  // sees from then on.
  QDateTime clock = QDateTime(QDate(2026, 3, 4), QTime(9, 5), Qt::UTC);
  bool readable = true;
  // Declared last so that it is destroyed first: the manager holds references to defaults, front,
  // clock and readable, which must outlive it.
  std::unique_ptr<ClipboardManager> m;

  void SetUp() override { front.front = FakeFrontmostApp::app("org.example.Editor", "Editor"); }

  // The setting is written before the manager is built, so it finds the switch as the test wants
  // it. With start false the test can put something on the clipboard first. Calling make() again
  // replaces m, so references from an earlier call are dead.
  ClipboardManager& make(bool enabled = true, bool start = true) {
    defaults.setValue("clipboardHistory", enabled);
    ClipboardManager::Environment env;
    env.frontmost = &front;
    env.now = [this] { return clock; };
    env.readable = [this] { return readable; };
    m = std::make_unique<ClipboardManager>(QGuiApplication::clipboard(), defaults, std::move(env));
    if (start) m->start();
    return *m;
  }
  // Offers data and lets the history examine it.
  void offer(QMimeData* data) {
    // The clipboard takes ownership of the data, so callers don't delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    settle();
  }
  void offerText(const QString& text) {
    auto* d = new QMimeData;
    d->setText(text);
    offer(d);
  }
  void settle() {
    // Waits until the last examined change is the latest one. A manager that is not running
    // examines nothing, so the wait ends at once instead of timing out. A failed ASSERT leaves
    // just this helper; the test itself goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m->running() || m->lastChange() == m->changeCount(); },
                                test::kPatienceMs));
    QCoreApplication::processEvents();
  }
  QStringList texts() const {
    QStringList out;
    // Entries without text get a placeholder, so the list keeps one string per entry and the
    // positions match items().
    for (const ClipItem& i : m->items()) out << (i.content.asText() ? i.content.asText()->text : QString("<other>"));
    return out;
  }
};

// Checks the recording rule alone, with no clipboard or manager: offered types, application id and
// window classes go in, yes or no comes out. Each refusal has one reason to refuse, while its
// other inputs are acceptable where they are given.
TEST(ClipboardPrivacy, MayRecord) {
  const QStringList plain{"text/plain"};
  struct Case {
    const char* name;
    QStringList types;
    std::optional<QString> app;
    QStringList classes;
    bool allowed;
  } cases[] = {
      {"no types", {}, "org.example.Editor", {}, false},
      {"concealed", {"text/plain", "org.nspasteboard.ConcealedType"}, "org.example.Editor", {}, false},
      {"secret hint", {"text/plain", "x-kde-passwordManagerHint"}, "org.example.Editor", {}, false},
      {"no app", plain, std::nullopt, {}, false},
      {"empty app id", plain, QString(), {}, false},
      {"blocked id, any case", plain, "org.KeePassXC.KeePassXC", {}, false},
      {"blocked window class", plain, "org.example.Vault", {"bitwarden", "Vault"}, false},
      {"keyring manager", plain, "org.gnome.seahorse.Application", {}, false},
      {"plain", plain, "org.example.Editor", {"editor", "Editor"}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClipboardManager::mayRecord(c.types, c.app, c.classes), c.allowed) << c.name;
}

// "before" is on the clipboard when start() runs and must count as already seen. The single read
// of the frontmost application shows that it wasn't even considered for recording.
TEST_F(Recorder, SkipsWhatIsThereAtStartAndRecordsTheNextCopy) {
  make(true, false);
  offerText("before");
  m->start();
  settle();
  EXPECT_TRUE(m->items().isEmpty());
  offerText("after");
  ASSERT_EQ(texts(), QStringList{"after"});
  EXPECT_EQ(m->items()[0].appName, "Editor");
  EXPECT_EQ(m->items()[0].date, clock);
  EXPECT_EQ(front.reads, 1);  // the frontmost application is asked once per change, never in between
}

// Copying a known text again moves its entry up instead of adding one, but the entry takes a new
// id and date. Code that holds on to an id across a repeated copy therefore loses the entry.
TEST_F(Recorder, SameTextTwiceIsOneEntryWithTheSecondIdAndDate) {
  make();
  offerText("one");
  offerText("two");
  const QUuid firstId = m->items()[1].id;
  clock = clock.addSecs(60);
  offerText("one");
  EXPECT_EQ(texts(), (QStringList{"one", "two"}));
  EXPECT_NE(m->items()[0].id, firstId);
  EXPECT_EQ(m->items()[0].date, clock);
}

// Three refusals in turn: a marked type, a blocked window name under a harmless id, and no
// application at all. A refused change must still count as examined; otherwise check() with an
// allowed application would record "nobody's", which is still on the clipboard.
TEST_F(Recorder, RefusedCopiesAreNotRecordedLaterEither) {
  make();
  offer(mime({{"text/plain", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}}));
  front.front = FakeFrontmostApp::app("org.example.Vault");
  front.front->instance = "keepassxc";
  offerText("from a password manager");
  front.front.reset();  // the root has the focus
  offerText("nobody's");
  front.front = FakeFrontmostApp::app("org.example.Editor");
  m->check(front.front);  // nothing new on the clipboard: nothing is read again
  EXPECT_TRUE(m->items().isEmpty());
  offerText("fine");
  EXPECT_EQ(texts(), QStringList{"fine"});
}

TEST_F(Recorder, ReadsFilesThenTextThenImages) {
  make();
  // Files win over their names as text; only local files count.
  auto* files = new QMimeData;
  // The web link is dropped and the two local files remain, in their order.
  files->setUrls({QUrl("https://example.org/x"), QUrl::fromLocalFile("/tmp/a.pdf"), QUrl::fromLocalFile("/tmp/b.pdf")});
  files->setText("a.pdf b.pdf");
  offer(files);
  ASSERT_EQ(m->count(), 1);
  ASSERT_TRUE(m->items()[0].content.asFiles());
  EXPECT_EQ(m->items()[0].content.asFiles()->urls,
            (QList<QUrl>{QUrl::fromLocalFile("/tmp/a.pdf"), QUrl::fromLocalFile("/tmp/b.pdf")}));
  // Only remote links: the text is taken.
  auto* link = new QMimeData;
  link->setUrls({QUrl("https://example.org/x")});
  link->setText("https://example.org/x");
  offer(link);
  EXPECT_EQ(texts().first(), "https://example.org/x");
  // Blank text with a PNG: the image; the same bytes as TIFF are another entry.
  const QByteArray bytes = png(4, 4);
  // Text made of blanks alone counts as no text, so the image is reached.
  offer(mime({{"text/plain", " \n\t "}, {"image/png", bytes}}));
  // The type is part of an entry's identity: equal bytes under another type don't merge. With the
  // files and the link that makes four entries.
  offer(mime({{"image/tiff", bytes}}));
  ASSERT_EQ(m->count(), 4);
  EXPECT_EQ(m->items()[0].content, Content::image(bytes, "image/tiff"));
  EXPECT_EQ(m->items()[1].content, Content::image(bytes, "image/png"));
}

TEST_F(Recorder, TextOverTheCapRecordsNothingEvenWithAnImage) {
  make();
  // One byte over the cap. The small image would fit, but text that is too long ends the
  // examination rather than passing on to the next kind.
  offer(mime({{"text/plain", QByteArray(ClipboardManager::kItemCap + 1, 'a')}, {"image/png", png(2, 2)}}));
  EXPECT_TRUE(m->items().isEmpty());
  // Exactly at the cap, counted in UTF-8 bytes: "é" is two.
  offer(mime({{"text/plain;charset=utf-8", QString(ClipboardManager::kItemCap / 2, QChar(0xE9)).toUtf8()}}));
  EXPECT_EQ(m->count(), 1);
  // Half the cap in characters at two bytes each gives exactly the cap, which is still accepted.
  EXPECT_EQ(m->items()[0].bytes, ClipboardManager::kItemCap);
}

TEST_F(Recorder, BudgetDropsTheOldestAndKeepsTheNewest) {
  make();
  // Seven images of 10 million bytes make 70 million. The next one of 60 million brings 130, so
  // 'a' is dropped and 120 remain, with 'b' as the oldest.
  for (int i = 0; i < 7; ++i) m->add(Content::image(QByteArray(10'000'000, char('a' + i)), "image/png"), {});
  m->add(Content::image(QByteArray(60'000'000, 'z'), "image/png"), {});
  qint64 sum = 0;
  for (const ClipItem& i : m->items()) sum += i.bytes;
  EXPECT_LE(sum, ClipboardManager::kBudget);
  ASSERT_EQ(m->count(), 7);  // 60 + 6 x 10: the oldest went
  EXPECT_EQ(m->items()[0].bytes, 60'000'000);
  EXPECT_EQ(m->items().last().content.asImage()->data.at(0), 'b');
  // The oldest goes first, whatever its kind.
  m->setItems({});
  // 60 + 64 million fit together. The third entry makes 188, and dropping the text leaves 128,
  // which fits again.
  m->add(Content::text(QString(60'000'000, 'x')), {});
  m->add(Content::image(QByteArray(64'000'000, 'y'), "image/png"), {});
  m->add(Content::image(QByteArray(64'000'000, 'w'), "image/png"), {});
  ASSERT_EQ(m->count(), 2);
  EXPECT_EQ(m->items()[0].content.asImage()->data.at(0), 'w');
}

TEST_F(Recorder, LimitIsClampedStoredAndTrims) {
  struct Case {
    std::optional<qint64> stored;
    int read;
  } reads[] = {{std::nullopt, 50}, {3, 10}, {30, 30}, {99, 50}};
  for (const Case& c : reads) {
    if (c.stored) defaults.setValue("clipboardLimit", *c.stored);
    else defaults.remove("clipboardLimit");
    // A new manager per case, because this checks how the stored value is read: nothing stored
    // gives 50, 3 is raised to 10 and 99 lowered to 50.
    EXPECT_EQ(make().limit(), c.read) << (c.stored ? *c.stored : -1);
  }
  // The last manager was made with 99 stored, so its limit is 50 and all 30 texts stay until the
  // limit is lowered.
  for (int i = 0; i < 30; ++i) m->add(Content::text(QString::number(i)), {});
  struct Set {
    int value, limit;
  } sets[] = {{5, 10}, {80, 50}, {20, 20}};
  for (const Set& s : sets) {
    m->setLimit(s.value);
    EXPECT_EQ(m->limit(), s.limit);
    // The clamped value is stored, not the one passed in: 5 is written as 10.
    EXPECT_EQ(defaults.integerValue("clipboardLimit"), s.limit);
  }
  EXPECT_EQ(m->count(), 10);  // trimmed by the 10, kept by the 50 and the 20
  EXPECT_EQ(texts().first(), "29");
}

TEST_F(Recorder, CopyBackKeepsTheEntryAndIsNeverRecorded) {
  make();
  offerText("first");
  offerText("second");
  // A copy, not a reference, since copying back reorders the list. The clock then moves on so that
  // a newly dated entry would show.
  const ClipItem first = m->items()[1];
  clock = clock.addSecs(300);
  m->copy(first);
  settle();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first");
  ASSERT_EQ(texts(), (QStringList{"first", "second"}));
  EXPECT_EQ(m->items()[0].id, first.id);
  EXPECT_EQ(m->items()[0].date, first.date);
  // A late notice of the same write finds it tagged.
  emit QGuiApplication::clipboard()->dataChanged();
  settle();
  EXPECT_EQ(m->count(), 2);
  // An entry removed meanwhile still fills the clipboard; the list stays.
  const ClipItem second = m->items()[1];
  // Takes "second" out of the history while the test still holds its own copy of the entry.
  m->setItems({m->items()[0]});
  m->copy(second);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "second");
  EXPECT_EQ(texts(), QStringList{"first"});
  // Written back as the same types; files for file managers too.
  std::unique_ptr<QMimeData> files(ClipboardManager::mimeFor(Content::files({QUrl::fromLocalFile("/tmp/a b.pdf")})));
  EXPECT_EQ(files->urls(), QList<QUrl>{QUrl::fromLocalFile("/tmp/a b.pdf")});
  // The first line is the operation, then the encoded address, with no line break at the end.
  EXPECT_EQ(files->data("x-special/gnome-copied-files"), "copy\nfile:///tmp/a%20b.pdf");
  std::unique_ptr<QMimeData> text(ClipboardManager::mimeFor(Content::text("é")));
  EXPECT_EQ(text->data("text/plain;charset=utf-8"), "\xc3\xa9");
}

TEST_F(Recorder, CopyBackWorksWithRecordingOff) {
  make(false);
  EXPECT_FALSE(m->running());
  ClipItem item = ClipItem::make(Content::image(png(3, 3), "image/png"), clock, {});
  // The entry was never in the history, and the manager isn't running; writing to the clipboard
  // depends on neither.
  m->copy(item);
  ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("image/png"), item.content.asImage()->data);
}

TEST_F(Recorder, AChangeDuringTheReadIsExaminedNext) {
  make();
  auto* changing = new ChangingMime;
  changing->setText("read twice");
  offer(changing);
  // The first read was dropped; the change it noticed read it again.
  EXPECT_EQ(changing->reads, 2);
  EXPECT_EQ(texts(), QStringList{"read twice"});
}

TEST_F(Recorder, OffEmptiesAndOnSkipsWhatIsThere) {
  make();
  offerText("kept");
  readable = false;
  // An unreadable clipboard sets blocked() but leaves the existing history alone.
  offerText("unreadable");
  EXPECT_TRUE(m->blocked());
  EXPECT_EQ(texts(), QStringList{"kept"});
  QSignalSpy items(m.get(), &ClipboardManager::itemsChanged);
  m->setEnabled(false);
  EXPECT_FALSE(defaults.boolValue("clipboardHistory"));
  EXPECT_TRUE(m->items().isEmpty());
  EXPECT_FALSE(m->blocked());
  EXPECT_EQ(items.count(), 1);
  // Readable again, so that being switched off is the one reason why the next text isn't recorded.
  readable = true;
  offerText("while off");
  EXPECT_TRUE(m->items().isEmpty());
  // "while off" is still on the clipboard now; switching on treats it as seen, as start() does.
  m->setEnabled(true);
  EXPECT_TRUE(defaults.boolValue("clipboardHistory"));
  settle();
  EXPECT_TRUE(m->items().isEmpty());
  offerText("on again");
  EXPECT_EQ(texts(), QStringList{"on again"});
}

TEST_F(Recorder, ImagesGetAThumbnailByTheirId) {
  make();
  offer(mime({{"image/png", png(400, 200)}}));
  offer(mime({{"image/png", "not an image"}}));
  ASSERT_EQ(m->count(), 2);
  const QUuid id = m->items()[1].id;
  // Thumbnails arrive after the entry is recorded, so the test waits. The entry keeps its id and
  // position when the picture is filled in.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m->items()[1].thumbnail.isNull(); }, test::kPatienceMs));
  EXPECT_EQ(m->items()[1].id, id);
  // 400 x 200 shrinks by 0.4 to 160 x 80, keeping its proportions. A picture of 20 x 10 is below
  // that size and isn't enlarged.
  EXPECT_EQ(m->items()[1].thumbnail.size(), QSize(160, 80));
  EXPECT_TRUE(m->items()[0].thumbnail.isNull());  // recorded all the same
  EXPECT_EQ(ClipboardManager::thumbnail(png(20, 10))->size(), QSize(20, 10));
  EXPECT_FALSE(ClipboardManager::thumbnail("junk"));
}

TEST(ClipboardSizes, Utf8LengthWithoutEncoding) {
  // The lengths are 0, 3, 2 + 3 = 5 and 4 + 1 = 5. The last string holds a surrogate pair, which
  // makes four bytes together and not three for each half.
  for (const QString& s : {QString(), QString("abc"), QString("é€"), QString::fromUtf8("\xf0\x9f\x98\x80x")})
    EXPECT_EQ(utf8Length(s), s.toUtf8().size()) << s.toStdString();
}

}  // namespace
}  // namespace pebra

// The translation page and the quick-translate card as drawn, offscreen:
// column order, the buttons' states, the layout editor's static text, the
// hint, and screenshots of both.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "core/Qml.h"
#include "notch/blocks/LayoutMeasure.h"
#include "support/FakeWindowShaper.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"
#include "translate/QuickTranslatePopup.h"
#include "translate/TranslateFixture.h"
#include "translate/TranslatePage.h"

using namespace pebra;
using test::FakeTranslation;

namespace {

// Loads the real QML view into a window over the fixture's model and fake engine, then reads items
// by their object names. Most tests call load(), act through keys, clicks or the model, advance
// the clock past the debounce and wait for the event loop before answering the engine. Screenshots
// are taken after the picture has come to rest. The card test skips load() and builds its own
// popup.
class TranslateViewTest : public test::TranslateFixture {
 protected:
  void SetUp() override {
    TranslateFixture::SetUp();
    model = makeModel();
  }
  // setParentItem() gives the page a visual parent, not an owner, so it is deleted here, and
  // before the model it is bound to. Without load() the pointer is null and the delete does
  // nothing.
  void TearDown() override {
    delete page;
    model.reset();
    TranslateFixture::TearDown();
  }
  // The order of parts is the order of the columns. A failed ASSERT leaves only this function, not
  // the calling test, and may leave page null, which item() does not check.
  void load(const QStringList& parts = {"source", "target"}, bool editing = false) {
    QQmlComponent component(&qml, pebra::qmlFile("translate", "TranslateView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Passed as initial properties so that the view's bindings find the model and parts from their
    // first evaluation.
    QObject* obj = component.createWithInitialProperties(
        {{"model", QVariant::fromValue<QObject*>(model.get())}, {"parts", parts}});
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    page = qobject_cast<QQuickItem*>(obj);
    // Switched on before the page joins the window, so it is never shown in its normal state
    // first.
    if (editing) LayoutMeasure::of(page, true)->setEditing(true);
    page->setParentItem(window.contentItem());
    window.setColor(Qt::black);
    window.resize(920, 240);
    // Margins of 24 at the sides and 12 above and below leave the page 872 by 216.
    page->setPosition({24, 12});
    page->setSize({920 - 48, 240 - 24});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // Searches the whole object tree and gives null for an unknown name.
  QQuickItem* item(const char* name) const { return page->findChild<QQuickItem*>(name); }
  // Scene coordinates make items comparable even when they sit in different columns; -1 stands for
  // a missing item.
  qreal sceneX(const char* name) const {
    QQuickItem* i = item(name);
    return i ? i->mapToScene(QPointF(0, 0)).x() : -1;
  }
  bool shotOf(const QString& name) {
    EXPECT_TRUE(test::waitUntilStill(page));
    return test::saveShot(window.grabWindow(), name);
  }

  std::unique_ptr<TranslateModel> model;
  QQmlEngine qml;
  QQuickWindow window;
  QQuickItem* page = nullptr;
};

}  // namespace

TEST_F(TranslateViewTest, TypingTranslatesAndTheResultShows) {
  load();
  QQuickItem* editor = item("editor");
  ASSERT_TRUE(editor);
  EXPECT_TRUE(item("placeholder")->isVisible());
  EXPECT_FALSE(item("clearButton")->isVisible());
  EXPECT_FALSE(item("againButton")->isEnabled());
  EXPECT_FALSE(item("copyButton")->isEnabled());
  EXPECT_DOUBLE_EQ(item("copyButton")->opacity(), 0.3);

  // Key events sent to the window go to the item with active focus, so without this the typed text
  // would miss the editor.
  editor->forceActiveFocus();
  for (const QChar ch : QStringLiteral("The cat is on the table.")) QTest::keyClick(&window, ch.toLatin1());
  EXPECT_EQ(model->sourceText(), "The cat is on the table.");
  EXPECT_FALSE(item("placeholder")->isVisible());
  EXPECT_TRUE(item("clearButton")->isVisible());
  clock.advance(0.45);
  // The page serves the request from the event loop, so advancing the clock alone is not enough.
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine->requests.size() == 1u; }, test::kPatienceMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return item("progress")->isVisible(); }, test::kPatienceMs));
  engine->answerLatest(FakeTranslation::ok(QString::fromUtf8("El gato es en la mesa.")));
  // Read without waiting: an answer reaches the model and the view within the call.
  EXPECT_EQ(item("result")->property("text").toString(), QString::fromUtf8("El gato es en la mesa."));
  EXPECT_FALSE(item("progress")->isVisible());
  EXPECT_TRUE(item("copyButton")->isEnabled());
  EXPECT_DOUBLE_EQ(item("copyButton")->opacity(), 1);
  EXPECT_TRUE(shotOf("translate/page-result.png"));

  // The clear button empties the editor.
  QMetaObject::invokeMethod(item("clearButton"), "clicked");
  // Both ends are checked because the text is kept in the editor and in the model.
  EXPECT_EQ(model->sourceText(), "");
  EXPECT_EQ(editor->property("text").toString(), "");
}

TEST_F(TranslateViewTest, AMissingPairShowsTheHintInPlaceOfTheResult) {
  load();
  model->setSourceText("The cat");
  clock.advance(0.45);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->requests.empty(); }, test::kPatienceMs));
  engine->answerLatest(FakeTranslation::install("apertium-eng-spa"));
  QQuickItem* hint = item("hint");
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->property("text").toString().contains("apertium-eng-spa"));
  EXPECT_EQ(item("result")->property("text").toString(), "");
  EXPECT_TRUE(shotOf("translate/page-hint.png"));
  // In another interface language the hint follows.
  UserDefaults::standard().setValue("pebra.lang", "vi");
  // The model makes the hint from its key in the current language, so the shown text has to follow
  // without a new translation.
  EXPECT_TRUE(QTest::qWaitFor([&] { return hint->property("text").toString() == model->hint(); }, test::kPatienceMs));
  EXPECT_TRUE(model->hint().startsWith(QString::fromUtf8("Cài gói")));
  // The fixture clears only the two translate keys; a leftover language would carry over into
  // later tests.
  UserDefaults::standard().remove("pebra.lang");
}

TEST_F(TranslateViewTest, PartsInTheirOrderAndSwapOnlyWithAKnownSource) {
  load({"target", "source"});
  EXPECT_LT(sceneX("targetMenu"), sceneX("sourceMenu"));
  EXPECT_TRUE(item("swapButton")->isEnabled());
  EXPECT_DOUBLE_EQ(item("swapButton")->opacity(), 1);
  // With Auto there is no known language to become the target, so the swap is disabled and dimmed.
  model->setSourceLang(TransLang::autoEntry());
  EXPECT_FALSE(item("swapButton")->isEnabled());
  EXPECT_DOUBLE_EQ(item("swapButton")->opacity(), 0.3);
  EXPECT_EQ(item("sourceMenu")->property("name").toString(), "Auto");
  EXPECT_EQ(item("targetMenu")->property("name").toString(), QString::fromUtf8("Español"));
  EXPECT_TRUE(shotOf("translate/page-target-first.png"));
}

// A click on a language lists the page's menu; a choice sets the language.
TEST_F(TranslateViewTest, TheSourceMenuListsAutoAndTheLanguages) {
  load();
  QQuickItem* button = item("sourceMenu");
  ASSERT_TRUE(button);
  // A point 5 px in from the left edge and halfway down, mapped to the scene because the click is
  // given in window coordinates.
  QTest::mouseClick(&window, Qt::LeftButton, {}, button->mapToScene({5, button->height() / 2}).toPoint());
  QWindow* menu = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    // The menu opens as a top-level window of its own. It is recognized by its entries property,
    // since other windows may exist.
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w != &window && w->isVisible() && w->property("entries").isValid()) menu = w;
    return menu != nullptr;
  }, test::kPatienceMs));
  const QVariantList entries = menu->property("entries").toList();
  ASSERT_EQ(entries.size(), TranslatePage::languageNames().size() + 1);
  EXPECT_EQ(entries.first().toMap().value("title").toString(), QStringLiteral("Auto"));
  // The id is the table index, not the row: "1" is Vietnamese, which stands in the third row after
  // Auto and English.
  QMetaObject::invokeMethod(menu, "triggered", Q_ARG(QString, QStringLiteral("1")));
  EXPECT_EQ(model->sourceLang().name, TranslatePage::languageNames().at(1));
  menu->close();
}

TEST_F(TranslateViewTest, InsideTheLayoutEditorTheTextIsStatic) {
  model->setSourceText("Fixed text");
  load({"source", "target"}, true);
  EXPECT_FALSE(item("editor")->isVisible());
  QQuickItem* fixed = item("staticSource");
  ASSERT_TRUE(fixed && fixed->isVisible());
  EXPECT_EQ(fixed->property("text").toString(), "Fixed text");
  model->setSourceText("Changed");
  model->incrementTrigger();
  clock.advance(1);
  // Gives the page its chance to serve a request, so that the empty list below means something.
  QCoreApplication::processEvents();
  EXPECT_TRUE(engine->requests.empty());
}

TEST_F(TranslateViewTest, TheQuickTranslateCard) {
  // Installed before the popup exists and reset only after the inner block has destroyed it, so
  // the fake is in place for the popup's whole life.
  platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>());
  {
    QuickTranslatePopup popup;
    popup.present("The cat is on the table.", "es", QPointF(40, 40));
    // Answered with no clock step or event-loop turn in between, so present() has to send its
    // request at once.
    engine->answerLatest(FakeTranslation::ok(QString::fromUtf8("El gato es en la mesa.")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup, test::kPatienceMs));
    EXPECT_TRUE(test::waitUntilStill(popup.rootItem()));
    EXPECT_TRUE(test::saveShot(popup.grabWindow(), "translate/quick-card.png"));
    // The same popup is presented again, and the hint of the failed answer has to take the place
    // of the earlier result.
    popup.present("Hallo Welt", "es", QPointF(40, 40));
    engine->answerLatest({false, {}, "translate.noPair", {}});
    EXPECT_TRUE(test::waitUntilStill(popup.rootItem()));
    EXPECT_TRUE(test::saveShot(popup.grabWindow(), "translate/quick-card-hint.png"));
  }
  platform::WindowShaping::reset();
}

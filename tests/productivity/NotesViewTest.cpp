/*
 * Shows the notes view in a real window over a store on a temporary file, then compares the view's
 * properties with the store and the file. Clicks and keys go to the window, the view hands edits
 * to the store, and the store saves at once, so the file can be read right after an event. Loading
 * or selecting a note must leave the file byte for byte as it was, since filling the editor's
 * fields is not an edit.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QTest>

#include "Harness.h"
#include "core/Qml.h"
#include "notch/blocks/LayoutMeasure.h"
#include "productivity/NotesManager.h"

namespace pebra {
namespace {

class NotesViewTest : public ::testing::Test, public test::ViewHarness {
 protected:
  QTemporaryDir dir;
  QString file = dir.path() + "/notes.json";
  std::unique_ptr<NotesManager> store;

  // Members of this class are destroyed before those of its ViewHarness base, so without this the
  // store would be gone while the view still pointed to it.
  void TearDown() override {  // the view goes before the store it shows
    if (view) view->setParentItem(nullptr);
    view.reset();
  }

  // Without content no file is written, and the store starts empty.
  void open(const QByteArray& content = {}) {
    if (!content.isEmpty()) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    NotesManager::Environment env;
    env.file = file;
    store = std::make_unique<NotesManager>(env);
    QQmlComponent component(&engine, qmlFile("productivity", "NotesView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The caller owns the created object, so it goes straight into view. The properties are set as
    // part of its creation, so the view's bindings find the store from the start.
    view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"notes", QVariant::fromValue(static_cast<QObject*>(store.get()))},
         {"parts", QStringList{"list", "editor"}},
         {"textSize", 13}})));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    // This sets only the visual parent; the unique_ptr still owns the view, which is why it is
    // taken off the window by hand before it is deleted.
    view->setParentItem(window.contentItem());
    window.setColor(Qt::black);
    window.resize(640, 220);
    view->setPosition({0, 0});
    view->setSize({640, 220});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  bool shows(const QString& name) {
    // The item is looked up again at each poll, because it may be created or replaced while the
    // test waits.
    return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); }, test::kPatienceMs);
  }
  // A missing item gives an empty text as well, so an empty result alone does not prove that the
  // item is there.
  QString textOf(const QString& name) { return item(name) ? item(name)->property("text").toString() : QString(); }
  QByteArray onDisk() {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// The line breaks between the notes matter: the store saves on a single line, so even a save
// without an edit would change these bytes. The second note is empty, for the placeholder and the
// empty title.
const QByteArray kTwo = R"([
  {"id":"11111111-1111-1111-1111-111111111111","title":"Groceries","body":"\n\nmilk\neggs","modified":200},
  {"id":"22222222-2222-2222-2222-222222222222","title":"","body":"","modified":100}])";

TEST_F(NotesViewTest, EmptyStore) {
  open();
  ASSERT_TRUE(shows("notesEmpty"));
  EXPECT_EQ(item("noteCount")->property("text").toString(), "Notes: 0");
  EXPECT_EQ(item("notesEmpty")->property("text").toString(), "No notes yet");
  EXPECT_EQ(item("noteRow0"), nullptr);
  EXPECT_TRUE(shot("notes-empty.png"));
}

TEST_F(NotesViewTest, SelectsTheFirstNoteAndSavesEachEdit) {
  open(kTwo);
  ASSERT_TRUE(shows("noteEditor"));
  EXPECT_EQ(view->property("selectedID").toString(), "11111111-1111-1111-1111-111111111111");
  EXPECT_EQ(textOf("titleField"), "Groceries");
  EXPECT_EQ(textOf("bodyEdit"), "\n\nmilk\neggs");
  EXPECT_EQ(onDisk(), kTwo);  // loading the editor writes nothing
  EXPECT_TRUE(shot("notes-full.png"));

  // Typing into the body saves after each key; the row's preview follows.
  QQuickItem* body = item("bodyEdit");
  body->forceActiveFocus();
  // With the cursor at the start, the keys land before the two empty lines, so the preview turns
  // from "milk" into the typed text.
  body->setProperty("cursorPosition", 0);
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_EQ(NotesManager::decode(onDisk())->first().body, "a\n\nmilk\neggs");
  QTest::keyClick(&window, Qt::Key_B);
  EXPECT_EQ(NotesManager::decode(onDisk())->first().body, "ab\n\nmilk\neggs");
  EXPECT_EQ(store->notes().first().preview(), "ab");
  QQuickItem* row = item("noteRow0");
  ASSERT_TRUE(row);
  // Searched under the row, since a search of the whole view could find the preview of another
  // row.
  QQuickItem* preview = item("notePreview", row);
  ASSERT_TRUE(preview);
  // The store has the new text at once, but the row may take a few turns of the event loop to show
  // it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->property("text") == "ab"; }, test::kPatienceMs));

  // Another note: selecting it writes nothing.
  const QByteArray before = onDisk();
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("noteRow1")));
  EXPECT_EQ(view->property("selectedID").toString(), "22222222-2222-2222-2222-222222222222");
  EXPECT_EQ(textOf("titleField"), "");
  EXPECT_TRUE(item("bodyPlaceholder")->isVisible());
  // Both notes have passed through the editor by now, so the unchanged file covers leaving one as
  // well as loading the other.
  EXPECT_EQ(onDisk(), before);
}

TEST_F(NotesViewTest, AddAndDelete) {
  open(kTwo);
  ASSERT_TRUE(shows("addNote"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("addNote")));
  ASSERT_EQ(store->count(), 3);
  EXPECT_EQ(view->property("selectedID").toString(), store->notes().first().idText());
  EXPECT_EQ(NotesManager::decode(onDisk())->size(), 3);
  EXPECT_EQ(textOf("titleField"), "");
  EXPECT_EQ(item("titleField")->property("placeholderText").toString(), "Title");
  EXPECT_TRUE(item("bodyPlaceholder")->isVisible());

  // Deleting another note leaves the editor alone.
  const QString fresh = store->notes().first().idText();
  // A function written in QML takes its arguments as QVariant, so the id is wrapped in one. The
  // last note is the untitled one; the new note and "Groceries" remain.
  view->metaObject()->invokeMethod(view.get(), "deleteNote", Q_ARG(QVariant, store->notes().last().idText()));
  EXPECT_EQ(view->property("selectedID").toString(), fresh);
  // The trash button deletes the selected note and selects the new first.
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("deleteNote")));
  ASSERT_EQ(store->count(), 1);
  EXPECT_EQ(view->property("selectedID").toString(), "11111111-1111-1111-1111-111111111111");
  EXPECT_EQ(textOf("titleField"), "Groceries");
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("deleteNote")));
  // With no note left the selection becomes an empty text, and the file keeps an empty array.
  EXPECT_EQ(view->property("selectedID").toString(), "");
  ASSERT_TRUE(shows("notesEmpty"));
  EXPECT_EQ(onDisk(), "[]");
}

TEST_F(NotesViewTest, ReadOnlyInTheLayoutEditor) {
  open(kTwo);
  ASSERT_TRUE(shows("noteEditor"));
  // Editing is switched on in the view's LayoutMeasure, not in the view itself. The view has to
  // answer by showing the read-only item in place of the editor.
  LayoutMeasure::of(view.get(), true)->setEditing(true);
  ASSERT_TRUE(shows("noteReadOnly"));
  EXPECT_FALSE(item("noteEditor")->isVisible());
  // The list still works.
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("noteRow1")));
  EXPECT_EQ(view->property("selectedID").toString(), "22222222-2222-2222-2222-222222222222");
  // Neither the switch to the read-only form nor the new selection may save.
  EXPECT_EQ(onDisk(), kTwo);
}

}  // namespace
}  // namespace pebra

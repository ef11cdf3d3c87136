/*
 * Records a key combination while m_active is set. A click takes the focus and starts recording,
 * key presses then go through take(), and every way of ending comes down to setActive(false). The
 * recorded combination is only announced by save(); the key and modifiers shown change through
 * their setters alone.
 */
#include "snapping/ShortcutField.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "platform/Bell.h"
#include "platform/VirtualKeys.h"
#include "snapping/Shortcut.h"

namespace pebra {

namespace {
constexpr quint32 kDeleteKey = 51;
constexpr quint32 kEscapeKey = 53;

// X sends presses of the modifier keys themselves; they only start a
// combination.
bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}
}  // namespace

ShortcutField::ShortcutField(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  // Without an input method in between, keys arrive as plain key presses instead of composed text.
  setFlag(ItemAcceptsInputMethod, false);
  // text() is localised, so a change of language changes it without any change of state here.
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &ShortcutField::textChanged);
}

// Key and modifiers are set one at a time and each notifies, so between the two calls text() can
// show the new key with the old modifiers.
void ShortcutField::setKey(quint32 key) {
  if (key == m_key) return;
  m_key = key;
  emit shortcutChanged();
  emit textChanged();
}

void ShortcutField::setModifiers(quint32 modifiers) {
  if (modifiers == m_modifiers) return;
  m_modifiers = modifiers;
  emit shortcutChanged();
  emit textChanged();
}

QString ShortcutField::text() const {
  if (m_active) return L(QStringLiteral("win.keys.press"));
  if (m_modifiers != 0) return Shortcut{m_key, m_modifiers}.text();
  return L(QStringLiteral("win.keys.none"));
}

void ShortcutField::setActive(bool active) {
  // Ending can be asked for twice in a row, by itemChange() and by endRecording(); this test keeps
  // recording(false) to one emission.
  if (active == m_active) return;
  m_active = active;
  emit activeChanged();
  emit textChanged();
  emit recording(active);
}

void ShortcutField::endRecording() {
  // Giving up the focus ends recording (itemChange).
  setFocus(false);
  // Does nothing when the loss of focus has already ended the recording, and ends it when
  // setFocus(false) brought no such change.
  setActive(false);
}

void ShortcutField::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (QQuickWindow* w = window()) w->requestActivate();
  forceActiveFocus(Qt::MouseFocusReason);
  // Recording starts only if the focus was really obtained, as key presses would not arrive
  // without it.
  setActive(hasActiveFocus());
}

bool ShortcutField::take(const QKeyEvent& event) {
  if (!m_active) return false;
  if (isModifierKey(event.key())) return true;
  // Combinations are tried before the plain keys, so Control+Backspace is saved as a shortcut
  // while Backspace, even with Shift, clears. save() goes out before recording(false).
  if (const auto shortcut = Shortcut::fromKeyEvent(event)) {
    emit save(shortcut->key, shortcut->modifiers);
    endRecording();
    return true;
  }
  // The virtual key decides when the table knows the scan code; Qt's key is only the fallback.
  const auto virtualKey = platform::virtualKeys::fromX(event.nativeScanCode());
  const bool isDelete = virtualKey ? *virtualKey == kDeleteKey : event.key() == Qt::Key_Backspace;
  const bool isEscape = virtualKey ? *virtualKey == kEscapeKey : event.key() == Qt::Key_Escape;
  if (isDelete) {
    emit save(0, 0);
    endRecording();
  } else if (isEscape) {
    endRecording();
  } else {
    platform::SystemBell::get().beep();
  }
  return true;
}

void ShortcutField::keyPressEvent(QKeyEvent* event) {
  if (take(*event)) event->accept();
  else QQuickItem::keyPressEvent(event);
}

bool ShortcutField::event(QEvent* event) {
  // While recording, combinations that would trigger the window's own
  // shortcuts come here as key presses instead.
  if (event->type() == QEvent::ShortcutOverride && m_active) {
    event->accept();
    return true;
  }
  return QQuickItem::event(event);
}

void ShortcutField::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // ItemChangeData is a union, so each test reads the member that belongs to its kind of change.
  if ((change == ItemActiveFocusHasChanged && !value.boolValue) || (change == ItemSceneChange && !value.window) ||
      (change == ItemVisibleHasChanged && !value.boolValue))
    setActive(false);
}

}  // namespace pebra

#pragma once

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The key-combination recorder of one layout's row. A click makes it the
// focus item and starts recording (recording(true)); the next key press
// with control, option or command is saved (save(key, modifiers)) and ends
// it; Backspace saves "none", Escape ends without saving, any other key
// beeps and keeps recording. Losing the focus, leaving the window or the
// window closing ends recording (recording(false)). While recording, the
// window's own shortcuts (Ctrl+Q) reach the recorder instead. QML draws it
// from `active`, `text` and `dim`.
class ShortcutField : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The combination shown; a mask of 0 is none.
  Q_PROPERTY(quint32 key READ key WRITE setKey NOTIFY shortcutChanged)
  Q_PROPERTY(quint32 modifiers READ modifiers WRITE setModifiers NOTIFY shortcutChanged)
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)
  // "Press keys" while recording, else the shortcut's text, else "None".
  Q_PROPERTY(QString text READ text NOTIFY textChanged)
  // Not recording and no shortcut: drawn in the secondary style.
  Q_PROPERTY(bool dim READ dim NOTIFY textChanged)

 public:
  explicit ShortcutField(QQuickItem* parent = nullptr);

  quint32 key() const { return m_key; }
  void setKey(quint32 key);
  quint32 modifiers() const { return m_modifiers; }
  void setModifiers(quint32 modifiers);
  bool active() const { return m_active; }
  QString text() const;
  bool dim() const { return !m_active && m_modifiers == 0; }

  // Handles a key press while recording; false when not recording.
  bool take(const QKeyEvent& event);

 signals:
  void save(quint32 key, quint32 modifiers);
  void recording(bool on);
  void shortcutChanged();
  void activeChanged();
  void textChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void setActive(bool active);
  void endRecording();

  quint32 m_key = 0;
  quint32 m_modifiers = 0;
  bool m_active = false;
};

}  // namespace pebra

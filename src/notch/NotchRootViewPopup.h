#pragma once

#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The window of the open panel's context menu: a popup that closes on a
// press outside it or on Escape. While one that takes the keyboard is
// shown, the keys go to it, as to any menu on X, and the focus stays where
// it was (the window a layout of the menu applies to keeps it).
// QML: "NotchPopupWindow".
class NotchRootViewPopup : public QQuickWindow {
  Q_OBJECT
  QML_NAMED_ELEMENT(NotchPopupWindow)
  Q_PROPERTY(bool takesKeyboard READ takesKeyboard WRITE setTakesKeyboard NOTIFY takesKeyboardChanged)

 public:
  explicit NotchRootViewPopup(QWindow* parent = nullptr);

  bool takesKeyboard() const { return m_takesKeyboard; }
  void setTakesKeyboard(bool takes);
  // The keys come to this window now.
  bool hasKeyboard() const { return m_grabbed; }

 signals:
  void dismissed();
  void takesKeyboardChanged();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void exposeEvent(QExposeEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void updateGrab();

  bool m_takesKeyboard = false;
  bool m_grabbed = false;
};

}  // namespace pebra

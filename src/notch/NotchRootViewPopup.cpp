/*
 * A frameless popup window that holds the keyboard grab while it is exposed and takesKeyboard is
 * set, and that closes itself before reporting dismissed.
 */
#include "notch/NotchRootViewPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pebra {

NotchRootViewPopup::NotchRootViewPopup(QWindow* parent) : QQuickWindow(parent) {
  setFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setColor(Qt::transparent);
}

void NotchRootViewPopup::setTakesKeyboard(bool takes) {
  if (takes == m_takesKeyboard) return;
  m_takesKeyboard = takes;
  updateGrab();
  emit takesKeyboardChanged();
}

void NotchRootViewPopup::updateGrab() {
  // A grab needs the window on screen.
  const bool want = m_takesKeyboard && isVisible() && isExposed();
  if (want == m_grabbed) return;
  // Stays false when the grab is refused, so the next expose event tries again.
  m_grabbed = setKeyboardGrabEnabled(want) && want;
}

void NotchRootViewPopup::exposeEvent(QExposeEvent* e) {
  QQuickWindow::exposeEvent(e);
  updateGrab();
}

void NotchRootViewPopup::hideEvent(QHideEvent* e) {
  // Released directly rather than through updateGrab(), so it does not depend on what isVisible()
  // and isExposed() report while hiding.
  if (m_grabbed) setKeyboardGrabEnabled(false);
  m_grabbed = false;
  QQuickWindow::hideEvent(e);
}

void NotchRootViewPopup::mousePressEvent(QMouseEvent* e) {
  // Positions are relative to the window, so a press to its left has a negative x.
  if (!QRectF(0, 0, width(), height()).contains(e->position())) {
    e->accept();
    close();
    emit dismissed();
    return;
  }
  QQuickWindow::mousePressEvent(e);
}

void NotchRootViewPopup::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    close();
    emit dismissed();
    return;
  }
  QQuickWindow::keyPressEvent(e);
}

}  // namespace pebra

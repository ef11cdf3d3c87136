#include "notch/NotchRootViewPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pebra {

NotchRootViewPopup::NotchRootViewPopup(QWindow* parent) : QQuickWindow(parent) {
  setFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setColor(Qt::transparent);
}

void NotchRootViewPopup::mousePressEvent(QMouseEvent* e) {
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

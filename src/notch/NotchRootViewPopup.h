#pragma once

#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The window of the open panel's context menu: a popup that closes on a
// press outside it or on Escape. QML: "NotchPopupWindow".
class NotchRootViewPopup : public QQuickWindow {
  Q_OBJECT
  QML_NAMED_ELEMENT(NotchPopupWindow)

 public:
  explicit NotchRootViewPopup(QWindow* parent = nullptr);

 signals:
  void dismissed();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace pebra

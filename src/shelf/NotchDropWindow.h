#pragma once

#include <QList>
#include <QRasterWindow>
#include <QRectF>
#include <QRegion>
#include <QUrl>
#include <functional>

namespace pebra {

// The drop target over the closed notch: the closed notch 24 points wider on
// each side, one level above the notch window, always taking the pointer.
// X11 drag and drop looks for the topmost window whose input and bounding
// shapes hold the pointer, so this window keeps both while the notch window
// lets the pointer pass.
//
// With a compositor it is transparent over its whole rectangle. Without
// one a window cannot be see-through, so it shows (and takes drags) only
// where the bare closed notch is black.
//
// Drags of local files reach four callbacks; a drag without files is
// refused and reaches only onExit.
class NotchDropWindow : public QRasterWindow {
  Q_OBJECT

 public:
  static constexpr qreal kMargin = 24;

  // closedRect: the closed notch in Qt's global coordinates. Not shown; the
  // caller shows it. `above`: the notch window it stays above.
  NotchDropWindow(const QRectF& closedRect, QWindow* above = nullptr);

  // The window's rectangle for a closed notch (Qt coordinates).
  static QRectF frameFor(const QRectF& closedRect);
  // Where the window shows and takes drags, window-local.
  QRegion shownRegion() const { return m_shown; }
  bool translucent() const { return m_translucent; }

  std::function<void(const QList<QUrl>&)> onEnter;  // files entered
  std::function<void()> onUpdate;                   // the drag moved
  std::function<void()> onExit;                     // the drag left
  std::function<void(const QList<QUrl>&)> onDrop;   // files dropped

  // Shows the window without taking the focus, above the notch window.
  void orderFront();

  // Without a compositor the window cannot be see-through, and a shown drop
  // target would cover what the closed notch draws in its middle (an alert's
  // text, the HUD). It is therefore shaped only while armed: while a button
  // is held near the notch, when a drag can arrive. Unarmed, its shapes are
  // empty and it neither shows nor takes the pointer.
  void setArmed(bool armed);
  bool armed() const { return m_armed; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void exposeEvent(QExposeEvent* e) override;

 private:
  void applyShapes();

  QRegion m_shown;
  bool m_translucent = false;
  bool m_reshapeOnExpose = false;
  bool m_armed = false;
};

}  // namespace pebra

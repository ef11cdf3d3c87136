#pragma once

#include <QRectF>
#include <QWindow>
#include <memory>
#include <QRectF>
#include <QRegion>

class QBackingStore;
class QPropertyAnimation;
class QVariantAnimation;

namespace pebra {

// Where a dragged window will land, shown while a drag aims at a layout.
class SnapPreview {
 public:
  virtual ~SnapPreview() = default;
  // r in screen coordinates (origin at the bottom left of the main screen,
  // y upwards). The first show fades in; later ones glide to r.
  virtual void show(const QRectF& r) = 0;
  // At once, without a fade; nothing when not shown.
  virtual void hide() = 0;
  virtual bool shown() const = 0;
};

// The preview as a window of its own: frameless, never focused, letting the
// pointer pass, on every workspace and above the notch window. It draws a
// rounded rectangle (radius 14) with a 2-point white border at 55 %
// opacity, filled with a translucent dark tint where a compositor runs.
// Without one only the border ring is part of the window (its bounding
// shape), so what lies inside stays visible; the server fills the ring
// with the window's background, and nothing is drawn while it glides.
class SnapPreviewWindow : public QWindow, public SnapPreview {
  Q_OBJECT

 public:
  static constexpr qreal kRadius = 14;
  static constexpr qreal kBorder = 2;
  static constexpr int kFadeMs = 250;
  static constexpr int kMoveMs = 160;
  static inline const char* const kTitle = "Pebra snap preview";

  SnapPreviewWindow();
  ~SnapPreviewWindow() override;

  void show(const QRectF& r) override;
  void hide() override;
  bool shown() const override { return m_shown; }

  bool translucent() const { return m_translucent; }
  // The rectangle the window shows on or glides to, in Qt's coordinates.
  QRect destination() const { return m_destination; }
  // The window's bounding shape without a compositor, window-local.
  static QRegion ring(const QSize& size);
  // The border's colour where nothing can blend: white at 55 % on the tint.
  static QColor opaqueBorder();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void exposeEvent(QExposeEvent* e) override;

 private:
  void applyShape();
  void render();

  std::unique_ptr<QBackingStore> m_store;  // only where a compositor blends

  QPropertyAnimation* m_fade = nullptr;
  QVariantAnimation* m_move = nullptr;
  QRect m_destination;
  bool m_shown = false;
  bool m_translucent = false;
  bool m_reshapeOnExpose = false;
};

}  // namespace pebra

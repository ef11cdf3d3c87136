#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

#include "notch/surface/ClickThroughHostingView.h"

class QQmlEngine;

namespace pebra {

class QuickTranslateContent;
class QuickTranslateState;

// The quick-translate card's window: frameless, 360 points wide and as high
// as its content, above normal windows on every workspace, out of the
// taskbar, never focused (the application in front keeps the keyboard). Its
// corners are rounded by the window's shape when no compositor runs. It is
// hidden until the first present() and only ever hidden by its owner; as
// its content grows or shrinks its top-left corner stays put.
class QuickTranslatePopup : public ClickThroughHostingView {
  Q_OBJECT

 public:
  static constexpr qreal kWidth = 360;
  static constexpr qreal kRadius = 14;

  // With an engine of its own when none is given.
  explicit QuickTranslatePopup(QQmlEngine* engine = nullptr);
  ~QuickTranslatePopup() override;

  QuickTranslateState& state() { return *m_state; }
  QuickTranslateContent& content() { return *m_content; }

  // Shows text for translation into target with the card's top-left corner
  // at topLeft (Qt's global coordinates); the card is not fitted to the
  // screen.
  void present(const QString& text, const QString& target, QPointF topLeft);
  void orderOut() { hide(); }
  QRectF frame() const { return geometry(); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void refit();
  void applyShape();
  qreal contentHeight() const;

  std::unique_ptr<QQmlEngine> m_ownEngine;
  QuickTranslateState* m_state = nullptr;
  QuickTranslateContent* m_content = nullptr;
  bool m_translucent = false;
  bool m_refitQueued = false;
};

}  // namespace pebra

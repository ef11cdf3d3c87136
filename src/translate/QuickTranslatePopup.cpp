/*
 * Builds the card's window once, loads its QML view on the content object, and from then on keeps
 * the window's size and shape in step with that view. A presentation fills the state first, then
 * sizes, shows and raises the window. Later changes of the root item's height come back through a
 * queued refit(), and a resize that follows leads to resizeEvent() and a fresh shape.
 */
#include "translate/QuickTranslatePopup.h"

#include <QPainterPath>
#include <QQmlEngine>
#include <QSurfaceFormat>
#include <cmath>

#include "core/Qml.h"
#include "notch/surface/NotchShapes.h"
#include "platform/X11WindowShaper.h"
#include "translate/QuickTranslateContent.h"
#include "translate/QuickTranslateState.h"

namespace pebra {

namespace {
constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;
}

QuickTranslatePopup::QuickTranslatePopup(QQmlEngine* engine) {
  auto& shaper = platform::WindowShaping::get();
  setFlags(kFlags);
  // Showing the card must not take the focus from the application in front.
  setProperty("_q_showWithoutActivating", true);
  m_translucent = seeThroughWhenComposited();
  resize(int(kWidth), 120);
  // The native window is made now, while the card is still hidden, so that there is one to put the
  // hints and the shape on.
  create();
  shaper.setPanelHints(*this);

  m_state = new QuickTranslateState(this);
  m_content = new QuickTranslateContent(*m_state, this);
  if (!engine) {
    m_ownEngine = std::make_unique<QQmlEngine>();
    engine = m_ownEngine.get();
  }
  load(*engine, qmlFile(QStringLiteral("translate"), QStringLiteral("QuickTranslateView")),
       {{QStringLiteral("content"), QVariant::fromValue<QObject*>(m_content)}});
  if (QQuickItem* root = rootItem()) {
    // Measured once the change has been laid out.
    connect(root, &QQuickItem::implicitHeightChanged, this, [this] {
      // Several height changes in one turn of the event loop share one refit; the flag stays set
      // until refit() clears it.
      if (m_refitQueued) return;
      m_refitQueued = true;
      QMetaObject::invokeMethod(this, [this] { refit(); }, Qt::QueuedConnection);
    });
  }
  applyShape();
}

QuickTranslatePopup::~QuickTranslatePopup() {
  // The content goes before the engine it was made by.
  delete takeRootItem();
}

qreal QuickTranslatePopup::contentHeight() const {
  // Rounded up so that no fraction is cut off: 87.2 gives 88. An empty view gives 1, not a window
  // without height.
  const QQuickItem* root = rootItem();
  return root ? std::max<qreal>(1, std::ceil(root->implicitHeight())) : 120;
}

void QuickTranslatePopup::present(const QString& text, const QString& target, QPointF topLeft) {
  m_state->setText(text);
  m_state->setTargetCode(target);
  m_state->setResult(QString());
  m_state->setHint({});
  m_state->setBusy(true);
  // Raised after the other values are in place: whoever reacts to tokenChanged finds the new text
  // and target and no old result.
  m_state->incrementToken();
  setGeometry(QRect(topLeft.toPoint(), QSize(int(kWidth), int(contentHeight()))));
  show();
  raise();
}

void QuickTranslatePopup::refit() {
  m_refitQueued = false;
  const QPoint topLeft = geometry().topLeft();
  setGeometry(QRect(topLeft, QSize(int(kWidth), int(contentHeight()))));
}

void QuickTranslatePopup::applyShape() {
  auto& shaper = platform::WindowShaping::get();
  const QRect all(QPoint(0, 0), size());
  if (m_translucent) {
    // The whole rectangle stays part of the window here; only the branch below cuts the corners.
    shaper.setBoundingShape(*this, QRegion(all));
    return;
  }
  QPainterPath card;
  card.addRoundedRect(QRectF(all), kRadius, kRadius);
  shaper.setBoundingShape(*this, filledRegion(card));
}

void QuickTranslatePopup::resizeEvent(QResizeEvent* e) {
  ClickThroughHostingView::resizeEvent(e);
  applyShape();
}

void QuickTranslatePopup::showEvent(QShowEvent* e) {
  // A window manager drops the states of a withdrawn window.
  platform::WindowShaping::get().setPanelHints(*this);
  ClickThroughHostingView::showEvent(e);
  applyShape();
}

}  // namespace pebra

/*
 * Paints the drop that marks the selected tab. A change of the selected index updates the movement
 * state through FlowingDrop, and each paint asks FlowingDrop for the frame at the current time and
 * clips a white fill and the black icons to its outline. State changes go through setState, which
 * signals when the flow starts or stops. The state and the frames are timed by the same clock, so
 * their times can be compared.
 */
#include "notch/strips/StripDrop.h"

#include <QElapsedTimer>
#include <cmath>
#include <QFont>
#include <QPainter>
#include <QTimer>

#include "notch/blocks/SymbolTable.h"
#include "notch/strips/Strips.h"

namespace pebra {

namespace {

std::optional<int> indexOrNone(int i) { return i >= 0 ? std::optional<int>(i) : std::nullopt; }

}  // namespace

StripDrop::StripDrop(QQuickItem* parent) : QQuickPaintedItem(parent), m_clock(&StripDrop::steadySeconds) {
  setAntialiasing(true);
  // Input is left to the tabs that this item lies over.
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

double StripDrop::steadySeconds() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return double(timer.nsecsElapsed()) / 1e9;
}

void StripDrop::setClock(std::function<double()> clock) {
  // An empty function brings back the steady clock, so m_clock can be called without a check.
  m_clock = clock ? std::move(clock) : std::function<double()>(&StripDrop::steadySeconds);
}

void StripDrop::setButtons(const QVariantList& buttons) {
  if (m_buttons == buttons) return;
  m_buttons = buttons;
  m_symbols.clear();
  // One entry for each button, empty if it has no symbol, so that index i here stays tab i in
  // paint.
  for (const QVariant& b : buttons) m_symbols << Strips::symbol(b);
  emit buttonsChanged();
  update();
}

void StripDrop::componentComplete() {
  QQuickPaintedItem::componentComplete();
  m_complete = true;
}

void StripDrop::setSelectedIndex(int index) {
  // Every negative index means none, so going from -1 to -5 is not a change.
  if (index < 0) index = -1;
  if (m_selected == index) return;
  const int old = m_selected;
  m_selected = index;
  // The value the row starts with is not a change.
  if (m_complete) {
    const double now = m_clock();
    setState(FlowingDrop::selectionChanged(m_state, indexOrNone(old), indexOrNone(index), now));
    if (old >= 0 && index >= 0) {
      // Rounded up so that the delay is not shorter than the wait: 0.2504 s becomes 251 ms.
      const int ms = int(std::ceil((FlowingDrop::settleCheckTime(now) - now) * 1000));
      // With this as the context, the call is dropped if the item is destroyed first.
      QTimer::singleShot(ms, this, [this] { setState(FlowingDrop::settleCheck(m_state, m_clock())); });
    }
  }
  emit selectedIndexChanged();
  update();
}

void StripDrop::setState(const FlowingDrop::State& state) {
  const bool wasFlowing = m_state.flowing;
  m_state = state;
  if (wasFlowing != m_state.flowing) emit flowingChanged();
  update();
}

FlowingDrop::Frame StripDrop::currentFrame() const {
  if (m_selected < 0) return {};
  return FlowingDrop::frame(m_state, m_selected, m_clock());
}

void StripDrop::paint(QPainter* painter) {
  if (m_selected < 0) return;
  const FlowingDrop::Frame f = currentFrame();
  const QRectF rect(0, kTopInset, width(), height() - kTopInset);
  const QPainterPath path = FlowingDrop::outline(f.startX, f.endX, f.progress, rect);
  if (path.isEmpty()) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setClipPath(path);
  painter->fillRect(QRectF(0, 0, width(), height()), Qt::white);

  QFont font(SymbolTable::fontFamily());
  font.setPixelSize(14);
  font.setWeight(QFont::DemiBold);
  painter->setFont(font);
  painter->setPen(Qt::black);
  for (qsizetype i = 0; i < m_symbols.size(); ++i) {
    const double cx = FlowingDrop::tabCentre(int(i));
    // 24 high around the icon's centre line, and shifted down by kTopInset like the outline, so
    // icons and drop stay aligned.
    const QRectF box(cx - FlowingDrop::kPitch / 2, kTopInset + FlowingDrop::kIconY - 12, FlowingDrop::kPitch, 24);
    painter->drawText(box, Qt::AlignCenter, SymbolTable::glyph(m_symbols[i]));
  }
}

}  // namespace pebra

#pragma once

#include <QQuickPaintedItem>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "notch/strips/FlowingDrop.h"

namespace pebra {

// The tab bar's drop: laid over the row of tabs, the same size, it paints
// the white drop under the selected tab with every tab's icon in black
// clipped to it. It keeps the movement state (FlowingDrop::State) and runs
// the selection-change step on every change of selectedIndex after the
// first. It repaints only when asked: the QML drives update() on every
// frame while `flowing` is true, and nothing runs while it is false.
//
// QML: the type "StripDrop".
class StripDrop : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The row's buttons in the settings' plain form (for the icons).
  Q_PROPERTY(QVariantList buttons READ buttons WRITE setButtons NOTIFY buttonsChanged)
  // The selected tab, -1 for none (then nothing is painted).
  Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
  Q_PROPERTY(bool flowing READ flowing NOTIFY flowingChanged)
  // Points above the row's top edge that the item reaches, so the drop's
  // highest point (1.5 pt above the row) is not cut off. The row's top-left
  // lies at (0, topInset).
  Q_PROPERTY(double topInset READ topInset CONSTANT)

 public:
  explicit StripDrop(QQuickItem* parent = nullptr);

  QVariantList buttons() const { return m_buttons; }
  void setButtons(const QVariantList& buttons);
  int selectedIndex() const { return m_selected; }
  void setSelectedIndex(int index);
  bool flowing() const { return m_state.flowing; }
  static constexpr double kTopInset = 2;
  double topInset() const { return kTopInset; }

  const FlowingDrop::State& state() const { return m_state; }
  // What a frame drawn now shows; progress 1 when nothing is selected.
  FlowingDrop::Frame currentFrame() const;

  void paint(QPainter* painter) override;

  // Seconds on a steady clock; tests set their own.
  void setClock(std::function<double()> clock);
  static double steadySeconds();

 signals:
  void buttonsChanged();
  void selectedIndexChanged();
  void flowingChanged();

 protected:
  void componentComplete() override;

 private:
  void setState(const FlowingDrop::State& state);

  QVariantList m_buttons;
  QStringList m_symbols;
  int m_selected = -1;
  bool m_complete = false;
  FlowingDrop::State m_state;
  std::function<double()> m_clock;
};

}  // namespace pebra

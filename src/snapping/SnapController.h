#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "snapping/SnapLayout.h"

namespace pebra {

// The layout a window drag aims at, shared by the drag tracker (which sets
// it) and the snap page (which lights its tile). Made once by the
// application. Main thread only.
class SnapController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The snap controller is made by the application.")
  // The layout's raw value, empty for none.
  Q_PROPERTY(QString highlight READ highlightRaw NOTIFY highlightChanged)

 public:
  using QObject::QObject;

  std::optional<SnapLayout> highlight() const { return m_highlight; }
  void setHighlight(std::optional<SnapLayout> layout);
  QString highlightRaw() const;

 signals:
  void highlightChanged();

 private:
  std::optional<SnapLayout> m_highlight;
};

}  // namespace pebra

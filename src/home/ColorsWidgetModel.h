#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <deque>

#include "home/ColorPicks.h"

namespace pebra {

class WorkItem;

// The colours widget's own state over the picks: the swatch under the
// pointer, the "Copied" note (1.2 s after a swatch click, each click with a
// reset of its own) and the caption these give.
class ColorsWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::ColorPicks* picks READ picks WRITE setPicks NOTIFY picksChanged)
  Q_PROPERTY(QString hovered READ hovered NOTIFY changed)
  Q_PROPERTY(bool copied READ copied NOTIFY changed)
  // "Copied", else the hovered code, else the newest, else empty.
  Q_PROPERTY(QString caption READ caption NOTIFY changed)

 public:
  static constexpr double kCopiedFor = 1.2;
  static constexpr int kColumns = 5;

  explicit ColorsWidgetModel(QObject* parent = nullptr);
  ~ColorsWidgetModel() override;

  ColorPicks* picks() const { return m_picks; }
  void setPicks(ColorPicks* picks);
  QString hovered() const { return m_hovered; }
  bool copied() const { return m_copied; }
  QString caption() const;

  // The pointer entered (`on`) or left a swatch; leaving clears the hovered
  // code only while it is still that swatch's.
  Q_INVOKABLE void hover(const QString& code, bool on);
  // A swatch click: copies its code and shows "Copied" for 1.2 s.
  Q_INVOKABLE void copy(const QString& code);

 signals:
  void picksChanged();
  void changed();

 private:
  QPointer<ColorPicks> m_picks;
  QMetaObject::Connection m_colors;
  QString m_hovered;
  bool m_copied = false;
  std::deque<std::unique_ptr<WorkItem>> m_resets;
};

}  // namespace pebra

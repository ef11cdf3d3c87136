#pragma once

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include "home/LunarDate.h"
#include "home/MinuteTimeline.h"

namespace pebra {

// The lunar widget (LunarWidget.qml): today's lunar day and month, the
// stem-branch names of the lunar year and of the day, and the days to the
// lunar New Year, in the interface language; redrawn every minute while
// shown.
class LunarWidgetModel : public MinuteTimeline {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString dayText READ dayText NOTIFY changed)
  Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY changed)
  Q_PROPERTY(QString yearLine READ yearLine NOTIFY changed)
  Q_PROPERTY(QString dayLine READ dayLine NOTIFY changed)
  Q_PROPERTY(QString newYearLine READ newYearLine NOTIFY changed)
  Q_PROPERTY(QColor accent READ accent CONSTANT)

 public:
  explicit LunarWidgetModel(QObject* parent = nullptr);

  QString dayText() const { return m_dayText; }
  QString monthLabel() const { return m_monthLabel; }
  QString yearLine() const { return m_yearLine; }
  QString dayLine() const { return m_dayLine; }
  QString newYearLine() const { return m_newYearLine; }
  static QColor accent() { return QColor::fromRgbF(1.0f, 0.72f, 0.36f); }

  // The piece at index of the key's comma list (empty pieces dropped);
  // empty past its end.
  static QString name(const QString& key, qint64 index);
  // "lunar.cycle" with the stem and the branch names.
  static QString cycle(qint64 stem, qint64 branch);

 protected:
  void recompute() override;

 private:
  QString m_dayText;
  QString m_monthLabel;
  QString m_yearLine;
  QString m_dayLine;
  QString m_newYearLine;
};

}  // namespace pebra

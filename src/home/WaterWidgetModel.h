#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "home/WaterLog.h"

namespace pebra {

class AppSettings;

// The water widget: today's count against the goal, one cell per glass of
// the goal and the status line. Each time the view comes on screen the log
// is brought to today, so yesterday's count shows as 0.
class WaterWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("settings/AppSettings.h")
  Q_PROPERTY(pebra::WaterLog* water READ water WRITE setWater NOTIFY sourcesChanged)
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY sourcesChanged)
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(int goal READ goal NOTIFY changed)
  // "of 8 glasses"
  Q_PROPERTY(QString goalText READ goalText NOTIFY changed)
  // 0.35 at 0, else 1.
  Q_PROPERTY(double minusOpacity READ minusOpacity NOTIFY changed)
  // One flag per cell: filled.
  Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
  Q_PROPERTY(QString status READ status NOTIFY changed)

 public:
  explicit WaterWidgetModel(QObject* parent = nullptr);

  WaterLog* water() const { return m_water; }
  void setWater(WaterLog* water);
  AppSettings* settings() const;
  void setSettings(AppSettings* settings);
  bool shown() const { return m_shown; }
  void setShown(bool on);
  // The current moment; the system clock when none.
  void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

  int count() const { return m_water ? m_water->count() : 0; }
  int goal() const;
  QString goalText() const;
  double minusOpacity() const { return count() == 0 ? 0.35 : 1.0; }
  QVariantList cells() const;
  QString status() const;

  Q_INVOKABLE void add(int glasses);

 signals:
  void sourcesChanged();
  void shownChanged();
  void changed();

 private:
  QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }
  void refresh();
  void join();

  QPointer<WaterLog> m_water;
  QPointer<AppSettings> m_settings;
  QList<QMetaObject::Connection> m_links;
  std::function<QDateTime()> m_now;
  bool m_shown = false;
};

}  // namespace pebra

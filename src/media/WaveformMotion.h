#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "media/WaveformGeometry.h"
#include "media/WaveformStyle.h"

namespace pebra {

// The bars of one waveform view: their row for the view's size and their
// heights while playing. QML draws one rectangle per bar from it
// (WaveformView.qml).
//
// The row is rebuilt when the size or any of playing, colour, style and bar
// count changes; an equal value changes nothing. While playing (and active,
// and built) a timer advances the heights at 24 frames a second; paused,
// hidden or unbuilt, no timer runs and every bar rests at 3 points.
class WaveformMotion : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY configChanged)
  Q_PROPERTY(double height READ height WRITE setHeight NOTIFY configChanged)
  Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY configChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY configChanged)
  // "equalizer" selects that look; any other text the bars.
  Q_PROPERTY(QString style READ styleRaw WRITE setStyleRaw NOTIFY configChanged)
  // The count as stored; below 1 shows one bar, above 128 builds nothing.
  Q_PROPERTY(int barCount READ barCount WRITE setBarCount NOTIFY configChanged)
  // False while the view is hidden: no frames are made.
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY configChanged)

  Q_PROPERTY(int count READ count NOTIFY rebuilt)
  Q_PROPERTY(double barWidth READ barWidth NOTIFY rebuilt)
  Q_PROPERTY(double radius READ radius NOTIFY rebuilt)
  Q_PROPERTY(int rebuilds READ rebuilds NOTIFY rebuilt)
  Q_PROPERTY(int frame READ frame NOTIFY frameChanged)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)

 public:
  explicit WaveformMotion(QObject* parent = nullptr);

  double width() const { return m_width; }
  void setWidth(double v);
  double height() const { return m_height; }
  void setHeight(double v);
  bool playing() const { return m_playing; }
  void setPlaying(bool v);
  QColor color() const { return m_color; }
  void setColor(const QColor& v);
  QString styleRaw() const { return enumName::rawValue(m_style); }
  void setStyleRaw(const QString& raw);
  WaveformStyle style() const { return m_style; }
  int barCount() const { return m_barCount; }
  void setBarCount(int v);
  bool active() const { return m_active; }
  void setActive(bool v);

  const std::optional<waveform::Layout>& layout() const { return m_layout; }
  int count() const { return m_layout ? m_layout->count : 0; }
  double barWidth() const { return m_layout ? m_layout->barWidth : 0; }
  double radius() const { return m_layout ? m_layout->radius : 0; }
  int rebuilds() const { return m_rebuilds; }
  int frame() const { return m_frame; }
  bool running() const { return m_timer.isActive(); }

  Q_INVOKABLE double barLeft(int i) const;
  Q_INVOKABLE double barHeight(int i) const;
  Q_INVOKABLE double barTop(int i) const;

  // Seconds of motion shown now; tests step it with advance().
  double time() const { return m_time; }
  void advance(double seconds);

 signals:
  void configChanged();
  void rebuilt();
  void frameChanged();
  void runningChanged();

 private:
  void rebuild();
  void updateTimer();
  void tick();

  double m_width = 0, m_height = 0;
  bool m_playing = false;
  QColor m_color = Qt::white;
  WaveformStyle m_style = WaveformStyle::bars;
  int m_barCount = 12;
  bool m_active = true;

  std::optional<waveform::Layout> m_layout;
  int m_rebuilds = 0;
  int m_frame = 0;
  double m_time = 0;
  QTimer m_timer;
  QElapsedTimer m_clock;
};

}  // namespace pebra

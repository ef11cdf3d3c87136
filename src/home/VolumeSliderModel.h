#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The geometry and the pointer rules of the volume bar (VolumeSlider.qml):
// a capsule `width` × `height` whose speaker box is `height` wide at the
// leading edge. The level shown is 0 while muted, else `value`. A press that
// starts over the speaker box and moves less than 4 pt is a click on it and
// asks for mute() on release; any other press or drag asks for a level
// through set(), unclamped.
class VolumeSliderModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
  Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY changed)
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
  Q_PROPERTY(double height READ height WRITE setHeight NOTIFY changed)
  Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
  Q_PROPERTY(double level READ level NOTIFY changed)
  Q_PROPERTY(double fillWidth READ fillWidth NOTIFY changed)
  Q_PROPERTY(QString percent READ percent NOTIFY changed)
  Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
  Q_PROPERTY(QColor fillColor READ fillColor NOTIFY changed)
  Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY changed)

 public:
  static constexpr double kClickSlop = 4;
  static constexpr double kStep = 0.06;

  explicit VolumeSliderModel(QObject* parent = nullptr);

  double value() const { return m_value; }
  void setValue(double v);
  bool muted() const { return m_muted; }
  void setMuted(bool m);
  double width() const { return m_width; }
  void setWidth(double w);
  double height() const { return m_height; }
  void setHeight(double h);
  bool dragging() const { return m_dragging; }

  double level() const { return m_muted ? 0 : m_value; }
  // (W − H) × level + H: a circle over the speaker box at 0, the whole bar at 1.
  double fillWidth() const { return (m_width - m_height) * level() + m_height; }
  // The level × 100 rounded half away from zero, with "%".
  QString percent() const;
  QString symbol() const;
  // White, or the grey of white level 0.6 while muted.
  QColor fillColor() const;
  // The whole number of value × 100, truncated (muted or not), with "%".
  QString accessibleValue() const;

  // The level asked for by the pointer at x.
  double levelAt(double x) const;

  // The pointer in the bar's own coordinates.
  Q_INVOKABLE void press(double x);
  Q_INVOKABLE void move(double x);
  Q_INVOKABLE void release(double x);
  // The press went elsewhere: neither a click nor a level.
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void increment();
  Q_INVOKABLE void decrement();

 signals:
  void changed();
  // A level asked for, possibly outside 0...1.
  void set(double level);
  // The speaker box was clicked.
  void mute();

 private:
  bool clickOnSpeaker(double x) const;

  double m_value = 0;
  bool m_muted = false;
  double m_width = 0;
  double m_height = 0;
  bool m_dragging = false;
  bool m_pressed = false;
  double m_start = 0;
};

}  // namespace pebra

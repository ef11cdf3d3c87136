#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "productivity/PomodoroMode.h"

namespace pebra {

class PomodoroManager;

// The decisions of the focus-timer page and of the closed-notch focus
// activity, for their QML views (singleton "PomodoroPage").
class PomodoroPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double timerWidth READ timerWidth CONSTANT)

 public:
  // How the dial's arc and bead move to a new value.
  enum class Motion { none, linear, spring };
  Q_ENUM(Motion)

  static constexpr double kDialBox = 180;    // the hit square, its centre at (90, 90)
  static constexpr double kDragSlop = 8;     // a drag outside custom counts beyond this
  static constexpr double kTimerWidth = 330;  // the timer part beside the mode list

  using QObject::QObject;

  // Text of a key in the interface language.
  Q_INVOKABLE static QString text(const QString& key);

  // The minutes a point of the dial's square stands for: the angle from
  // 12 o'clock, clockwise, as 0...60 minutes rounded to the nearest (halves
  // up), kept within 1...60.
  Q_INVOKABLE static int dialMinutes(double x, double y);
  // Whether a change of a drag that has moved (dx, dy) from its start counts.
  Q_INVOKABLE static bool dragCounts(const QString& mode, double dx, double dy);
  // Whether (x, y) lies on the dial's circle (the square's hit area).
  Q_INVOKABLE static bool onDial(double x, double y);
  // The dial's share of its 60-minute face: remaining / 3600, at most 1.
  Q_INVOKABLE static double dialProgress(int remaining);
  // The motion of the arc and bead on a new value.
  Q_INVOKABLE static Motion progressMotion(bool dragging, bool running);

  // The mode the finished screen offers: short break after focus, else focus.
  static PomodoroMode nextAfterFinish(PomodoroMode mode);
  Q_INVOKABLE static QString nextAfterFinish(const QString& mode);
  // "Focus complete!" and "Start Short Break", in the interface language.
  Q_INVOKABLE static QString doneText(const QString& mode);
  Q_INVOKABLE static QString startNextText(const QString& mode);
  // The pill's action: the next mode, started.
  Q_INVOKABLE static void startNext(pebra::PomodoroManager* pomodoro);
  // The closed-notch skip: the next phase, started at once.
  Q_INVOKABLE static void skipAndStart(pebra::PomodoroManager* pomodoro);

  // A mode's icon, colour and title.
  static QString icon(PomodoroMode mode);
  Q_INVOKABLE static QString icon(const QString& mode);
  Q_INVOKABLE static QColor color(const QString& mode);
  Q_INVOKABLE static QString title(const QString& mode);
  // The four modes in list order: {mode, icon, color, title}.
  Q_INVOKABLE static QVariantList modes();
  // "25 min".
  Q_INVOKABLE static QString minutesText(int minutes);

  // The timer part is 330 wide beside another part, else it takes all.
  Q_INVOKABLE static bool timerFixed(int partCount) { return partCount > 1; }
  static double timerWidth() { return kTimerWidth; }

  // The activity's ring square: the notch height less 12, never negative.
  Q_INVOKABLE static double ringSide(double notchHeight);
  // Whether the ring's arc glides from `from` to `to` (0…1) or jumps there:
  // it glides when its end moves by a pixel or more on a ring of that side.
  // A second's tick of a long phase moves it by a fraction of a pixel, and a
  // glide that cannot be seen would redraw the notch every frame.
  Q_INVOKABLE static bool ringGlides(double from, double to, double side);
  // Space after the last item of the activity's right wing.
  Q_INVOKABLE static double trailingPad(bool showControls, double edgePad);
};

}  // namespace pebra

#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>
#include <QString>

namespace pebra {

// How the windows draw, decided once at start.
//
// The software scene graph repaints only the parts of a window that changed
// and hands X just those pixels; it wins where no GPU draws (a software
// rasteriser paints every frame of a GL window whole) and where no
// compositor runs. Where a compositor shows the windows and a GPU draws,
// the OpenGL scene graph takes the painting off the processor.
struct Rendering {
  enum class SceneGraph { Software, OpenGL };

  // What the machine offers: a compositor, and the OpenGL renderer's name
  // (empty when there is no OpenGL).
  struct Machine {
    bool compositing = false;
    QString glRenderer;
  };

  static SceneGraph choose(const Machine& machine);
  // Mesa's and others' rasterisers that draw on the processor.
  static bool isSoftwareRasteriser(const QString& glRenderer);

  // Looks at the machine (OpenGL only where a compositor runs), sets the
  // scene graph unless QT_QUICK_BACKEND names one, and with the software
  // scene graph paces animations at the screen's refresh rate. Call once the
  // application object exists, before the first Qt Quick window.
  static SceneGraph setUp();
};

// Steps Qt's animations at most at the display's refresh rate (60 Hz where
// the screen reports none) instead of Qt's fixed 16 ms, and only while an
// animation runs. One is installed for the process by Rendering::setUp with
// the software scene graph (OpenGL render loops pace themselves).
class FrameClock : public QAnimationDriver {
 public:
  explicit FrameClock(double refreshRate, QObject* parent = nullptr);
  ~FrameClock() override;

  // Whole milliseconds between steps: never more steps than refreshes.
  static int intervalFor(double refreshRate);
  // The installed clock, if any.
  static FrameClock* installed();

  void setRefreshRate(double refreshRate);
  int interval() const { return m_interval; }

  void install();

 protected:
  void start() override;
  void stop() override;
  void timerEvent(QTimerEvent* e) override;

 private:
  QBasicTimer m_timer;
  int m_interval;
};

}  // namespace pebra

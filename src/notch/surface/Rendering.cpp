/*
 * Picks the scene graph Qt Quick draws with and, for the software one, installs an animation
 * driver tied to the screen. setUp() gathers the facts, choose() decides from them alone, and
 * g_installed remembers the clock so that a second setUp() adds no other. The clock's timer runs
 * only between start() and stop(), and each tick advances the animations one step.
 */
#include "notch/surface/Rendering.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QScreen>
#include <QTimerEvent>
#include <cmath>

#include "platform/X11WindowShaper.h"

namespace pebra {

namespace {
constexpr double kFallbackRefresh = 60;

FrameClock* g_installed = nullptr;

QString probeGlRenderer() {
  QOpenGLContext context;
  if (!context.create()) return {};
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
  // The string belongs to the context, so it is copied into a QString before doneCurrent().
  const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  QString renderer = name ? QString::fromLatin1(name) : QString();
  context.doneCurrent();
  return renderer;
}
}  // namespace

bool Rendering::isSoftwareRasteriser(const QString& glRenderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
  return false;
}

Rendering::SceneGraph Rendering::choose(const Machine& machine) {
  // A blank name means no OpenGL. It needs its own test because isSoftwareRasteriser() gives false
  // for it.
  const bool gpu = !machine.glRenderer.trimmed().isEmpty() && !isSoftwareRasteriser(machine.glRenderer);
  return machine.compositing && gpu ? SceneGraph::OpenGL : SceneGraph::Software;
}

Rendering::SceneGraph Rendering::setUp() {
  SceneGraph chosen;
  const QByteArray forced = qgetenv("QT_QUICK_BACKEND");
  if (!forced.isEmpty()) {
    // Here the choice decides only the return value and the clock; the graphics API is not set.
    // Any value but "software" counts as OpenGL.
    chosen = forced == "software" ? SceneGraph::Software : SceneGraph::OpenGL;
  } else {
    Machine machine;
    machine.compositing = platform::WindowShaping::get().compositing();
    if (machine.compositing) machine.glRenderer = probeGlRenderer();
    chosen = choose(machine);
    QQuickWindow::setGraphicsApi(chosen == SceneGraph::Software ? QSGRendererInterface::Software
                                                                : QSGRendererInterface::OpenGL);
  }
  if (chosen == SceneGraph::Software && !g_installed) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    auto* clock = new FrameClock(screen ? screen->refreshRate() : 0, qApp);
    clock->install();
  }
  return chosen;
}

FrameClock::FrameClock(double refreshRate, QObject* parent)
    : QAnimationDriver(parent), m_interval(intervalFor(refreshRate)) {}

FrameClock::~FrameClock() {
  if (g_installed == this) g_installed = nullptr;
}

int FrameClock::intervalFor(double refreshRate) {
  const double rate = refreshRate >= 1 && std::isfinite(refreshRate) ? refreshRate : kFallbackRefresh;
  // Rounds up so that steps never outpace refreshes: 60 Hz gives 16.67 and so 17 ms, 144 Hz gives
  // 7. The 1e-9 keeps a quotient that lands a hair above a whole number from going up by one more.
  return std::max(1, int(std::ceil(1000 / rate - 1e-9)));
}

FrameClock* FrameClock::installed() { return g_installed; }

void FrameClock::install() {
  QAnimationDriver::install();
  g_installed = this;
}

void FrameClock::setRefreshRate(double refreshRate) {
  const int interval = intervalFor(refreshRate);
  if (interval == m_interval) return;
  m_interval = interval;
  // An idle clock needs no restart, as start() reads m_interval.
  if (m_timer.isActive()) m_timer.start(m_interval, Qt::PreciseTimer, this);
}

void FrameClock::start() {
  QAnimationDriver::start();
  m_timer.start(m_interval, Qt::PreciseTimer, this);
}

void FrameClock::stop() {
  m_timer.stop();
  QAnimationDriver::stop();
}

void FrameClock::timerEvent(QTimerEvent* e) {
  if (e->timerId() != m_timer.timerId()) return QAnimationDriver::timerEvent(e);
  advance();
}

}  // namespace pebra

#include "notch/surface/NotchWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSGRectangleNode>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdio>

#include "notch/surface/NotchGeometry.h"
#include "notch/surface/Rendering.h"
#include "notch/surface/ScreenCoordinates.h"
#include "platform/X11WindowShaper.h"

namespace pebra {

namespace {
constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;

// PEBRA_FRAME_LOG=1: a line on standard error per frame drawn and per X
// shape set, with the milliseconds since the first, for the measuring
// scripts. Lines are written a quarter second after the latest, so the
// log costs no write per frame.
bool frameLog() {
  static const bool on = qEnvironmentVariableIntValue("PEBRA_FRAME_LOG") == 1;
  return on;
}

void logLine(const QByteArray& what) {
  static QElapsedTimer clock;
  static QByteArray pending;
  static QTimer* flush = nullptr;
  if (!clock.isValid()) clock.start();
  if (!flush) {
    flush = new QTimer(QCoreApplication::instance());
    flush->setSingleShot(true);
    flush->setInterval(250);
    QObject::connect(flush, &QTimer::timeout, [] {
      std::fwrite(pending.constData(), 1, size_t(pending.size()), stderr);
      pending.clear();
    });
  }
  pending += what;
  pending += ' ';
  pending += QByteArray::number(clock.elapsed());
  pending += '\n';
  flush->start();
}

// Transparent rectangles over the parts of the window X exposed again: a
// change of their geometry makes the software scene graph draw just those
// parts again and hand them to X, where a new exposure would draw the whole
// window. A growing outline exposes a band on each side and one along its
// bottom, so the exposed rectangles are covered in three groups.
class RepaintPatches : public QQuickItem {
 public:
  explicit RepaintPatches(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setZ(1e9);
  }

  void cover(const QRegion& exposed) {
    const int middle = int(width() / 2);
    QRect groups[3];
    for (const QRect& r : exposed) {
      const int group = r.right() < middle ? 0 : r.left() > middle ? 1 : 2;
      groups[group] |= r;
    }
    m_rects.clear();
    for (const QRect& g : groups)
      if (!g.isEmpty()) m_rects.append(g);
    update();
  }

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
    QSGNode* root = old ? old : new QSGNode;
    while (root->childCount() < int(m_rects.size())) {
      QSGRectangleNode* patch = window()->createRectangleNode();
      patch->setColor(Qt::transparent);
      root->appendChildNode(patch);
    }
    int i = 0;
    for (QSGNode* n = root->firstChild(); n; n = n->nextSibling(), ++i)
      static_cast<QSGRectangleNode*>(n)->setRect(i < int(m_rects.size()) ? QRectF(m_rects[i]) : QRectF());
    return root;
  }

 private:
  QList<QRect> m_rects;
};

const char* apiName(QSGRendererInterface::GraphicsApi api) {
  switch (api) {
    case QSGRendererInterface::Software: return "software";
    case QSGRendererInterface::OpenGL: return "opengl";
    default: return "other";
  }
}
}  // namespace

NotchWindow::NotchWindow(const platform::ScreenInfo& screen, QQuickItem* rootItem) : m_screen(screen) {
  auto& shaper = platform::WindowShaping::get();
  setFlags(kFlags);
  // Mapping the window must not move the focus to it.
  setProperty("_q_showWithoutActivating", true);

  m_translucent = seeThroughWhenComposited();

  if (screen.screen) setScreen(screen.screen);
  const ScreenCoordinates coords = ScreenCoordinates::current();
  const QRect frame = coords.toQt(NotchGeometry::windowFrame(screen, coords)).toRect();
  setGeometry(frame);
  setMinimumSize(frame.size());
  setMaximumSize(frame.size());
  m_closedLocal = coords.toWindow(NotchGeometry::closedNotchRect(screen, coords), frame);

  create();
  shaper.setPanelHints(*this);
  applyShapes();

  m_focusWatch[0] = connect(this, &QQuickWindow::activeFocusItemChanged, this, [this] { takeFocusFor(activeFocusItem()); });
  m_focusWatch[1] = connect(this, &QWindow::activeChanged, this, [this] {
    if (!isActive()) setAcceptsFocus(false);
  });

  if (FrameClock* clock = FrameClock::installed(); clock && QWindow::screen())
    clock->setRefreshRate(QWindow::screen()->refreshRate());

  if (frameLog()) {
    connect(this, &QQuickWindow::frameSwapped, this, [this, first = true]() mutable {
      if (first) {
        first = false;
        logLine(QByteArray("scenegraph ") + apiName(rendererInterface()->graphicsApi()));
        logLine("refresh " + QByteArray::number(QWindow::screen() ? QWindow::screen()->refreshRate() : 0.0));
      }
      logLine("frame");
    });
  }

  if (rootItem) setRootItem(rootItem);
}

NotchWindow::~NotchWindow() {
  // The scene's teardown in the base class moves the focus; this part is
  // gone by then.
  for (const auto& c : m_focusWatch) disconnect(c);
}

void NotchWindow::setDrawnRegion(const QRegion& region) {
  if (region == m_drawn) return;
  m_drawn = region;
  applyShapes();
}

void NotchWindow::setIgnoresMouseEvents(bool ignores) {
  if (ignores == m_ignoresMouse) return;
  m_ignoresMouse = ignores;
  applyInputShape();
  emit ignoresMouseEventsChanged();
}

void NotchWindow::applyShapes(bool again) {
  QRegion bounding = m_drawn;
  if (m_translucent && !m_drawn.isEmpty()) {
    // Room for the antialiased edge.
    for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
      bounding += m_drawn.translated(d);
    bounding &= QRegion(QRect(QPoint(0, 0), size()));
  }
  if (again || !m_boundingSet || bounding != m_bounding) {
    m_bounding = bounding;
    m_boundingSet = true;
    platform::WindowShaping::get().setBoundingShape(*this, bounding);
    if (frameLog()) logLine("shape bounding");
  }
  applyInputShape(again);
}

void NotchWindow::applyInputShape(bool again) {
  const QRegion input = m_ignoresMouse ? QRegion() : m_drawn;
  if (!again && m_inputSet && input == m_input) return;
  m_input = input;
  m_inputSet = true;
  platform::WindowShaping::get().setInputShape(*this, input);
  if (frameLog()) logLine("shape input");
}

void NotchWindow::showEvent(QShowEvent* e) {
  // A window manager drops the states of a withdrawn window.
  platform::WindowShaping::get().setPanelHints(*this);
  m_reshapeOnExpose = true;
  ClickThroughHostingView::showEvent(e);
}

void NotchWindow::exposeEvent(QExposeEvent* e) {
  const bool again = m_exposed && isExposed() && !m_reshapeOnExpose;
  m_exposed = isExposed();
  if (frameLog()) logLine("expose");
  if (again && rendererInterface() && rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
    if (!m_patches) m_patches = new RepaintPatches(contentItem());
    m_patches->setSize(size());
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED  // the exposed region, which Qt 6 keeps for paint events
    static_cast<RepaintPatches*>(m_patches.data())->cover(e->region());
    QT_WARNING_POP
    return;
  }
  ClickThroughHostingView::exposeEvent(e);
  if (m_reshapeOnExpose && isExposed()) {
    // A window manager that frames the window learns the shapes from their
    // change notices, and it starts listening only when it takes the window.
    m_reshapeOnExpose = false;
    applyShapes(true);
  }
}

void NotchWindow::takeFocusFor(QQuickItem* item) {
  if (!item || !(item->flags() & QQuickItem::ItemAcceptsInputMethod) || isActive()) return;
  setAcceptsFocus(true);
  requestActivate();
}

void NotchWindow::setAcceptsFocus(bool accepts) {
  const bool acceptsNow = !(flags() & Qt::WindowDoesNotAcceptFocus);
  if (accepts == acceptsNow) return;
  setFlags(accepts ? (kFlags & ~Qt::WindowDoesNotAcceptFocus) : kFlags);
  // Changing the flags rewrites the window type.
  platform::WindowShaping::get().setPanelHints(*this);
}

}  // namespace pebra

/*
 * Turns the mouse events of a card into a selection, an opened file, a menu or a drag-out, and
 * keeps the set of objects that need the panel open. bind() fills the closures from the tray and
 * the item id, and the mouse handlers act through them while the state goes from idle to pressed,
 * then back to idle or on to dragging. beginDrag() blocks until the drag ends and the card may be
 * destroyed meanwhile, so it copies what it needs afterwards and holds the panel for that time.
 */
#include "shelf/TrayCardInteraction.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlEngine>
#include <QStyleHints>
#include <QtMath>

#include "core/Localization.h"
#include "platform/FileReveal.h"
#include "platform/UrlOpener.h"
#include "shelf/TrayFileIcon.h"
#include "shelf/TrayThumbnailLoader.h"

namespace pebra {

TrayPanelHold& TrayPanelHold::shared() {
  static TrayPanelHold* hold = new TrayPanelHold;
  return *hold;
}

TrayPanelHold* TrayPanelHold::create(QQmlEngine*, QJSEngine*) {
  // Without this the QML engine would take the singleton as its own and delete an object that C++
  // still uses.
  QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
  return &shared();
}

void TrayPanelHold::hold(QObject* holder) {
  // A holder counts once however often it calls this, so a single release() undoes repeated holds.
  if (!holder || m_holders.contains(holder)) return;
  const bool was = active();
  m_holders.insert(holder);
  // A holder destroyed without releasing would otherwise keep the panel open for good. Its address
  // serves only as a key and for the disconnect.
  connect(holder, &QObject::destroyed, this, [this, holder] { release(holder); });
  if (!was) emit activeChanged();
}

void TrayPanelHold::release(QObject* holder) {
  if (!m_holders.remove(holder)) return;
  if (holder) disconnect(holder, &QObject::destroyed, this, nullptr);
  // The signal comes only when the last holder leaves, as hold() sends it only for the first.
  if (!active()) emit activeChanged();
}

std::function<Qt::DropAction(QDrag&, Qt::DropActions)>& TrayCardInteraction::dragRunner() {
  static std::function<Qt::DropAction(QDrag&, Qt::DropActions)> run = [](QDrag& drag, Qt::DropActions mask) {
    return drag.exec(mask, (mask & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
  };
  return run;
}

TrayCardInteraction::TrayCardInteraction(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setAcceptHoverEvents(false);
}

TrayCardInteraction::~TrayCardInteraction() { TrayPanelHold::shared().release(this); }

void TrayCardInteraction::setTray(TrayManager* tray) {
  if (tray == m_tray) return;
  m_tray = tray;
  bind();
  emit trayChanged();
}

void TrayCardInteraction::setItemId(const QString& id) {
  if (id == m_itemId) return;
  m_itemId = id;
  bind();
  emit itemIdChanged();
}

void TrayCardInteraction::bind() {
  // The closures copy the id and a guarded tray pointer, not the card, so they can run after the
  // card is gone and do nothing once the tray is.
  QPointer<TrayManager> tray = m_tray;
  const QString id = m_itemId;
  if (!tray || id.isEmpty()) {
    // Closures left in place would go on acting on the former item.
    onClick = {};
    onOpen = {};
    menuBuilder = {};
    dragItemsBuilder = {};
    operationMask = {};
    onMoved = {};
    return;
  }
  auto urlOf = [tray, id]() -> QUrl {
    // Looked up at each call, so an item removed in the meantime gives an invalid URL and nothing
    // opens.
    const auto item = tray ? tray->item(id) : std::nullopt;
    return item ? item->url : QUrl();
  };
  auto open = [urlOf] {
    const QUrl url = urlOf();
    if (url.isValid()) platform::Urls::get().open(url);
  };
  onClick = [tray, id](bool shift, bool command) {
    if (tray) tray->clickId(id, shift, command);
  };
  onOpen = open;
  menuBuilder = [tray, id, urlOf, open]() -> QList<MenuEntry> {
    return {{L(QStringLiteral("tray.open")), open},
            {L(QStringLiteral("tray.reveal")),
             [urlOf] {
               const QUrl url = urlOf();
               if (url.isValid()) platform::Reveal::get().reveal(url);
             }},
            {QString(), {}},
            {L(QStringLiteral("tray.removeSel")), [tray, id] {
               if (tray) tray->removeId(id);
             }}};
  };
  dragItemsBuilder = [tray, id]() -> QList<DragEntry> {
    const auto item = tray ? tray->item(id) : std::nullopt;
    if (!item) return {};
    // The side in device pixels, rounded up: 58 points at a scale of 1.25 are 72.5, so 73.
    const int side = int(std::ceil(kDragSide * TrayThumbnailLoader::scale()));
    QList<DragEntry> out;
    for (const TrayItem& i : tray->dragItems(*item)) out.append({i.url, trayFileIcon::of(i.url.toLocalFile(), side)});
    return out;
  };
  operationMask = [tray]() -> Qt::DropActions {
    return tray && tray->transferMode() == TransferMode::move ? Qt::MoveAction : Qt::CopyAction;
  };
  onMoved = [tray](const QList<QUrl>& urls) {
    if (tray) tray->finishMove(urls);
  };
}

void TrayCardInteraction::setState(State state) {
  if (state == m_state) return;
  m_state = state;
  emit stateChanged();
}

void TrayCardInteraction::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton) {
    if (!menuBuilder) return;
    // Kept as it was shown, so that runMenu() finds the entries under the same indexes.
    m_menu = menuBuilder();
    emit menuRequested(event->globalPosition(), menuEntries());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const QPointF at = event->scenePosition();
  const QStyleHints* hints = QGuiApplication::styleHints();
  const bool again = m_lastPress.isValid() && m_lastPress.elapsed() <= hints->mouseDoubleClickInterval() &&
                     QLineF(at, m_lastPressPoint).length() <= hints->mouseDoubleClickDistance();
  // A double click runs onClick at the first release, with a count of 1, and onOpen at the second,
  // with 2. A third quick press counts 3 and opens again.
  m_clickCount = again ? m_clickCount + 1 : 1;
  m_lastPress.start();
  m_lastPressPoint = at;
  m_downPoint = at;
  setState(State::pressed);
}

// The second press of a double click came as a press already.
void TrayCardInteraction::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TrayCardInteraction::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (m_state != State::pressed) return;
  // Exactly 5 points is still a click: a move of 3 and 4 does not drag, one of 4 and 4 (about 5.7)
  // does.
  if (QLineF(m_downPoint, event->scenePosition()).length() <= kDragDistance) return;
  setState(State::dragging);
  beginDrag();
}

void TrayCardInteraction::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A release after a drag finds the state no longer pressed, so it does not count as a click.
  if (event->button() != Qt::LeftButton || m_state != State::pressed) return;
  setState(State::idle);
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  if (m_clickCount < 2) {
    if (onClick) onClick(shift, command);
  } else if (onOpen) {
    onOpen();
  }
}

void TrayCardInteraction::mouseUngrabEvent() {
  // Another item took the mouse, so no release will follow and the press ends without a click. A
  // running drag is left alone, since beginDrag() resets that state itself.
  if (m_state == State::pressed) setState(State::idle);
}

void TrayCardInteraction::beginDrag() {
  const QList<DragEntry> entries = dragItemsBuilder ? dragItemsBuilder() : QList<DragEntry>();
  if (entries.isEmpty()) {
    setState(State::idle);
    return;
  }
  m_draggedURLs.clear();
  for (const DragEntry& e : entries) m_draggedURLs.append(e.url);
  const Qt::DropActions mask = operationMask ? operationMask() : Qt::CopyAction;
  QPointer<TrayCardInteraction> self(this);
  // Copied because the drag runs an event loop in which the card, and its members with it, can be
  // destroyed.
  const std::function<void(const QList<QUrl>&)> moved = onMoved;
  const QList<QUrl> urls = m_draggedURLs;

  // Not the card's child: the card may go while the drag runs. The drag
  // object stays after exec(): the platform keeps it to hand the data to a
  // target that asks after the drop, and deletes it.
  auto* drag = new QDrag(&TrayPanelHold::shared());
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  drag->setMimeData(mime);
  const qreal scale = TrayThumbnailLoader::scale();
  QImage stack = stackImage(entries, scale);
  if (!stack.isNull()) {
    QPixmap pixmap = QPixmap::fromImage(stack);
    // The stack is drawn in device pixels; the ratio brings it back to points, in which the hot
    // spot below, the middle of the first image, is given.
    pixmap.setDevicePixelRatio(scale);
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(kDragSide / 2, kDragSide / 2));
  }
  // Taken before the drag starts, since closing the panel would remove the card in the middle of
  // it.
  TrayPanelHold::shared().hold(this);
  const Qt::DropAction result = dragRunner()(*drag, mask);
  // The card may have gone while the drag ran (the tray changed under it).
  if (self) TrayPanelHold::shared().release(this);
  // Runs even when the card is gone, so that a completed move is still reported to the tray. A
  // copied or cancelled drag does not get here.
  if (result == Qt::MoveAction && moved) moved(urls);
  if (!self) return;
  m_draggedURLs.clear();
  setState(State::idle);
}

QImage TrayCardInteraction::stackImage(const QList<DragEntry>& entries, qreal scale) {
  if (entries.isEmpty()) return {};
  const int n = int(entries.size());
  // Three files at scale 2 need (58 + 5 * 2) * 2 = 136 pixels.
  const int side = int(std::ceil((kDragSide + kStackStep * (n - 1)) * scale));
  QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // From here on everything is laid out in points.
  p.scale(scale, scale);
  for (int i = 0; i < n; ++i) {
    const QRectF box(kStackStep * i, kStackStep * i, kDragSide, kDragSide);
    const QImage& image = entries[i].image;
    if (image.isNull()) {
      // A file without an image gets a plain sheet, 42 by 50 points, in the middle of its box.
      p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
      p.setBrush(QColor(90, 90, 90, 230));
      p.drawRoundedRect(box.adjusted(8, 4, -8, -4), 6, 6);
      continue;
    }
    // Fitted and centred: an image of 200 by 100 becomes 58 by 29 and sits 14.5 points below the
    // top of its box.
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                       size.height()),
                image);
  }
  return out;
}

QVariantList TrayCardInteraction::menuEntries() const {
  QVariantList out;
  // Dividers use up an index too, so an id is the position in m_menu: in the card's own menu the
  // entry after the divider has id 3.
  for (qsizetype i = 0; i < m_menu.size(); ++i) {
    if (m_menu[i].title.isEmpty())
      out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("divider")}});
    else
      out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("button")},
                             {QStringLiteral("id"), QString::number(i)},
                             {QStringLiteral("title"), m_menu[i].title}});
  }
  return out;
}

void TrayCardInteraction::runMenu(int index) {
  if (index < 0 || index >= m_menu.size()) return;
  // Copied so that the closure stays alive while it runs, even if it removes this card or a new
  // menu replaces m_menu. A divider has no action and does nothing.
  const std::function<void()> action = m_menu[index].action;
  if (action) action();
}

}  // namespace pebra

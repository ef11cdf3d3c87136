#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "shelf/TrayManager.h"

class QDrag;

namespace pebra {

// Keeps the open panel from closing while something of the tray page runs
// outside it: a drag-out (the card would go mid-drag) or the folder chooser.
// Counted per holder. Main thread; one for the process.
class TrayPanelHold : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)

 public:
  static TrayPanelHold& shared();
  static TrayPanelHold* create(QQmlEngine*, QJSEngine*);
  bool active() const { return !m_holders.isEmpty(); }
  Q_INVOKABLE void hold(QObject* holder);
  Q_INVOKABLE void release(QObject* holder);

 signals:
  void activeChanged();

 private:
  QSet<QObject*> m_holders;
};

// The mouse on one tray card, laid over the whole card: a click (with
// shift or Ctrl) changes the selection, a second click within the double
// click time opens the file, a right press pops up the card's menu, and a
// move of more than 5 points with the button held drags the files out,
// offering only copying or only moving as the tray's mode says. The six
// actions are closures; setting `tray` and `itemId` fills them with the
// card's own.
class TrayCardInteraction : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::TrayManager* tray READ tray WRITE setTray NOTIFY trayChanged)
  Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
  Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
  Q_PROPERTY(bool pressed READ pressed NOTIFY stateChanged)

 public:
  static constexpr qreal kDragDistance = 5;
  static constexpr int kDragSide = 58;
  static constexpr int kStackStep = 5;

  struct MenuEntry {
    QString title;  // empty: a separator
    std::function<void()> action;
  };
  struct DragEntry {
    QUrl url;
    QImage image;
  };

  explicit TrayCardInteraction(QQuickItem* parent = nullptr);
  ~TrayCardInteraction() override;

  std::function<void(bool shift, bool command)> onClick;
  std::function<void()> onOpen;
  std::function<QList<MenuEntry>()> menuBuilder;
  std::function<QList<DragEntry>()> dragItemsBuilder;
  std::function<Qt::DropActions()> operationMask;
  std::function<void(const QList<QUrl>&)> onMoved;

  // Runs the drag; QDrag::exec by default. A test's drag.
  static std::function<Qt::DropAction(QDrag&, Qt::DropActions)>& dragRunner();

  TrayManager* tray() const { return m_tray; }
  void setTray(TrayManager* tray);
  QString itemId() const { return m_itemId; }
  void setItemId(const QString& id);
  bool dragging() const { return m_state == State::dragging; }
  bool pressed() const { return m_state == State::pressed; }
  const QList<QUrl>& draggedURLs() const { return m_draggedURLs; }

  // The menu's entries as the popup draws them: {kind, id, title}.
  QVariantList menuEntries() const;
  // Runs the menu entry `index` of the menu last popped up.
  Q_INVOKABLE void runMenu(int index);

  // The image a drag shows: each file's image 58 points square, every
  // further one 5 points further right and down.
  static QImage stackImage(const QList<DragEntry>& entries, qreal scale = 1);

 signals:
  void trayChanged();
  void itemIdChanged();
  void stateChanged();
  // A right press: pop up `entries` (as menuEntries()) at a screen point.
  void menuRequested(QPointF at, const QVariantList& entries);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;

 private:
  enum class State { idle, pressed, dragging };
  void setState(State state);
  void bind();
  void beginDrag();

  QPointer<TrayManager> m_tray;
  QString m_itemId;
  State m_state = State::idle;
  QPointF m_downPoint;
  int m_clickCount = 0;
  QElapsedTimer m_lastPress;
  QPointF m_lastPressPoint;
  QList<QUrl> m_draggedURLs;
  QList<MenuEntry> m_menu;
};

}  // namespace pebra

#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class QQmlEngine;

namespace pebra {

// A Qt Quick window that hosts one root item filling it and turns drags of
// files into four callbacks. Points are window-local: x from the window's
// left edge, y down from its top edge. A drag without files is refused and
// reaches only onDragExit when it leaves.
class ClickThroughHostingView : public QQuickWindow {
  Q_OBJECT

 public:
  explicit ClickThroughHostingView(QWindow* parent = nullptr);
  ~ClickThroughHostingView() override;

  std::function<void(const QList<QUrl>&)> onDragEnter;             // files entered
  std::function<void(QPointF)> onDragMove;                         // on entering and every move
  std::function<void()> onDragExit;                                // the drag left
  std::function<void(const QList<QUrl>&, QPointF)> onFileDropAt;   // files dropped

  // Makes item the content, sized to the window; the window owns it and
  // deletes the previous one.
  void setRootItem(QQuickItem* item);
  QQuickItem* rootItem() const { return m_root; }
  // Creates the content from a QML file; false (and no content change) when
  // it fails or is not an Item.
  bool load(QQmlEngine& engine, const QUrl& url, const QVariantMap& initialProperties = {});
  // Detaches the content and hands it to the caller.
  QQuickItem* takeRootItem();

  // Makes the window see-through where a compositor can show it, else black
  // (pixels a drawn outline covers only in part); true when see-through.
  // Call before the window is created.
  bool seeThroughWhenComposited();

 protected:
  bool event(QEvent* e) override;

 private:
  void fitRoot();
  QPointer<QQuickItem> m_root;
};

}  // namespace pebra

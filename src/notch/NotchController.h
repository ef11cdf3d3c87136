#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The one state of the notch: open or closed, the page shown, pinned open,
// and the open panel's height. Main thread only; nothing is persisted.
class NotchController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notch controller is made by the application.")
  Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen NOTIFY isOpenChanged)
  Q_PROPERTY(QString activeView READ activeView WRITE setActiveView NOTIFY activeViewChanged)
  Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)
  // Not published: written when the page is measured, read on demand (QML
  // reads it in functions, not in bindings).
  Q_PROPERTY(qreal openPanelHeight READ openPanelHeight WRITE setOpenPanelHeight)

 public:
  static constexpr qreal kInitialPanelHeight = 200;

  explicit NotchController(QObject* parent = nullptr);

  bool isOpen() const { return m_isOpen; }
  QString activeView() const { return m_activeView; }
  bool pinned() const { return m_pinned; }
  qreal openPanelHeight() const { return m_openPanelHeight; }

  // Each setter notifies only when the value changes.
  void setIsOpen(bool open);
  void setActiveView(const QString& id);
  void setPinned(bool pinned);
  void setOpenPanelHeight(qreal height) { m_openPanelHeight = height; }

  // Closes the panel unless it is pinned or already closed.
  Q_INVOKABLE void close();
  // Flips pinned; pinning a closed panel also opens it. Unpinning never closes.
  Q_INVOKABLE void togglePin();

 signals:
  void isOpenChanged();
  void activeViewChanged();
  void pinnedChanged();

 private:
  bool m_isOpen = false;
  QString m_activeView = QStringLiteral("pomodoro");
  bool m_pinned = false;
  qreal m_openPanelHeight = kInitialPanelHeight;
};

}  // namespace pebra

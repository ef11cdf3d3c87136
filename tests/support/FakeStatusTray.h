#pragma once

#include <QList>
#include <QPointer>
#include <QRect>

#include "platform/StatusTray.h"

namespace pebra::test {

// A tray item that keeps what it was given; the test clicks it.
class FakeTrayItem : public platform::TrayItem {
  Q_OBJECT

 public:
  FakeTrayItem(QString id, QString title) : id(std::move(id)), title(std::move(title)) {}
  void setPicture(const QImage& a, const QImage& b) override {
    at1 = a;
    at2 = b;
    ++pictures;
  }
  std::optional<QRect> geometry() const override { return rect; }
  void click(QPoint pointer) { emit clicked(pointer); }
  // A click in the middle of the item's rectangle.
  void click() { emit clicked(rect ? rect->center() : QPoint()); }

  QString id;
  QString title;
  QImage at1;
  QImage at2;
  int pictures = 0;
  std::optional<QRect> rect;
};

// A tray of a kind the test sets; it remembers the items it made, in order.
class FakeStatusTray : public platform::StatusTray {
  Q_OBJECT

 public:
  explicit FakeStatusTray(Kind kind = Kind::notifierItems) : m_kind(kind) {}
  void start() override { ++starts; }
  Kind kind() const override { return m_kind; }
  std::unique_ptr<platform::TrayItem> add(const QString& id, const QString& title) override {
    if (m_kind == Kind::none) return nullptr;
    auto item = std::make_unique<FakeTrayItem>(id, title);
    made.append(item.get());
    return item;
  }
  bool ownIconAt(QPoint point) const override {
    if (m_kind != Kind::embedded) return false;
    for (const QPointer<FakeTrayItem>& item : made)
      if (item && item->rect && item->rect->contains(point)) return true;
    return false;
  }
  bool dark() const override { return m_dark; }

  void setKind(Kind kind) {
    m_kind = kind;
    emit kindChanged();
  }
  void setDark(bool dark) {
    m_dark = dark;
    emit darkChanged();
  }
  // The live item of an id, or none.
  FakeTrayItem* item(const QString& id) const {
    for (const QPointer<FakeTrayItem>& i : made)
      if (i && i->id == id) return i;
    return nullptr;
  }
  QStringList liveIds() const {
    QStringList ids;
    for (const QPointer<FakeTrayItem>& i : made)
      if (i) ids << i->id;
    return ids;
  }

  QList<QPointer<FakeTrayItem>> made;
  int starts = 0;

 private:
  Kind m_kind;
  bool m_dark = true;
};

}  // namespace pebra::test

#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The decisions behind the panel's building blocks (Panel*.qml):
// colours by state, the column plan and hit shapes. QML: the singleton
// "PanelBlocks".
class PanelBlocks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  struct ChipLook {
    QColor text;
    QColor fill;
  };
  struct Column {
    QString partId;
    bool dividerBefore = false;
    bool operator==(const Column&) const = default;
  };

  explicit PanelBlocks(QObject* parent = nullptr);

  // On: black on a white capsule whatever the hover. Off: white at 85 % on a
  // capsule white at 12 %, 20 % under the pointer.
  static ChipLook chipLook(bool on, bool hovering);
  Q_INVOKABLE static QColor chipText(bool on, bool hovering) { return chipLook(on, hovering).text; }
  Q_INVOKABLE static QColor chipFill(bool on, bool hovering) { return chipLook(on, hovering).fill; }

  // Fill opacity of a row highlight: selection wins over hover.
  Q_INVOKABLE static double rowFillOpacity(bool selected, bool hovering);

  // The columns in order, with a divider before every part but the first
  // when `divided`. Repeated ids are kept once (an id is a column's identity).
  static QList<Column> columns(const QStringList& parts, bool divided);
  // The same as a list of {partId, dividerBefore} for QML.
  Q_INVOKABLE static QVariantList columnPlan(const QStringList& parts, bool divided);

  // Marks a column view as the page part `partId`, so the layout editor can
  // measure it while editing.
  Q_INVOKABLE static void markPart(QObject* item, const QString& partId);

  // Whether (x, y) lies on a capsule filling a w × h box (the chip's hit area).
  Q_INVOKABLE static bool capsuleContains(double w, double h, double x, double y);

  // The point size that gives a font `points` pixels tall (1 pt = 1 px),
  // for QML's font.pointSize, whose pixelSize takes whole numbers only.
  Q_INVOKABLE static double pt(double points);
};

// The meter palette: process-wide colours, made once on first use.
// QML: the singleton "Meter" (Meter.cpu, ...).
class Meter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor cpu READ cpu CONSTANT)
  Q_PROPERTY(QColor memory READ memory CONSTANT)
  Q_PROPERTY(QColor storage READ storage CONSTANT)
  Q_PROPERTY(QColor battery READ battery CONSTANT)
  Q_PROPERTY(QColor temp READ temp CONSTANT)
  Q_PROPERTY(QColor day READ day CONSTANT)
  Q_PROPERTY(QColor gpu READ gpu CONSTANT)
  Q_PROPERTY(QColor fans READ fans CONSTANT)
  Q_PROPERTY(QColor network READ network CONSTANT)
  Q_PROPERTY(QColor pink READ pink CONSTANT)
  Q_PROPERTY(QColor warning READ warning CONSTANT)

 public:
  explicit Meter(QObject* parent = nullptr);

  static QColor cpu();
  static QColor memory();
  static QColor storage();
  static QColor battery();
  static QColor temp();
  static QColor day();
  static QColor gpu();
  static QColor fans();
  static QColor network();
  static QColor pink();
  // The standard orange of a dark interface.
  static QColor warning();
};

}  // namespace pebra

#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The tray page's measures and texts, for TrayView.
class TrayManager;

class TrayPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_MOC_INCLUDE("shelf/TrayManager.h")
  // TrayManager::shared(), which the panel body hands to the page.
  Q_PROPERTY(pebra::TrayManager* tray READ tray CONSTANT)
  // The selection's colour.
  Q_PROPERTY(QColor accent READ accent CONSTANT)

 public:
  static TrayManager* tray();
  static QColor accent() { return QColor(0x0A, 0x84, 0xFF); }
  static constexpr qreal kEmptyHeight = 92;

  // rows × rowHeight + (rows − 1) × rowSpacing + 2 × gridPad, with rows the
  // item count over colCount rounded up, at least 1.
  Q_INVOKABLE static qreal gridContentHeight(int count, int colCount, qreal rowHeight, qreal rowSpacing,
                                             qreal gridPad);
  // The grid area's least height: 92 without items, else the content's
  // height up to maxGridHeight.
  Q_INVOKABLE static qreal gridMinHeight(int count, int colCount, qreal rowHeight, qreal rowSpacing, qreal gridPad,
                                         qreal maxGridHeight);
  // The select toggle's symbol and help key.
  Q_INVOKABLE static QString selectSymbol(bool allSelected);
  Q_INVOKABLE static QString selectHelpKey(bool allSelected);
};

}  // namespace pebra

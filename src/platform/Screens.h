#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// One display as the system reports it. Geometry is in Qt's global
// coordinates (origin at the top-left of the virtual desktop, y downwards).
struct ScreenInfo {
  QString name;                         // output name, e.g. "eDP-1"
  QRect geometry;                       // the whole screen
  QRect availableGeometry;              // less the panels' reserved strips
  std::optional<quint32> displayID;     // RandR output id, when known
  bool builtIn = false;                 // a laptop panel (eDP, LVDS, DSI)
  // Camera housing: no Linux display reports one, so the backend leaves
  // these empty.
  qreal topSafeInset = 0;
  std::optional<qreal> auxiliaryTopLeftWidth;
  std::optional<qreal> auxiliaryTopRightWidth;
  QPointer<QScreen> screen;             // the Qt screen; none in fakes

  friend bool operator==(const ScreenInfo& a, const ScreenInfo& b) {
    return a.name == b.name && a.geometry == b.geometry && a.availableGeometry == b.availableGeometry &&
           a.displayID == b.displayID && a.builtIn == b.builtIn && a.topSafeInset == b.topSafeInset &&
           a.auxiliaryTopLeftWidth == b.auxiliaryTopLeftWidth &&
           a.auxiliaryTopRightWidth == b.auxiliaryTopRightWidth && a.screen == b.screen;
  }
};

// The connected displays, the main (primary) one first.
class Screens {
 public:
  virtual ~Screens() = default;
  virtual QList<ScreenInfo> screens() const = 0;
};

// QGuiApplication's screens; display ids are the RandR output ids of the
// outputs whose names the screens carry (none off X11 or without RandR).
class LinuxScreens : public Screens {
 public:
  QList<ScreenInfo> screens() const override;

  // True for the output names of laptop panels: "eDP…", "LVDS…", "DSI…".
  static bool isBuiltInName(const QString& outputName);

 private:
  // Output name → RandR output id; read again when the screens' names change.
  mutable QHash<QString, quint32> m_outputIds;
  mutable QStringList m_namesRead;
  mutable bool m_read = false;
  void readOutputIds() const;
};

using SystemScreens = Facility<Screens, LinuxScreens>;

}  // namespace pebra::platform

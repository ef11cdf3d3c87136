#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class AppSettings;

// The waveform's colour for a view: the settings' choice (the custom colour,
// or the artwork colour in artwork mode) applied to `artwork`. `color`
// follows both the artwork and the colour settings, so a change in the
// settings window recolours a waveform on show. White without settings.
class WaveformTint : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(QColor artwork READ artwork WRITE setArtwork NOTIFY artworkChanged)
  Q_PROPERTY(QColor color READ color NOTIFY colorChanged)

 public:
  explicit WaveformTint(QObject* parent = nullptr);

  QObject* settingsObject() const;
  void setSettings(QObject* settings);
  QColor artwork() const { return m_artwork; }
  void setArtwork(const QColor& artwork);
  QColor color() const { return m_color; }

 signals:
  void settingsChanged();
  void artworkChanged();
  void colorChanged();

 private:
  void recompute();

  QPointer<AppSettings> m_settings;
  QColor m_artwork;
  QColor m_color = Qt::white;
};

}  // namespace pebra

#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace pebra {

class UserDefaults;
class WorkQueue;

namespace platform {
class ColorSampler;
}

// The colours picked on screen, as "#RRGGBB" texts, newest first, at most
// ten once one is added ("pickedColors"). Picking or using one again puts its
// text on the clipboard and at the front. Main thread only.
class ColorPicks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Use the shared colour picks")
  Q_PROPERTY(QStringList colors READ colors NOTIFY colorsChanged)
  // The sampler is on screen.
  Q_PROPERTY(bool sampling READ sampling NOTIFY samplingChanged)

 public:
  struct Environment {
    UserDefaults* defaults = nullptr;                   // none: the standard store
    platform::ColorSampler* sampler = nullptr;          // none: platform::ScreenColorSampler
    std::function<void(const QString&)> toClipboard;    // none: QClipboard's clipboard
    WorkQueue* queue = nullptr;                         // its views' notes; none: the event loop's
  };

  static constexpr int kMost = 10;

  explicit ColorPicks(QObject* parent = nullptr);
  explicit ColorPicks(Environment env, QObject* parent = nullptr);

  static ColorPicks& shared();

  QStringList colors() const { return m_colors; }
  bool sampling() const { return m_sampling; }
  WorkQueue& queue() const { return *m_env.queue; }

  // Shows the sampler; a colour picked is copied, a cancel changes nothing.
  // Nothing while the sampler is on screen already.
  Q_INVOKABLE void pick();
  // Puts `code` on the clipboard and at the front of the list, without a
  // second entry of it, the list cut to ten.
  Q_INVOKABLE void copy(const QString& code);

  // "#RRGGBB" of a colour in sRGB, each component kept in 0...1 and rounded
  // (halves away from zero) to 0...255; none for an invalid colour.
  static std::optional<QString> hex(const QColor& color);
  static QString hex(double red, double green, double blue);
  // The colour of a code: the first character dropped, the rest read as a
  // 32-bit hexadecimal number whose low 24 bits are red, green and blue;
  // black when the rest is no such number.
  Q_INVOKABLE static QColor color(const QString& code);

 signals:
  void colorsChanged();
  void samplingChanged();

 private:
  void setSampling(bool on);

  Environment m_env;
  QStringList m_colors;
  bool m_sampling = false;
};

}  // namespace pebra

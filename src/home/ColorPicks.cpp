/*
 * Holds the picked colours in memory and in the user defaults, and converts between colours and
 * their codes. pick() starts the sampler, whose answer goes through hex() to copy(); a click on a
 * known colour can enter at copy() directly. After construction copy() is the one place that
 * changes the list, so clipboard, list and store are updated together there.
 */
#include "home/ColorPicks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "platform/ColorSampler.h"

namespace pebra {

namespace {

const QString kKey = QStringLiteral("pickedColors");

// The stored list when it is a list of texts, else empty.
QStringList storedColors(const UserDefaults& d) {
  if (d.type(kKey) != UserDefaults::Type::List) return {};
  QStringList texts;
  for (const QVariant& v : d.value(kKey).toList()) {
    if (UserDefaults::typeOf(v) != UserDefaults::Type::String) return {};
    texts << v.toString();
  }
  return texts;
}

// Clamped before scaling, so 1.2 gives 255 and not 306; 0.5 gives 127.5 and rounds to 128, "80" in
// hexadecimal.
int component(double v) { return int(std::round(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

ColorPicks::ColorPicks(QObject* parent) : ColorPicks(Environment{}, parent) {}

ColorPicks::ColorPicks(Environment env, QObject* parent) : QObject(parent), m_env(std::move(env)) {
  // Fills the gaps once, so the other methods use these members without a check. The sampler may
  // stay null, as pick() looks up the screen's own when it needs it.
  if (!m_env.defaults) m_env.defaults = &UserDefaults::standard();
  if (!m_env.queue) m_env.queue = &WorkQueue::main();
  if (!m_env.toClipboard)
    m_env.toClipboard = [](const QString& text) {
      // A process without a QGuiApplication has no clipboard; the text then goes nowhere, while
      // copy() still records the colour.
      if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->clipboard()->setText(text, QClipboard::Clipboard);
    };
  m_colors = storedColors(*m_env.defaults);
}

ColorPicks& ColorPicks::shared() {
  static ColorPicks* picks = new ColorPicks;  // lives for the process
  return *picks;
}

void ColorPicks::setSampling(bool on) {
  if (on == m_sampling) return;
  m_sampling = on;
  emit samplingChanged();
}

void ColorPicks::pick() {
  if (m_sampling) return;
  platform::ColorSampler& sampler = m_env.sampler ? *m_env.sampler : platform::ScreenColorSampler::get();
  // Set before sample(), so that a sampler answering within the call has its reset to false come
  // last. The other way round the flag would stay on and block every later pick().
  setSampling(true);
  // The answer may come after this object is destroyed; the QPointer is null by then and the
  // callback stops.
  QPointer<ColorPicks> self(this);
  sampler.sample([self](std::optional<QColor> color) {
    if (!self) return;
    self->setSampling(false);
    if (!color) return;
    if (const std::optional<QString> code = hex(*color)) self->copy(*code);
  });
}

void ColorPicks::copy(const QString& code) {
  m_env.toClipboard(code);
  // With A, B, C stored, copying B gives B, A, C. A new code on a list of ten makes eleven, and
  // the oldest is cut.
  QStringList list{code};
  for (const QString& c : std::as_const(m_colors))
    if (c != code) list << c;
  if (list.size() > kMost) list = list.mid(0, kMost);
  // `code` may refer to an entry of m_colors, so it must not be read after this assignment.
  m_colors = list;
  emit colorsChanged();
  m_env.defaults->setValue(kKey, m_colors);
}

QString ColorPicks::hex(double red, double green, double blue) {
  // Width 2 with a "0" fill keeps the code at seven characters: 5 becomes "05", and (1, 0.5, 0)
  // gives "#FF8000".
  return QStringLiteral("#%1%2%3")
      .arg(component(red), 2, 16, QLatin1Char('0'))
      .arg(component(green), 2, 16, QLatin1Char('0'))
      .arg(component(blue), 2, 16, QLatin1Char('0'))
      .toUpper();
}

std::optional<QString> ColorPicks::hex(const QColor& color) {
  if (!color.isValid()) return std::nullopt;
  // Extended sRGB keeps components outside 0...1; other specs convert.
  const QColor c = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
  if (!c.isValid()) return std::nullopt;
  return hex(c.redF(), c.greenF(), c.blueF());
}

QColor ColorPicks::color(const QString& code) {
  const QStringView rest = QStringView(code).mid(std::min<qsizetype>(1, code.size()));
  quint64 value = 0;
  bool number = !rest.isEmpty();
  for (QChar ch : rest) {
    if (!number) break;
    const int digit = (ch >= u'0' && ch <= u'9') ? ch.unicode() - '0'
                      : (ch >= u'a' && ch <= u'f') ? ch.unicode() - 'a' + 10
                      : (ch >= u'A' && ch <= u'F') ? ch.unicode() - 'A' + 10
                                                   : -1;
    if (digit < 0) number = false;
    else value = value * 16 + quint64(digit);
    // Tested after each digit, so the value is below 2^32 before the next multiplication and
    // cannot overflow 64 bits, however long the text.
    if (value > 0xffffffffu) number = false;  // beyond 32 bits
  }
  if (!number) value = 0;
  // The masks drop the top byte: "#FF112233" gives 17, 34, 51. Short codes are not widened, so
  // "#F00" is the number 0x000F00, a green of 15.
  return QColor::fromRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

}  // namespace pebra

#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <utility>

namespace pebra::test {

// A PNG of `image` with tEXt chunks for each (key, value) after its header,
// as the desktop's thumbnailers write them (Qt's writer cannot: it splits
// keys at colons).
inline QByteArray pngWithText(const QImage& image, const QList<std::pair<QByteArray, QByteArray>>& text) {
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  image.save(&b, "PNG");
  auto crc32 = [](const QByteArray& bytes) {
    quint32 c = 0xffffffffu;
    for (char ch : bytes) {
      c ^= quint8(ch);
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
  };
  auto be32 = [](quint32 v) {
    QByteArray o(4, '\0');
    for (int i = 0; i < 4; ++i) o[i] = char((v >> (24 - 8 * i)) & 0xff);
    return o;
  };
  QByteArray chunks;
  for (const auto& [key, value] : text) {
    const QByteArray body = QByteArray("tEXt") + key + '\0' + value;
    chunks += be32(quint32(body.size() - 4)) + body + be32(crc32(body));
  }
  // After the signature (8) and IHDR (8 + 13 + 4).
  return png.left(33) + chunks + png.mid(33);
}

}  // namespace pebra::test

#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace pebra::test {

// JPEG bytes of a picture of one colour.
inline QByteArray solidJpeg(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// JPEG bytes stored `width` × `height`, red in the left half and blue in the
// right, with an EXIF orientation of 6 (turn 90° clockwise to show): shown
// upright it is `height` wide and `width` tall, red above blue.
inline QByteArray turnedJpeg(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, width / 2, height, Qt::red);
  painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 95);
  // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation
  // (0x0112), SHORT, count 1, value 6.
  const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  const int length = int(payload.size()) + 2;
  QByteArray app1 = QByteArray::fromHex("ffe1");
  app1.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
  return bytes.left(2) + app1 + bytes.mid(2);
}

}  // namespace pebra::test

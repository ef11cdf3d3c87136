#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <variant>

namespace pebra {

// One entry of the clipboard history.
struct ClipItem {
  // What was copied: text exactly as offered (not trimmed), image bytes
  // with the MIME type they were read as, or local files in offered order.
  // Contents of different kinds are never equal.
  struct Content {
    struct Text {
      QString text;
      bool operator==(const Text&) const = default;
    };
    struct Image {
      QByteArray data;
      QString type;  // "image/png" or "image/tiff"
      bool operator==(const Image&) const = default;
    };
    struct Files {
      QList<QUrl> urls;
      bool operator==(const Files&) const = default;
    };
    std::variant<Text, Image, Files> value;

    static Content text(QString s) { return {Text{std::move(s)}}; }
    static Content image(QByteArray data, QString type) { return {Image{std::move(data), std::move(type)}}; }
    static Content files(QList<QUrl> urls) { return {Files{std::move(urls)}}; }

    const Text* asText() const { return std::get_if<Text>(&value); }
    const Image* asImage() const { return std::get_if<Image>(&value); }
    const Files* asFiles() const { return std::get_if<Files>(&value); }

    // Bytes counted against the history's budget: a text's UTF-8 length, an
    // image's data, 0 for files.
    qint64 size() const;
    bool operator==(const Content&) const = default;
  };

  QUuid id;
  Content content;
  QDateTime date;                  // when it was recorded; kept when copied back
  std::optional<QString> appName;  // the frontmost application's name then
  QImage thumbnail;                // images only, at most 160 px; null until made or when it cannot be
  qint64 bytes = 0;                // content.size(), kept so the budget is a sum

  static ClipItem make(Content content, QDateTime date, std::optional<QString> appName);
};

// The UTF-8 length of a text, without encoding it (a lone surrogate counts
// as the three bytes of its replacement).
qint64 utf8Length(QStringView text);

}  // namespace pebra

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/Thumbnailer.h"

namespace pebra::test {

// Records each request; answers with `answer` (false when unset), which may
// first put a thumbnail into the cache.
class FakeThumbnailer : public platform::Thumbnailer {
 public:
  struct Request {
    QByteArray uri;
    QString mimeType;
    QString flavor;
  };
  void queue(const QByteArray& uri, const QString& mimeType, const QString& flavor,
             std::function<void(bool)> done) override {
    requests.append({uri, mimeType, flavor});
    done(answer ? answer(uri) : false);
  }
  QList<Request> requests;
  std::function<bool(const QByteArray& uri)> answer;
};

}  // namespace pebra::test

#pragma once

#include <QPointer>
#include <QUrl>

#include "platform/HttpsClient.h"

namespace pebra::test {

// Records every request; the test answers them with answer() or fail().
class FakeHttps : public platform::HttpsClient {
 public:
  struct Request {
    QUrl url;
    QPointer<QObject> context;
    Done done;
  };
  void get(const QUrl& url, QObject* context, Done done) override {
    requests.append({url, context, std::move(done)});
  }
  // Answers request i (default: the oldest open one).
  void answer(int i, int status, const QByteArray& body) { finish(i, platform::HttpsResponse{status, body}); }
  void fail(int i) { finish(i, std::nullopt); }
  int open() const {
    int n = 0;
    for (const Request& r : requests) n += r.done ? 1 : 0;
    return n;
  }
  QList<Request> requests;

 private:
  void finish(int i, std::optional<platform::HttpsResponse> reply) {
    Request& r = requests[i];
    Done done = std::move(r.done);
    r.done = nullptr;
    if (done && r.context) done(std::move(reply));
  }
};

}  // namespace pebra::test

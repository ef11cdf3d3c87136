#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <deque>

#include "platform/HttpsClient.h"

namespace pebra::test {

// Records every request. The test answers them with answer() or fail(), or
// scripts the answers of a path in advance: those come on the next turn of
// the event loop (or at release() while `holding`), in order, the last one
// again and again. A scripted std::nullopt is a transfer failure.
class FakeHttps : public platform::HttpsClient {
 public:
  using Answer = std::optional<platform::HttpsResponse>;
  struct Request {
    QUrl url;
    platform::HttpsRequest request;
    QPointer<QObject> context;
    Done done;
  };

  void send(const platform::HttpsRequest& request, QObject* context, Done done) override {
    requests.append({request.url, request, context, std::move(done)});
    const int i = int(requests.size()) - 1;
    auto it = m_scripts.find(pathOf(request));
    if (it == m_scripts.end() || it->empty()) return;
    const Answer a = it->front();
    if (it->size() > 1) it->pop_front();
    if (holding)
      m_held.append({i, a});
    else
      QTimer::singleShot(0, context, [this, i, a, round = m_round] {
        if (round == m_round) finish(i, a);
      });
  }
  void clearCookies() override {
    ++cookieClears;
    cookies.clear();
  }
  QList<QNetworkCookie> cookiesFor(const QUrl&) const override { return cookies; }
  void clearCache() override { ++cacheClears; }

  // Answers request i (default: the oldest open one).
  void answer(int i, int status, const QByteArray& body) { finish(i, platform::HttpsResponse{status, body}); }
  void fail(int i) { finish(i, std::nullopt); }
  int open() const {
    int n = 0;
    for (const Request& r : requests) n += r.done ? 1 : 0;
    return n;
  }

  // The path of a request, percent-encoded, without its leading "/".
  static QString pathOf(const platform::HttpsRequest& r) { return r.url.path(QUrl::FullyEncoded).mid(1); }
  void script(const QString& path, QList<Answer> answers) {
    m_scripts[path] = std::deque<Answer>(answers.begin(), answers.end());
  }
  // Delivers the scripted answers held so far.
  void release() {
    const auto held = std::exchange(m_held, {});
    for (const auto& [i, a] : held) finish(i, a);
  }
  // Forgets requests, scripts and counts.
  void reset() {
    ++m_round;
    requests.clear();
    m_scripts.clear();
    m_held.clear();
    holding = false;
    cookieClears = cacheClears = 0;
  }

  QList<platform::HttpsRequest> sent() const {
    QList<platform::HttpsRequest> out;
    for (const Request& r : requests) out << r.request;
    return out;
  }
  QStringList paths() const {
    QStringList out;
    for (const Request& r : requests) out << pathOf(r.request);
    return out;
  }
  int count(const QString& path) const { return int(paths().count(path)); }

  QList<Request> requests;
  bool holding = false;
  QList<QNetworkCookie> cookies;  // what cookiesFor() gives for every address
  int cookieClears = 0, cacheClears = 0;

 private:
  void finish(int i, std::optional<platform::HttpsResponse> reply) {
    Request& r = requests[i];
    Done done = std::move(r.done);
    r.done = nullptr;
    if (done && r.context) done(std::move(reply));
  }

  QHash<QString, std::deque<Answer>> m_scripts;
  QList<QPair<int, Answer>> m_held;
  int m_round = 0;  // answers scripted before a reset() are dropped
};

}  // namespace pebra::test

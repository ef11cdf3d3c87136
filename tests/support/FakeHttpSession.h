#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <deque>

#include "platform/HttpSession.h"

namespace pebra::test {

// A session that answers from scripts, on the next turn of the event loop
// (or when released, while `holding`). Replies for a path are taken in
// order; the last one stays. No reply (std::nullopt) is a transfer failure.
class FakeHttpSession : public platform::HttpSession {
 public:
  using Answer = std::optional<platform::HttpReply>;

  // The path of a request, percent-encoded, without the server's base path.
  static QString pathOf(const platform::HttpRequest& r) { return r.url.path(QUrl::FullyEncoded).mid(1); }

  void script(const QString& path, QList<Answer> answers) { m_scripts[path] = std::deque<Answer>(answers.begin(), answers.end()); }

  void send(const platform::HttpRequest& request, QObject* context, Done done) override {
    sent.append(request);
    Answer answer = answerFor(pathOf(request));
    QPointer<QObject> alive(context);
    auto deliver = [alive, done, answer] {
      if (alive) done(answer);
    };
    if (holding)
      m_held.append(deliver);
    else
      QTimer::singleShot(0, context, deliver);
  }
  void clearCookies() override { ++cookieClears; }
  void clearCache() override { ++cacheClears; }
  QList<QNetworkCookie> cookiesFor(const QUrl&) const override { return {}; }

  // Delivers the replies held so far.
  void release() {
    const auto held = std::exchange(m_held, {});
    for (const auto& d : held) d();
  }

  // Paths of the requests sent, in order.
  QStringList paths() const {
    QStringList out;
    for (const auto& r : sent) out << pathOf(r);
    return out;
  }
  int count(const QString& path) const { return int(paths().count(path)); }

  QList<platform::HttpRequest> sent;
  bool holding = false;
  int cookieClears = 0, cacheClears = 0;

 private:
  Answer answerFor(const QString& path) {
    auto it = m_scripts.find(path);
    if (it == m_scripts.end() || it->empty()) return platform::HttpReply{404, {}};
    Answer a = it->front();
    if (it->size() > 1) it->pop_front();
    return a;
  }

  QHash<QString, std::deque<Answer>> m_scripts;
  QList<std::function<void()>> m_held;
};

}  // namespace pebra::test

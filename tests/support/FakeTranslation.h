#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Translation.h"

namespace pebra::test {

// A translation engine the test answers by hand. It keeps every session
// opened and every translation asked for; a translation is live until it is
// answered or its job is destroyed.
class FakeTranslation : public platform::Translation {
 public:
  struct Request {
    int session = -1;  // index into sessions
    QString text;
    std::function<void(const platform::TranslationResult&)> done;
    bool live = true;
  };
  struct SessionRecord {
    QString source;
    QString target;
    int prepares = 0;
    int translations = 0;
  };

  std::unique_ptr<platform::TranslationSession> openSession(const QString& source, const QString& target) override;
  bool anyPairInstalled() override { return pairsInstalled; }

  bool pairsInstalled = true;
  std::vector<SessionRecord> sessions;
  std::vector<std::shared_ptr<Request>> requests;

  int liveCount() const;
  // Answers request i when it is still live; false otherwise.
  bool answer(size_t i, const platform::TranslationResult& result);
  bool answerLatest(const platform::TranslationResult& result) {
    return !requests.empty() && answer(requests.size() - 1, result);
  }
  static platform::TranslationResult ok(const QString& text) { return platform::TranslationResult::success(text); }
  static platform::TranslationResult install(const QString& package) {
    return {false, {}, QStringLiteral("translate.install"), package};
  }
};

// Installs a fake engine for the life of the object; the real one comes
// back afterwards.
class FakeTranslationScope {
 public:
  FakeTranslationScope();
  ~FakeTranslationScope();
  FakeTranslationScope(const FakeTranslationScope&) = delete;
  FakeTranslationScope& operator=(const FakeTranslationScope&) = delete;
  FakeTranslation& operator*() const { return *m_fake; }
  FakeTranslation* operator->() const { return m_fake; }

 private:
  FakeTranslation* m_fake;
};

}  // namespace pebra::test

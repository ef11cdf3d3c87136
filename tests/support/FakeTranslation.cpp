/*
 * Translation backend for tests, driven by hand. Opening a session appends a record to the owner's
 * sessions, and the session object keeps its index there; translate() appends a shared request to
 * requests and returns a job that shares it. The test then calls answer(), which runs the stored
 * callback if the request is still live. Sessions refer back to the fake, so it must outlive them.
 */
#include "support/FakeTranslation.h"

#include "platform/ApertiumTranslation.h"

namespace pebra::test {

namespace {

class Job : public platform::TranslationJob {
 public:
  explicit Job(std::shared_ptr<FakeTranslation::Request> r) : m_request(std::move(r)) {}
  // Dropping the job cancels it: the request stays in the list, so indexes don't shift, but
  // answer() refuses it.
  ~Job() override { m_request->live = false; }

 private:
  std::shared_ptr<FakeTranslation::Request> m_request;
};

class Session : public platform::TranslationSession {
 public:
  // An index stays valid when sessions reallocates; a pointer to the record would not.
  Session(FakeTranslation& owner, int index) : m_owner(owner), m_index(index) {}
  QString source() const override { return m_owner.sessions[size_t(m_index)].source; }
  QString target() const override { return m_owner.sessions[size_t(m_index)].target; }
  void prepare() override { ++m_owner.sessions[size_t(m_index)].prepares; }
  std::unique_ptr<platform::TranslationJob> translate(
      const QString& text, std::function<void(const platform::TranslationResult&)> done) override {
    ++m_owner.sessions[size_t(m_index)].translations;
    auto r = std::make_shared<FakeTranslation::Request>();
    r->session = m_index;
    r->text = text;
    r->done = std::move(done);
    m_owner.requests.push_back(r);
    return std::make_unique<Job>(r);
  }

 private:
  FakeTranslation& m_owner;
  int m_index;
};

}  // namespace

std::unique_ptr<platform::TranslationSession> FakeTranslation::openSession(const QString& source,
                                                                          const QString& target) {
  sessions.push_back({source, target, 0, 0});
  return std::make_unique<Session>(*this, int(sessions.size()) - 1);
}

int FakeTranslation::liveCount() const {
  int n = 0;
  for (const auto& r : requests) n += r->live ? 1 : 0;
  return n;
}

bool FakeTranslation::answer(size_t i, const platform::TranslationResult& result) {
  if (i >= requests.size() || !requests[i]->live) return false;
  // The callback may ask for another translation or drop its job, so the request and callback are
  // held by copies, and live is cleared first.
  auto r = requests[i];
  r->live = false;
  auto done = r->done;
  done(result);
  return true;
}

FakeTranslationScope::FakeTranslationScope() {
  auto fake = std::make_unique<FakeTranslation>();
  m_fake = fake.get();
  platform::Translator::install(std::move(fake));
}

FakeTranslationScope::~FakeTranslationScope() { platform::Translator::reset(); }

}  // namespace pebra::test

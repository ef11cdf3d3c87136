// Plain GETs against a loopback HTTPS server: replies, statuses, the size
// and time limits, refused addresses, and a weather search that never
// hears back.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/UserDefaults.h"
#include "platform/HttpsClient.h"
#include "services/WeatherManager.h"
#include "support/LoopbackHttps.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using pebra::platform::HttpsResponse;
using pebra::platform::QtHttpsClient;
using pebra::test::LoopbackHttps;

namespace {

// Paths are compared whole, without the query, and any other path gets a 500 with an empty body.
// Against the fixture's limit of 1024 * 1024 bytes, /big is one byte too long and /exact just
// fits.
LoopbackHttps::Reply route(const QUrl& target) {
  const QString p = target.path();
  if (p == "/ok") return {200, R"({"a":1})"};
  if (p == "/missing") return {404, "nope"};
  if (p == "/big") return {200, QByteArray(1024 * 1024 + 1, 'x')};
  if (p == "/big-unannounced") return {200, QByteArray(2 * 1024 * 1024, 'x'), false, false};
  if (p == "/exact") return {200, QByteArray(1024 * 1024, 'y'), false, false};
  if (p == "/hang") return {200, {}, true};
  return {500, {}};
}

// Gives each test its own server and a client that accepts that server's certificate, so a failed
// fetch comes from the case under test and not from the TLS handshake.
class Https : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.listening());
    client.setCaCertificates({server.certificate()});
  }
  // Makes the asynchronous get look synchronous by running the event loop until the callback has
  // set done. An empty result means the request failed; a callback that never came is reported
  // separately by the expectation.
  std::optional<HttpsResponse> fetch(const QString& address) {
    bool done = false;
    std::optional<HttpsResponse> out;
    client.get(QUrl(address), &context, [&](std::optional<HttpsResponse> r) {
      done = true;
      out = std::move(r);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, pebra::test::kPatienceMs)) << address.toStdString();
    return out;
  }
  LoopbackHttps server{route};
  // At most 1 MiB of body and 1500 ms for a request; the second limit is what ends /hang.
  QtHttpsClient client{QtHttpsClient::Limits{1024 * 1024, 1500}};
  QObject context;
};

}  // namespace

TEST_F(Https, RepliesAndTheirStatus) {
  auto ok = fetch(server.base() + "/ok?x=1");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, R"({"a":1})");
  EXPECT_EQ(server.requests().last().query(), "x=1");
  auto missing = fetch(server.base() + "/missing");
  ASSERT_TRUE(missing);
  // An error status is still a reply: the caller gets the 404 and its body, not an empty optional.
  EXPECT_EQ(missing->status, 404);
  auto exact = fetch(server.base() + "/exact");
  ASSERT_TRUE(exact);
  // The size limit is inclusive, so a body of exactly 1048576 bytes arrives whole.
  EXPECT_EQ(exact->body.size(), 1024 * 1024);
}

TEST_F(Https, LimitsAndRefusals) {
  EXPECT_FALSE(fetch(server.base() + "/big"));
  EXPECT_FALSE(fetch(server.base() + "/big-unannounced"));
  EXPECT_FALSE(fetch(server.base() + "/hang"));  // ends at the time limit
  // Counted after the requests above, so an unchanged number shows that neither the http address
  // nor the malformed one reached the server.
  const int before = server.requests().size();
  QString plain = server.base();
  plain.replace("https://", "http://");
  EXPECT_FALSE(fetch(plain + "/ok"));
  EXPECT_FALSE(fetch("not an address"));
  EXPECT_EQ(server.requests().size(), before);  // nothing was sent
  // A certificate nobody trusts.
  QtHttpsClient stranger;
  // This client was not given the server's certificate. Two flags are kept so that a callback with
  // an empty result can be told from no callback at all.
  bool done = false, failed = false;
  stranger.get(QUrl(server.base() + "/ok"), &context, [&](std::optional<HttpsResponse> r) {
    done = true;
    failed = !r;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, pebra::test::kPatienceMs));
  EXPECT_TRUE(failed);
}

TEST_F(Https, NoAnswerOnceTheContextIsGone) {
  auto gone = std::make_unique<QObject>();
  bool called = false;
  client.get(QUrl(server.base() + "/hang"), gone.get(), [&](std::optional<HttpsResponse>) { called = true; });
  // Waits until the request has reached the server, so that the context is destroyed while the
  // request is under way and not before it was sent.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, pebra::test::kPatienceMs));
  gone.reset();
  bool later = false;
  // A second request keeps the event loop running for a while, in which a callback for the
  // destroyed context would have a chance to show up.
  client.get(QUrl(server.base() + "/ok"), &context, [&](std::optional<HttpsResponse>) { later = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, pebra::test::kPatienceMs));
  EXPECT_FALSE(called);
}

TEST_F(Https, WeatherSearchEndsWhenTheServerNeverAnswers) {
  pebra::UserDefaults defaults(pebra::test::tempRoot() + "/https-weather.json");
  pebra::WeatherManager::Environment env;
  env.client = &client;
  env.defaults = &defaults;
  env.geocodingBase = server.base() + "/hang";
  pebra::WeatherManager weather(std::move(env));
  weather.search("Berlin");
  EXPECT_TRUE(weather.searching());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !weather.searching(); }, pebra::test::kPatienceMs));
  EXPECT_TRUE(weather.searchedNothing());
  EXPECT_EQ(server.requests().last().path(), "/hang/v1/search");
}

TEST_F(Https, ARequestsOwnTimeLimitEndsIt) {
  // The client's own limit is ten minutes here, so an end within the wait has to come from the 300
  // ms set on the request.
  QtHttpsClient patient{QtHttpsClient::Limits{1024 * 1024, 600000}};
  patient.setCaCertificates({server.certificate()});
  pebra::platform::HttpsRequest request;
  request.url = QUrl(server.base() + "/hang");
  request.timeoutMs = 300;
  bool done = false, failed = false;
  patient.send(request, &context, [&](std::optional<HttpsResponse> r) {
    done = true;
    failed = !r;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, pebra::test::kPatienceMs));
  EXPECT_TRUE(failed);
}

// Replies of the weather service: a forecast and a place search, any bytes.
// A forecast gives a reading whose texts never fail; every place found
// keeps its coordinates to two decimals and survives being stored and read
// back, and its forecast address goes to the forecast path.
#include <cmath>

#include "FuzzMain.h"
#include "services/WeatherManager.h"
#include "services/WeatherNow.h"
#include "services/WeatherPlace.h"
#include "services/WeatherReplies.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body = pebra::fuzz::bytes(data, size);
  if (const auto now = weatherReply::forecast(body)) {
    (void)now->text();
    FUZZ_CHECK(!now->icon().isEmpty());
    for (double t : {now->celsius, now->high, now->low}) {
      const QString c = WeatherNow::degrees(t, false), f = WeatherNow::degrees(t, true);
      FUZZ_CHECK(c == QLatin1String("--") || c.endsWith(QChar(0x00B0)));
      FUZZ_CHECK(f == QLatin1String("--") || f.endsWith(QChar(0x00B0)));
    }
  }
  if (const auto places = weatherReply::places(body)) {
    for (const WeatherPlace& p : *places) {
      for (double v : {p.latitude, p.longitude})
        if (std::fabs(v) < 1e6) FUZZ_CHECK(std::round(v * 100) / 100 == v);
      if (std::isfinite(p.latitude) && std::isfinite(p.longitude)) {
        FUZZ_CHECK(WeatherPlace::fromJson(p.toJson()) == p);
        const QUrl url = WeatherManager::forecastUrl(QStringLiteral("https://weather.test"), p);
        FUZZ_CHECK(url.isValid() && url.path() == QLatin1String("/v1/forecast"));
      }
    }
  }
  FUZZ_CHECK(!WeatherManager::searchUrl(QStringLiteral("https://places.test"), QString::fromUtf8(body), AppLang::English)
                  .isEmpty());
  return 0;
}

// The stored colour picks ("pickedColors", a JSON array of texts as the
// defaults file holds it) read back as colours and written as codes again.
#include <QJsonArray>
#include <QJsonDocument>

#include "FuzzMain.h"
#include "home/ColorPicks.h"

using namespace pebra;

namespace {

bool isCode(const QString& s) {
  if (s.size() != 7 || s[0] != u'#') return false;
  for (int i = 1; i < 7; ++i)
    if (!((s[i] >= u'0' && s[i] <= u'9') || (s[i] >= u'A' && s[i] <= u'F'))) return false;
  return true;
}

void check(const QString& stored) {
  const QColor c = ColorPicks::color(stored);
  FUZZ_CHECK(c.isValid() && c.alpha() == 255);
  const std::optional<QString> code = ColorPicks::hex(c);
  FUZZ_CHECK(code && isCode(*code));
  // A code reads back as the colour it names.
  FUZZ_CHECK(ColorPicks::color(*code).rgb() == c.rgb());
  FUZZ_CHECK(ColorPicks::hex(ColorPicks::color(*code)) == code);
  if (isCode(stored)) FUZZ_CHECK(*code == stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in = fuzz::bytes(data, size);
  check(QString::fromUtf8(in));
  const QJsonDocument doc = QJsonDocument::fromJson(in);
  if (doc.isArray())
    for (const QJsonValue& v : doc.array()) check(v.toString());
  return 0;
}

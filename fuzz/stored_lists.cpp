// The stored raw values and lists the settings repair on every read: side
// items, menu-bar readings, the home board and the parts of each page.
#include <QJsonArray>
#include <QJsonDocument>

#include "FuzzMain.h"
#include "core/EnumNames.h"
#include "home/HomeWidget.h"
#include "monitor/Reading.h"
#include "notch/panel/PanelParts.h"
#include "notch/sides/SideItem.h"

using namespace pebra;

namespace {

template <typename E>
void checkRaw(const QString& raw) {
  if (auto e = enumName::fromRaw<E>(raw)) FUZZ_CHECK(enumName::rawValue(*e) == raw);
}

void checkParts(const std::optional<QStringList>& stored, const QString& panel) {
  const QStringList shown = PanelParts::restore(stored, panel);
  QStringList known;
  for (const PanelPart& p : PanelParts::parts(panel)) known << p.id;
  FUZZ_CHECK(shown.size() == qsizetype(QSet<QString>(shown.begin(), shown.end()).size()));
  for (const QString& id : shown) FUZZ_CHECK(known.contains(id));
  for (const PanelPart& p : PanelParts::parts(panel))
    if (p.required) FUZZ_CHECK(shown.contains(p.id));
  FUZZ_CHECK(shown.isEmpty() == known.isEmpty());
  // Dropping any known part anywhere keeps the list a set of known parts.
  for (const QString& id : known) {
    const QStringList placed = PanelParts::placing(id, int(shown.size() / 2), shown);
    for (const QString& p : placed) FUZZ_CHECK(known.contains(p));
    (void)PanelParts::canHide(id, panel, placed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A JSON array of texts as the defaults file stores a list; anything else
  // stands for a missing list.
  const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
  std::optional<QStringList> stored;
  if (doc.isArray()) {
    QStringList l;
    for (const QJsonValue& v : doc.array()) {
      l << v.toString();
      checkRaw<SideItem>(v.toString());
      checkRaw<Reading>(v.toString());
      checkRaw<HomeWidget>(v.toString());
    }
    stored = l;
  }
  const QList<HomeWidget> board = homeWidget::restore(stored);
  FUZZ_CHECK(board.size() == homeWidget::slotCount);
  if (stored && !stored->isEmpty()) {
    const auto kind = enumName::fromRaw<HomeWidget>(stored->first()).value_or(HomeWidget::none);
    FUZZ_CHECK(homeWidget::placing(kind, int(stored->size()) - 1, board).size() == homeWidget::slotCount);
  }
  const QStringList panels = PanelParts::all().keys();
  for (const QString& panel : panels) checkParts(stored, panel);
  checkParts(stored, stored && !stored->isEmpty() ? stored->first() : QString());
  return 0;
}

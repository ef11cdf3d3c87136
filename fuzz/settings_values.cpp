// The settings read at start: any defaults file gives settings inside their
// ranges with the strips repaired, and a second start over what the first
// wrote back reads the same settings (the repairs are idempotent).
#include <QMetaProperty>

#include "FuzzMain.h"
#include "settings/AppSettings.h"
#include "core/UserDefaults.h"

using namespace pebra;

namespace {

// Starts at propertyOffset(), so inherited QObject properties such as objectName stay out. Only
// settings declared as a Q_PROPERTY of AppSettings take part in the comparison of the two starts.
QVariantMap properties(const AppSettings& s) {
  QVariantMap out;
  const QMetaObject* mo = s.metaObject();
  for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
    out.insert(QString::fromLatin1(mo->property(i).name()), mo->property(i).read(&s));
  return out;
}

// Compares the action alone, so a button counts whatever else it carries.
bool opens(const NotchStrip& strip, const NotchAction& action) {
  return std::any_of(strip.cbegin(), strip.cend(), [&](const NotchButton& b) { return b.action == action; });
}

void checkRanges(const AppSettings& s) {
  FUZZ_CHECK(s.barCount() >= 8 && s.barCount() <= 60);
  // The finite test matters for infinity, which would pass the lower bound; NaN fails both.
  FUZZ_CHECK(std::isfinite(s.openHoverDelay()) && s.openHoverDelay() >= 0);
  FUZZ_CHECK(s.remindStand() >= 0 && s.remindStand() <= 240);
  FUZZ_CHECK(s.remindWater() >= 0 && s.remindWater() <= 240);
  // Minutes run on past midnight: 2:00 the next morning is (24 + 2) * 60 = 1560.
  FUZZ_CHECK(s.remindSleep() >= -1 && s.remindSleep() <= 1560);  // bedtimes up to 2:00 the next morning
  FUZZ_CHECK(s.menuBarInterval() == 1 || s.menuBarInterval() == 2 || s.menuBarInterval() == 5);
  for (int m : s.pomodoroMinutes()) FUZZ_CHECK(m >= 1 && m <= 120);
  FUZZ_CHECK(s.notesTextSize() >= 12 && s.notesTextSize() <= 20);
  FUZZ_CHECK(s.clipboardColumns() >= 1 && s.clipboardColumns() <= 2);
  FUZZ_CHECK(s.homeWidgets().size() == homeWidget::slotCount);
  FUZZ_CHECK(s.homeRows() >= 1 && s.homeRows() <= 3);
  FUZZ_CHECK(s.dayStart() >= 0 && s.dayStart() <= 22 && s.dayEnd() <= 24);
  FUZZ_CHECK(s.clocks().size() <= 3);
  FUZZ_CHECK(s.waterGoal() >= 4 && s.waterGoal() <= 12);
  // These pages must stay reachable from the bottom strip even when the stored strip is empty or
  // lacks them.
  for (const char* page : {"tasks", "screentime", "notes"})
    FUZZ_CHECK(opens(s.bottomButtons(), NotchAction::openView(QString::fromLatin1(page))));
  const NotchAction pet = NotchAction::openView(QStringLiteral("pet"));
  FUZZ_CHECK(!opens(s.bottomButtons(), pet) && !opens(s.rightButtons(), pet));
  FUZZ_CHECK(opens(s.headerButtons(), NotchAction::make(NotchAction::Kind::togglePin)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto values = UserDefaults::decode(fuzz::bytes(data, size));
  // Input that does not decode as a defaults file ends the run, as there are no settings to check.
  if (!values) return 0;
  UserDefaults store{QString()};  // in memory
  for (auto it = values->cbegin(); it != values->cend(); ++it) store.setValue(it.key(), it.value());

  QVariantMap first;
  {
    // The first instance lives only in this block, so it is destroyed before the second one reads
    // the same store. The map keeps its values for the comparison.
    AppSettings s(store);
    checkRanges(s);
    first = properties(s);
  }
  AppSettings again(store);
  FUZZ_CHECK(properties(again) == first);
  return 0;
}

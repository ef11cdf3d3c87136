// The notes file reader: any bytes either decode whole or are refused, and
// what decodes writes back to a file that decodes to the same notes, in the
// same order, and writes the same bytes again.
#include "FuzzMain.h"
#include "productivity/NotesManager.h"

using pebra::NotesManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto notes = NotesManager::decode(pebra::fuzz::bytes(data, size));
  if (!notes) return 0;
  const QByteArray file = NotesManager::encode(*notes);
  const auto again = NotesManager::decode(file);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->size() == notes->size());
  FUZZ_CHECK(NotesManager::encode(*again) == file);
  for (qsizetype i = 0; i < notes->size(); ++i) {
    FUZZ_CHECK(again->at(i).id == notes->at(i).id);
    FUZZ_CHECK(again->at(i).title == notes->at(i).title);
    FUZZ_CHECK(again->at(i).body == notes->at(i).body);
  }
  // Sorting keeps every note and puts the newest first.
  QList<NotesManager::Note> sorted = *again;
  NotesManager::sortNewestFirst(sorted);
  FUZZ_CHECK(sorted.size() == again->size());
  for (qsizetype i = 1; i < sorted.size(); ++i) FUZZ_CHECK(!(sorted[i].modified > sorted[i - 1].modified));
  for (const auto& n : sorted) (void)n.preview();
  return 0;
}

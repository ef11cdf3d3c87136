// What another application offers on the clipboard: any set of types with
// any data. What is read is one of the three kinds within its caps, the
// privacy decision takes any type list, a row's title is one line, and an
// entry written back reads back as itself.
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "FuzzMain.h"
#include "shelf/ClipboardManager.h"
#include "shelf/ClipboardPage.h"

using pebra::ClipboardManager;
using pebra::ClipItem;
using pebra::ClipRow;

namespace {

const char* const kTypes[] = {"text/uri-list", "text/plain", "text/plain;charset=utf-8", "image/png", "image/tiff",
                              "x-kde-passwordManagerHint", "x-special/gnome-copied-files", "text/html"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  QMimeData offered;
  const int n = in.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < n; ++i) {
    const QString type = in.ConsumeBool() ? QString::fromLatin1(kTypes[in.ConsumeIntegralInRange<size_t>(0, 7)])
                                          : pebra::fuzz::text(in, 32);
    const std::string body = in.ConsumeRandomLengthString(4096);
    offered.setData(type, QByteArray(body.data(), qsizetype(body.size())));
  }
  const QString app = pebra::fuzz::text(in, 32);
  (void)ClipboardManager::mayRecord(offered.formats(), app, {app});

  const auto content = ClipboardManager::contentOf(offered);
  if (!content) return 0;
  if (const auto* t = content->asText()) {
    FUZZ_CHECK(pebra::utf8Length(t->text) <= ClipboardManager::kItemCap);
    FUZZ_CHECK(!t->text.trimmed().isEmpty());
  } else if (const auto* img = content->asImage()) {
    FUZZ_CHECK(!img->data.isEmpty() && img->data.size() <= ClipboardManager::kItemCap);
    FUZZ_CHECK(img->type == QLatin1String("image/png") || img->type == QLatin1String("image/tiff"));
  } else if (const auto* f = content->asFiles()) {
    FUZZ_CHECK(!f->urls.isEmpty());
    for (const QUrl& u : f->urls) FUZZ_CHECK(u.isLocalFile());
  }
  const ClipItem item = ClipItem::make(*content, {}, app);
  const QString title = ClipRow::title(item);
  FUZZ_CHECK(!title.contains(u'\n') && !title.contains(u'\r') && !title.contains(QChar::LineSeparator));
  // A text's runs of blanks close up; a file keeps its name.
  if (content->asText()) FUZZ_CHECK(!title.contains(QStringLiteral("  ")));
  std::unique_ptr<QMimeData> back(ClipboardManager::mimeFor(*content));
  FUZZ_CHECK(ClipboardManager::isOwn(back.get()));
  FUZZ_CHECK(ClipboardManager::contentOf(*back) == content);
  return 0;
}

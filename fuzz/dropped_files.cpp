// The URL list of a drag onto the notch: any text/uri-list gives local files
// only, and the drop-actions controller's analysis of them keeps its rules.
#include <QMimeData>

#include "FuzzMain.h"
#include "notch/surface/FileDrag.h"
#include "shelf/DropActionsController.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QMimeData mime;
  mime.setData(QStringLiteral("text/uri-list"), pebra::fuzz::bytes(data, size));
  const QList<QUrl> urls = FileDrag::fileUrls(&mime);
  for (const QUrl& u : urls) FUZZ_CHECK(u.isLocalFile());

  static DropActionsController drop(nullptr, nullptr, dropAction::shownFor(true));
  drop.signedIn = [] { return false; };
  drop.analyze(urls);
  FUZZ_CHECK(drop.disabled().contains(int(DropAction::airdrop)));
  FUZZ_CHECK(!drop.unzipMode() || !urls.isEmpty());
  FUZZ_CHECK(drop.convertFormats().size() + drop.convertDisabled().size() == 3);
  FUZZ_CHECK(!drop.convertDisabled().contains(drop.convertFormat()));
  FUZZ_CHECK(drop.convertDisabled().size() <= 1);  // an image has one format at most
  FUZZ_CHECK(drop.cells().size() == 6);
  return 0;
}

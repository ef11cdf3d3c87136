// The clipboard history on a real X server, for the tests that drive it
// from outside (tests/shelf_x11).
//
//   pebra-clip-probe            records (recording on, the X11 frontmost
//                               application); prints one JSON line per
//                               command answered, reads commands from stdin:
//                               "state", "copy N", "on", "off"
//   pebra-clip-probe --offer K  owns the clipboard with several types at once
//                               (K: "blank-png", "hint"), prints "offered" and
//                               serves until stdin closes
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cstdio>
#include <unistd.h>

#include "core/UserDefaults.h"
#include "shelf/ClipboardManager.h"

using namespace pebra;

namespace {

// Compact JSON holds no line break, so the newline ends the record. The flush matters because
// output to a pipe is buffered in blocks and the reader would otherwise wait.
void print(const QJsonObject& o) {
  std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Describes each item by its kind; an image is given by type and byte count, not by its content,
// and an unknown application becomes an empty string.
QJsonObject state(const ClipboardManager& m) {
  QJsonArray items;
  for (const ClipItem& i : m.items()) {
    QJsonObject o{{"id", i.id.toString(QUuid::WithoutBraces)},
                  {"date", double(i.date.toMSecsSinceEpoch())},
                  {"app", i.appName.value_or(QString())}};
    if (const auto* t = i.content.asText()) {
      o["kind"] = "text";
      o["text"] = t->text;
    } else if (const auto* img = i.content.asImage()) {
      o["kind"] = "image";
      o["type"] = img->type;
      o["size"] = double(img->data.size());
    } else if (const auto* f = i.content.asFiles()) {
      o["kind"] = "files";
      QJsonArray urls;
      for (const QUrl& u : f->urls) urls.append(u.toString());
      o["urls"] = urls;
    }
    items.append(o);
  }
  return {{"changes", m.changeCount()}, {"last", m.lastChange()}, {"enabled", m.enabled()}, {"items", items}};
}

int offer(const QString& kind) {
  auto* data = new QMimeData;
  if (kind == QLatin1String("blank-png")) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The text is only white space, so the image is the one type here with real content.
    data->setText(QStringLiteral(" \n\t"));
    data->setData(QStringLiteral("image/png"), png);
  } else if (kind == QLatin1String("hint")) {
    data->setText(QStringLiteral("hunter2"));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
  } else {
    return 2;
  }
  // On X11 the owner hands over the data when another client asks for it, so the process has to
  // stay in its event loop after this call.
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
  std::puts("offered");
  std::fflush(stdout);
  QSocketNotifier in(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&in, &QSocketNotifier::activated, [] {
    char buf[256];
    // End of input gives 0 and an error gives -1, and both end the program. Other bytes are read
    // only to empty the pipe, or the notifier would fire again at once.
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) QCoreApplication::quit();
  });
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 3 && args[1] == QLatin1String("--offer")) return offer(args[2]);

  // On Linux this follows XDG_CONFIG_HOME, so a driver can give the probe a folder of its own.
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  UserDefaults defaults(dir + QStringLiteral("/clip-probe.json"));
  // Stored before the manager is built, so recording is already on when it starts.
  defaults.setValue(QStringLiteral("clipboardHistory"), true);
  ClipboardManager manager(QGuiApplication::clipboard(), defaults);
  manager.start();
  // Printed after the start, so a driver that waits for this line knows recording has begun.
  print({{"ready", true}});

  QSocketNotifier in(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&in, &QSocketNotifier::activated, [&] {
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      QCoreApplication::quit();
      return;
    }
    // A read can end in the middle of a line or bring several. After "copy 1\nsta" the copy is
    // carried out and "sta" waits until "te\n" completes it.
    pending.append(buf, n);
    qsizetype nl;
    while ((nl = pending.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
      pending.remove(0, nl + 1);
      if (line.startsWith(QLatin1String("copy "))) {
        const int i = line.mid(5).toInt();
        // An index outside the list copies nothing, but the command is still answered.
        if (i >= 0 && i < manager.count()) manager.copy(manager.items()[i]);
      } else if (line == QLatin1String("on")) {
        manager.setEnabled(true);
      } else if (line == QLatin1String("off")) {
        manager.setEnabled(false);
      }
      // Every complete line gets exactly one reply, "state" and unknown words included. Clipboard
      // changes print nothing by themselves, so the driver has to ask.
      print(state(manager));
    }
  });
  return QCoreApplication::exec();
}

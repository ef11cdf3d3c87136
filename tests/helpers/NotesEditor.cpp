// Edits one note of a notes file as fast as it can and tells each edit
// saved on its standard output ("edit <n>"), until it has made `count` edits
// or is killed. Usage: pebra-notes-editor <notes.json> <count>
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "productivity/NotesManager.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  pebra::NotesManager::Environment env;
  env.file = QString::fromLocal8Bit(argv[1]);
  pebra::NotesManager store(env);
  const QUuid id = store.notes().isEmpty() ? store.add() : store.notes().first().id;
  const int count = QString::fromLatin1(argv[2]).toInt();
  const QString chunk = QString(2048, QLatin1Char('x'));
  for (int i = 1; i <= count; ++i) {
    store.update(id, QStringLiteral("edit %1").arg(i), chunk.repeated(1 + i % 8));
    std::printf("edit %d\n", i);
    std::fflush(stdout);
  }
  return 0;
}

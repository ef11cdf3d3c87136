#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

// Shared by every fuzz target: LLVMFuzzerInitialize (FuzzMain.cpp) makes a
// QCoreApplication, points HOME and the XDG folders at a private temporary
// folder and silences Qt's messages.

namespace pebra::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A text of at most max bytes of UTF-8 (invalid sequences replaced), as
// D-Bus and our decoders deliver text.
inline QString text(FuzzedDataProvider& in, size_t max = 64) {
  return QString::fromStdString(in.ConsumeRandomLengthString(max));
}

// A finding: the property named by what failed does not hold.
[[noreturn]] inline void fail(const char* what) {
  fprintf(stderr, "property failed: %s\n", what);
  abort();
}

}  // namespace pebra::fuzz

#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) ::pebra::fuzz::fail(#cond); \
  } while (0)

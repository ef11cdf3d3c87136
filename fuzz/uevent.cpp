// Kernel uevent datagrams: any bytes parse without harm, and a monitor fed
// them through a socket pair passes on exactly the parsed messages of its
// subsystem.
#include <QCoreApplication>

#include "FuzzMain.h"
#include "platform/Uevents.h"
#include "support/UeventPair.h"

using pebra::platform::Uevent;
using pebra::platform::UeventMonitor;
using pebra::platform::parseUevent;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  pebra::test::UeventPair pair;
  FUZZ_CHECK(pair.ok());
  const auto monitor = pair.monitor("power_supply");
  QList<Uevent> told;
  QObject::connect(monitor.get(), &UeventMonitor::event, [&told](const Uevent& e) { told << e; });

  QList<Uevent> expected;
  while (in.remaining_bytes() > 0) {
    const std::string d = in.ConsumeRandomLengthString(UeventMonitor::maxDatagram + 64);
    const QByteArray datagram(d.data(), qsizetype(d.size()));
    if (const auto e = parseUevent(datagram)) {
      FUZZ_CHECK(!e->action.isEmpty() && e->devpath.startsWith('/'));
      FUZZ_CHECK(!e->subsystem.isEmpty() && e->properties.value("SUBSYSTEM") == e->subsystem);
      if (e->subsystem == "power_supply" && datagram.size() <= UeventMonitor::maxDatagram) expected << *e;
    }
    if (!pair.send(datagram)) break;
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  FUZZ_CHECK(told == expected);
  return 0;
}

// Kernel uevents: the message parser and the monitor's subsystem filter,
// fed through a socket pair in place of the kernel's socket.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/Uevents.h"
#include "support/TestEnv.h"
#include "support/UeventPair.h"

using pebra::platform::parseUevent;
using pebra::platform::Uevent;
using pebra::platform::UeventMonitor;
using pebra::test::UeventPair;

namespace {
// A literal with its NUL bytes, without the one that ends it.
template <size_t N>
QByteArray bytes(const char (&s)[N]) {
  // N counts the closing NUL of the array, so "add@/d\0" has N = 8 and gives 7 bytes. The explicit
  // length keeps the inner NULs; a QByteArray made from the pointer alone would end at the first
  // one.
  return QByteArray(s, qsizetype(N - 1));
}
}  // namespace

TEST(UeventParser, KernelMessages) {
  const QByteArray battery = UeventPair::message("change", "/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0",
                                                 "power_supply", {"POWER_SUPPLY_CAPACITY=42", "POWER_SUPPLY_STATUS=Discharging"});
  const auto e = parseUevent(battery);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->action, "change");
  EXPECT_EQ(e->devpath, "/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0");
  EXPECT_EQ(e->subsystem, "power_supply");
  EXPECT_EQ(e->properties.value("POWER_SUPPLY_CAPACITY"), "42");
  // SEQNUM is not among the properties passed above, yet it has to be in the parsed result.
  EXPECT_EQ(e->properties.value("SEQNUM").isEmpty(), false);

  struct Case {
    const char* what;
    QByteArray datagram;
    bool parsed;
    QByteArray subsystem;
  };
  // A message parses only with an action, an '@', a path that starts with '/' and a subsystem that
  // is not empty. A field is split at its first '=', so "SUBSYSTEM=a=b@c" keeps "a=b@c" as its
  // value, and a bad field is dropped without rejecting the rest.
  const Case cases[] = {
      {"no final NUL", bytes("add@/devices/x\0SUBSYSTEM=backlight"), true, "backlight"},
      {"a value holding '=' and '@'", bytes("add@/d\0SUBSYSTEM=a=b@c\0"), true, "a=b@c"},
      {"fields without '=' or key are skipped", bytes("add@/d\0junk\0=v\0\0SUBSYSTEM=input\0"), true, "input"},
      {"the last of a repeated key counts", bytes("add@/d\0SUBSYSTEM=a\0SUBSYSTEM=b\0"), true, "b"},
      {"empty", QByteArray(), false, {}},
      {"header only", bytes("add@/devices/x\0"), false, {}},
      {"no '@' in the header", bytes("add/devices/x\0SUBSYSTEM=a\0"), false, {}},
      {"empty action", bytes("@/devices/x\0SUBSYSTEM=a\0"), false, {}},
      {"relative device path", bytes("add@devices/x\0SUBSYSTEM=a\0"), false, {}},
      {"empty subsystem", bytes("add@/d\0SUBSYSTEM=\0"), false, {}},
      {"udev's own message", bytes("libudev\0\xfe\xed\xca\xfe\0\0\0\0SUBSYSTEM=a\0"), false, {}},
  };
  for (const Case& c : cases) {
    const auto r = parseUevent(c.datagram);
    EXPECT_EQ(r.has_value(), c.parsed) << c.what;
    // A rejected message leaves the optional empty, and reading through it would be undefined, so
    // the subsystem is compared only after a parse.
    if (r) {
      EXPECT_EQ(r->subsystem, c.subsystem) << c.what;
    }
  }
}

TEST(UeventMonitor, PassesItsSubsystemOnlyAndSkipsWhatItCannotRead) {
  // Declared before the monitor, so it is destroyed after the monitor that it feeds.
  UeventPair pair;
  ASSERT_TRUE(pair.ok());
  auto monitor = pair.monitor("power_supply");
  ASSERT_TRUE(monitor->active());
  // The spy is connected before anything is sent; an event from before that would not be counted.
  QSignalSpy events(monitor.get(), &UeventMonitor::event);

  // Datagrams arrive in order, so once the last one is seen every earlier
  // one has been read.
  ASSERT_TRUE(pair.send(UeventPair::message("change", "/devices/pci/backlight/intel_backlight", "backlight")));
  ASSERT_TRUE(pair.send("garbage without a header"));
  ASSERT_TRUE(pair.send(QByteArray(UeventMonitor::maxDatagram + 100, 'x')));  // too long: dropped whole
  // An empty datagram makes a read return 0 bytes, which on a stream would mean the end. The
  // monitor has to go on to the next message instead.
  ASSERT_TRUE(pair.send(QByteArray()));
  ASSERT_TRUE(pair.send(UeventPair::message("change", "/devices/ACPI0003:00/power_supply/AC", "power_supply",
                                            {"POWER_SUPPLY_ONLINE=1"})));
  // The wait accepts one event or more, and the exact count after it then fails if the backlight
  // message got through as well.
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.count() >= 1; }, pebra::test::kPatienceMs));
  ASSERT_EQ(events.count(), 1);
  // The spy keeps arguments as QVariants: the first index picks the emission, the second the
  // argument.
  const auto e = events.at(0).at(0).value<Uevent>();
  EXPECT_EQ(e.devpath, "/devices/ACPI0003:00/power_supply/AC");
  EXPECT_EQ(e.properties.value("POWER_SUPPLY_ONLINE"), "1");
}

TEST(UeventMonitor, KernelSocketOpensWhereTheSystemAllowsIt) {
  // Sandboxes may refuse netlink sockets; the monitor then stays inactive
  // and nothing else happens.
  UeventMonitor monitor("power_supply");
  if (!monitor.active()) GTEST_SKIP() << "no uevent socket here";
  EXPECT_EQ(monitor.subsystem(), "power_supply");
}

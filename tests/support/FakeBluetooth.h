/*
 * Stands in for the Bluetooth stack without doing any Bluetooth work. Commands are only noted in
 * `calls`, reports come from `report`, and lookups read `peers`. Signals are raised by the test
 * through the emitters, which change neither `peers` nor `calls`, so a test that needs both sets
 * both.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

#include "platform/BlueZBluetooth.h"

namespace pebra::test {

// A Bluetooth stack for tests: reports are answered when the test says so,
// every call is recorded.
class FakeBluetooth : public platform::BluetoothSystem {
 public:
  // Answered at once with `report` unless `holdReports` is set.
  platform::BluetoothReport report;
  bool holdReports = false;
  QList<std::function<void(platform::BluetoothReport)>> pending;
  int reportCalls = 0;
  // What startInquiry() passes to its callback; false plays an inquiry that fails to start.
  bool inquiryStarts = true;
  QMap<QString, platform::BluetoothPeer> peers;  // by address
  QStringList calls;                              // "open AA..", "close ..", "remove ..", "inquiry 12", "stopInquiry"

  void readReport(std::function<void(platform::BluetoothReport)> done) override {
    ++reportCalls;
    if (holdReports) pending << done;
    else done(report);
  }
  void answerPending() {
    // The list is emptied before the callbacks run, so one that asks again while reports are held
    // waits for the next answerPending(). Each gets `report` as it is now, not as it was when
    // asked.
    auto all = pending;
    pending.clear();
    for (auto& f : all) f(report);
  }
  std::optional<platform::BluetoothPeer> device(const QString& address) const override {
    const auto it = peers.constFind(address);
    if (it == peers.constEnd()) return std::nullopt;
    return *it;
  }
  void openConnection(const QString& a) override { calls << "open " + a; }
  void closeConnection(const QString& a) override { calls << "close " + a; }
  bool remove(const QString& a) override {
    // The peer stays in `peers`; device() finds it until the test takes it out.
    calls << "remove " + a;
    return true;
  }
  void startInquiry(int seconds, std::function<void(bool)> started) override {
    calls << "inquiry " + QString::number(seconds);
    // Answers before startInquiry() returns, so the caller's callback runs inside its own call.
    started(inquiryStarts);
  }
  void stopInquiry() override { calls << "stopInquiry"; }
  void watchConnections() override { calls << "watch"; }
  void refreshBatteries() override { calls << "batteries"; }

  // Emitters for tests.
  void found(const platform::BluetoothPeer& p) { emit inquiryDeviceFound(p); }
  void complete() { emit inquiryComplete(); }
  void connected(const platform::BluetoothPeer& p) { emit deviceConnected(p); }
  void disconnected(const platform::BluetoothPeer& p) { emit deviceDisconnected(p); }
  void battery(const QString& name, int v) { emit batteryValue(name, v); }
};

}  // namespace pebra::test

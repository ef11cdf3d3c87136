#pragma once

#include <QList>
#include <QObject>

#include "monitor/Reading.h"

namespace pebra {

// What the application tells the system monitor's sampling service about
// what is on screen. The sampling service implements it and decides from
// it how often and how deeply to sample.
class SamplingNeeds : public QObject {
 public:
  using QObject::QObject;

  // True while the open panel shows the system page, or the home page with
  // a system or network widget on its visible rows.
  virtual void setDetailed(bool on) = 0;
  // The readings the closed-notch side items show, in their order.
  virtual void setSidesWant(const QList<Reading>& readings) = 0;
  // Begins sampling; later calls do nothing.
  virtual void start() = 0;
};

}  // namespace pebra

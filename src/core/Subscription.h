#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pebra {

// When a subscriber runs.
enum class Delivery {
  immediate,  // synchronously, inside the change notification
  nextTurn,   // on a later turn of the event loop, after the changing code finished
};

// A live subscription: its connections and pending deliveries end with it.
// Owned by whoever keeps the subscriptions (a parent QObject).
class Subscription : public QObject {
 public:
  explicit Subscription(QObject* owner) : QObject(owner) {}
};

// A published value read from one or more models and shaped on its way to a
// subscriber:
//
//   Publisher<bool>([&] { return c.isOpen(); })
//       .on(&c, &NotchController::isOpenChanged)
//       .skipFirst()
//       .dropRepeats()
//       .sink(owner, Delivery::immediate, [](bool open) { ... });
//
// The value is read from the models each time one of the signals fires; with
// several signals it is their combination, delivered first once at
// installation (every source has a current value) and then on every change of
// any of them. Installing it sends the current value down the chain at once.
// The shaping steps run in the order they are added, at the moment of the
// change; only the delivery is deferred for Delivery::nextTurn.
template <class T>
class Publisher {
 public:
  explicit Publisher(std::function<T()> read) : m_read(std::move(read)) {}

  template <class Sender, class Signal>
  Publisher& on(Sender* sender, Signal signal) {
    m_triggers.push_back([sender, signal](QObject* context, std::function<void()> fire) {
      QObject::connect(sender, signal, context, [fire = std::move(fire)] { fire(); });
    });
    return *this;
  }

  // The first value (the one present at installation) is not delivered.
  Publisher& skipFirst() {
    m_steps.push_back([first = true](const T&) mutable {
      if (!first) return true;
      first = false;
      return false;
    });
    return *this;
  }

  // A value equal to the last one that reached this step is not delivered.
  Publisher& dropRepeats() {
    m_steps.push_back([last = std::optional<T>()](const T& v) mutable {
      if (last && *last == v) return false;
      last = v;
      return true;
    });
    return *this;
  }

  // Only values for which keep answers true are delivered.
  Publisher& filter(std::function<bool(const T&)> keep) {
    m_steps.push_back([keep = std::move(keep)](const T& v) { return keep(v); });
    return *this;
  }

  // Installs the chain; the subscription is a child of owner and ends with it.
  Subscription* sink(QObject* owner, Delivery delivery, std::function<void(const T&)> subscriber) {
    auto* sub = new Subscription(owner);
    auto state = std::make_shared<State>(State{std::move(m_read), std::move(m_steps), std::move(subscriber)});
    QPointer<Subscription> guard(sub);
    auto fire = [state, guard, delivery] {
      if (!guard) return;
      T value = state->read();
      for (auto& step : state->steps)
        if (!step(value)) return;
      if (delivery == Delivery::immediate) {
        state->subscriber(value);
        return;
      }
      QMetaObject::invokeMethod(
          guard.data(), [state, value = std::move(value)] { state->subscriber(value); }, Qt::QueuedConnection);
    };
    for (auto& trigger : m_triggers) trigger(sub, fire);
    m_triggers.clear();
    fire();
    return sub;
  }

 private:
  struct State {
    std::function<T()> read;
    std::vector<std::function<bool(const T&)>> steps;
    std::function<void(const T&)> subscriber;
  };
  std::function<T()> m_read;
  std::vector<std::function<void(QObject*, std::function<void()>)>> m_triggers;
  std::vector<std::function<bool(const T&)>> m_steps;
};

}  // namespace pebra

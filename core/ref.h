#pragma once
// Ref<T>: a weak reference to a scene object or component.
//
// Contract: a Ref reads as empty when it was never set or when its target has been destroyed
// since; both are one test. Every live entity owns a lifeline; destroying the entity drops it at
// once, so every Ref to it expires at that moment (also one held in a class-wide slot from an
// earlier run). Dereferencing an empty Ref throws UnsetReference, which only the engine's guard
// catches: it writes the one log line of the missing-reference rule and skips the rest of the
// callback. Refs may be copied on any thread; resolve them on the main loop only (debug builds
// check it).
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "core/thread_check.h"

namespace bv {

class Component;

// The address of the Ref that was used empty; the guard finds the component whose field it is
// (also when another component's code used it) and names both. A handle that is no declared
// field names itself and its owner.
struct UnsetReference {
  const void* where = nullptr;
  const char* field = nullptr;
  const Component* owner = nullptr;
};

// Base of everything a Ref can point at.
class Entity {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  bool is_destroyed() const { return m_lifeline == nullptr; }
  const std::shared_ptr<const char>& lifeline() const { return m_lifeline; }
  // Whether the caller runs on the thread the entity was made on: the main loop.
  bool on_owner_thread() const { return m_thread.on_owner_thread(); }

 protected:
  // Ends the entity's life for every Ref at once; memory is freed later by its owner.
  void drop_lifeline() { m_lifeline.reset(); }

 private:
  std::shared_ptr<const char> m_lifeline = std::make_shared<const char>('\0');
  [[no_unique_address]] ThreadCheck m_thread;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like "not set"
  explicit Ref(T& target) : m_life(target.lifeline()), m_target(&target) {}

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(
      const Ref<U>& other)  // NOLINT: a Ref to a derived class is a Ref to its base
      : m_life(other.m_life), m_target(other.m_target) {}

  T* get() const {
    if (m_life.expired()) return nullptr;
    assert(static_cast<const Entity*>(m_target)->on_owner_thread() && "Ref::get: main loop only");
    return m_target;
  }
  explicit operator bool() const { return get() != nullptr; }
  // Any thread, without resolving: the target was never set or is gone (it never comes back).
  bool expired() const { return m_life.expired(); }

  T& operator*() const {
    if (m_life.expired()) throw UnsetReference{this};
    assert(static_cast<const Entity*>(m_target)->on_owner_thread() && "Ref: main loop only");
    return *m_target;  // never null while the lifeline lives: one test, not two
  }
  T* operator->() const { return &**this; }

  void reset() { *this = Ref{}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  template <class U>
  friend class Ref;

  std::weak_ptr<const char> m_life;
  T* m_target = nullptr;
};

template <class T>
Ref<T> ref_to(T& target) {
  return Ref<T>(target);
}

// Downcasts a reference; empty when the target is not a U.
template <class U, class T>
Ref<U> ref_cast(const Ref<T>& ref) {
  if (auto* target = dynamic_cast<U*>(ref.get())) return Ref<U>(*target);
  return {};
}

}  // namespace bv

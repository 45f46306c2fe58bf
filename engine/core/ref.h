// Weak references to engine entities: they read as nothing once the target is destroyed.
#pragma once

#include <memory>

namespace engine {

// Owned by an entity alone while it lives; references watch it weakly. The entity lets go of it the moment
// it is destroyed, so a reference tells life by whether it has expired: one load, no count taken and given
// back (a story step reads dozens of references).
struct Life {};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? target->LifeHandle() : std::weak_ptr<Life>();
  }
  // Identity, alive or not: what a reference was made with.
  T* raw() const { return ptr_; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<Life> life_;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.get() == b.get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}

}  // namespace engine

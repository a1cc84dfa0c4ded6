#pragma once
// Handles between scene objects. An Object owns a shared Life record; a Ref holds that record
// and reads as empty once the object has actually been destroyed (at the end of the frame in
// which destruction was asked for), so a component never dereferences a dead object.
#include <memory>
#include <type_traits>

namespace tt {

class Object;

struct Life {
  Object* object = nullptr;  // null once destroyed
};

class Object {
 public:
  Object() : life_(std::make_shared<Life>(Life{this})) {}
  // A copy is a new object with a life of its own.
  Object(const Object&) : life_(std::make_shared<Life>(Life{this})) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->object = nullptr; }

  const std::shared_ptr<Life>& life() const { return life_; }
  // True from the call to destroy() on (the object itself lives to the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  std::shared_ptr<Life> life_;
  bool destroyRequested_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : life_(p ? static_cast<const Object*>(p)->life() : nullptr) {}
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const {
    if (!life_ || !life_->object) return nullptr;
    return static_cast<T*>(life_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { life_.reset(); }

 private:
  std::shared_ptr<Life> life_;
};

}  // namespace tt

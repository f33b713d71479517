// object.h -- reference-counted objects and the counted handle Ref<T>.
#pragma once

#include <cstddef>
#include <cstdint>

// Root of every class. Objects live on the heap only, in zero-filled blocks,
// so a field no constructor sets starts as 0, false or a null handle.
class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  void retain() { ++refCount; }
  // The release that takes the count from 1 to 0 destroys the object at once.
  void release() {
    if (--refCount == 0) destroy();
  }

  // Handles that currently hold the object. Plain, not atomic: all counting
  // happens on the game thread once it has started.
  int32_t refCount = 0;

 private:
  // Out of line: once inlined into a handle's destructor, g++ 12 takes the
  // count's decrement on another handle of the same object for a use after
  // this delete, and warns wrongly.
  void destroy();
};

// A nullable counted handle. Copying retains, dropping releases, and
// assignment retains the new object before it releases the old one, so a
// handle assigned to itself never destroys what it holds.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  // Moving hands the count over without touching it.
  Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  ~Ref() {
    if (object_) object_->release();
  }

  Ref& operator=(const Ref& other) { return assign(other.object_); }
  template <class U>
  Ref& operator=(const Ref<U>& other) {
    return assign(other.get());
  }
  Ref& operator=(T* object) { return assign(object); }
  Ref& operator=(std::nullptr_t) { return assign(nullptr); }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      T* old = object_;
      object_ = other.object_;
      other.object_ = nullptr;
      if (old) old->release();
    }
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return object_ == other.get();
  }
  template <class U>
  bool operator!=(const Ref<U>& other) const {
    return object_ != other.get();
  }
  bool operator==(const T* other) const { return object_ == other; }
  bool operator!=(const T* other) const { return object_ != other; }
  bool operator==(std::nullptr_t) const { return object_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return object_ != nullptr; }

 private:
  Ref& assign(T* object) {
    if (object) object->retain();
    T* old = object_;
    object_ = object;
    if (old) old->release();
    return *this;
  }

  T* object_ = nullptr;
};

// Creates an object on the heap and returns the first handle to it.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
  return Ref<T>(new T(static_cast<Args&&>(args)...));
}

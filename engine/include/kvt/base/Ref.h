#pragma once
// Intrusive reference counting shared by every engine object.
//
// A new object starts with a count of 1 owned by its creator. The usual
// hand-over is `create()` -> autorelease(): the frame's AutoreleasePool drops
// that first reference at the end of the frame unless somebody (a parent node,
// a RefPtr) retained it meanwhile.
#include <cstdint>
#include <memory>

namespace kvt {

class Ref;

// The shared block a WeakRef looks through; the object clears it as it dies.
struct WeakControl {
  Ref* object = nullptr;
};

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; the object is deleted when none is left.
  void release();
  // Hands one reference to the current AutoreleasePool. Returns this.
  Ref* autorelease();
  uint32_t getReferenceCount() const { return _refCount; }

  // Used by WeakRef; created on first use.
  const std::shared_ptr<WeakControl>& weakControl();

 protected:
  Ref() = default;

 private:
  uint32_t _refCount = 1;
  std::shared_ptr<WeakControl> _weak;
};

// A strong, retaining pointer.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }  // NOLINT: implicit on purpose
  RefPtr(const RefPtr& o) : _p(o._p) { if (_p) _p->retain(); }
  RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
  template <class U>
  RefPtr(const RefPtr<U>& o) : _p(o.get()) { if (_p) _p->retain(); }
  ~RefPtr() { if (_p) _p->release(); }
  RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) { T* old = _p; _p = o._p; o._p = nullptr; if (old) old->release(); }
    return *this;
  }
  RefPtr& operator=(T* p) { reset(p); return *this; }
  void reset(T* p = nullptr) {
    if (p) p->retain();
    T* old = _p;
    _p = p;
    if (old) old->release();
  }
  T* get() const { return _p; }
  T* operator->() const { return _p; }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }
  bool operator==(const RefPtr& o) const { return _p == o._p; }
  bool operator==(const T* p) const { return _p == p; }

 private:
  T* _p = nullptr;
};

// A handle that does not keep its object alive and knows when it is gone.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* p) { reset(p); }  // NOLINT: implicit on purpose
  void reset(T* p = nullptr) {
    if (p) _control = static_cast<Ref*>(p)->weakControl(); else _control.reset();
  }
  // The object, or null once it has been deleted.
  T* get() const { return _control && _control->object ? static_cast<T*>(_control->object) : nullptr; }
  bool expired() const { return get() == nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::shared_ptr<WeakControl> _control;
};

}  // namespace kvt

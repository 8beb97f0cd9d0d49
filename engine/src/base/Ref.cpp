#include "kvt/base/Ref.h"

#include <cassert>

#include "kvt/base/AutoreleasePool.h"

namespace kvt {

Ref::~Ref() {
  if (_weak) _weak->object = nullptr;
}

void Ref::retain() {
  assert(_refCount > 0 && "retain of a dead object");
  ++_refCount;
}

void Ref::release() {
  assert(_refCount > 0 && "release of a dead object");
  if (--_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().add(this);
  return this;
}

const std::shared_ptr<WeakControl>& Ref::weakControl() {
  if (!_weak) {
    _weak = std::make_shared<WeakControl>();
    _weak->object = this;
  }
  return _weak;
}

AutoreleasePool& AutoreleasePool::getInstance() {
  // Never destroyed: objects still pending at exit stay reachable, and no
  // destructor runs after other statics are gone.
  static AutoreleasePool* pool = new AutoreleasePool();
  return *pool;
}

void AutoreleasePool::add(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::drain() {
  if (_draining) return;
  _draining = true;
  // A release can run a destructor that autoreleases again; keep going until
  // the pool is empty.
  while (!_objects.empty()) {
    std::vector<Ref*> batch;
    batch.swap(_objects);
    for (Ref* r : batch) r->release();
  }
  _draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
  for (const Ref* r : _objects)
    if (r == object) return true;
  return false;
}

}  // namespace kvt

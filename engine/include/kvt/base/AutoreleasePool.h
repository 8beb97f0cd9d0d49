#pragma once
#include <vector>

namespace kvt {

class Ref;

// Holds the references handed over by Ref::autorelease() until the end of the
// frame (Director drains it last in every frame). One pool per process: the
// game runs on one thread.
class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();
  void add(Ref* object);
  // Releases every held reference. Objects autoreleased while draining are
  // released in the same call.
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return _objects.size(); }

 private:
  std::vector<Ref*> _objects;
  bool _draining = false;
};

}  // namespace kvt

/*
 * Keeps a finger's first, previous and current points, so a handler can read the latest step or
 * the whole drag.
 */
#pragma once
#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {

// One finger. Locations are world space (window pixels, y up).
class Touch : public Ref {
 public:
  static Touch* create(int id, const Vec2& location);
  int getId() const { return _id; }
  Vec2 getLocation() const { return _location; }
  Vec2 getPreviousLocation() const { return _previous; }
  Vec2 getStartLocation() const { return _start; }
  Vec2 getDelta() const { return _location - _previous; }
  // Saves the old point before overwriting it: moving from (10, 10) to (13, 14) makes getDelta()
  // (3, 4).
  void moveTo(const Vec2& p) { _previous = _location; _location = p; }

 private:
  // All three points start equal, so the delta is zero until the first moveTo().
  Touch(int id, const Vec2& p) : _id(id), _location(p), _previous(p), _start(p) {}
  int _id;
  Vec2 _location, _previous, _start;
};

}  // namespace kvt

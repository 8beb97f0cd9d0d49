#pragma once
// Actions that happen at once: the first step applies them and hands the whole
// dt on, so several in a row inside a Sequence all run in the same frame.
//
// These small classes share one header and one source file rather than a pair
// each. Every create() returns an autoreleased action; clone() returns an
// autoreleased, unstarted copy without the tag.
#include <functional>

#include "kvt/action/Action.h"
#include "kvt/base/Geometry.h"

namespace kvt {

// Calls a function. The action, its target and everything holding them stay
// alive until the call returns, so the function may stop the action, stop all
// of the target's actions or remove the target (or its parent).
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  CallFunc* clone() const override;
  void update(float t) override;

 private:
  CallFunc() = default;
  std::function<void()> _fn;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);
  CallFuncN* clone() const override;
  void update(float t) override;

 private:
  CallFuncN() = default;
  std::function<void(Node*)> _fn;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override;
  void update(float t) override;

 private:
  Show() = default;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override;
  void update(float t) override;

 private:
  Hide() = default;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  ToggleVisibility* clone() const override;
  void update(float t) override;

 private:
  ToggleVisibility() = default;
};

// Sets the position.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  Place* clone() const override;
  void update(float t) override;

 private:
  explicit Place(const Vec2& p) : _position(p) {}
  Vec2 _position;
};

// Removes the target from its parent, by default with cleanup (which stops
// this action and every other one of the target's subtree).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  RemoveSelf* clone() const override;
  void update(float t) override;

 private:
  explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
  bool _cleanup;
};

// Mirrors the target by the sign of its scale: flipped means a negative
// scale X (FlipX) or Y (FlipY), whatever its size. FlipX(true) on a node that
// is already flipped leaves it flipped; FlipX(false) un-flips it.
class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  FlipX* clone() const override;
  void update(float t) override;

 private:
  explicit FlipX(bool f) : _flipped(f) {}
  bool _flipped;
};

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped);
  FlipY* clone() const override;
  void update(float t) override;

 private:
  explicit FlipY(bool f) : _flipped(f) {}
  bool _flipped;
};

}  // namespace kvt

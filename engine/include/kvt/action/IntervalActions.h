#pragma once
// Actions that change one property of the target over a duration.
//
// Every one reads its start value from the target when it starts (at
// runAction, or when a Sequence reaches it), and its last update lands exactly
// on its end value: the "To" kinds on the value given, the "By" kinds on start
// plus the change. update(t) takes t outside [0, 1] as well (eased overshoot)
// and extrapolates. Durations are seconds; a negative one counts as 0.
//
// These small classes share one header and one source file rather than a pair
// each. create() returns an autoreleased action; clone() an autoreleased,
// unstarted copy without the tag.
#include <cstdint>
#include <vector>

#include "kvt/action/Action.h"
#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"

namespace kvt {

// Waits.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(double duration);
  DelayTime* clone() const override;

 private:
  using ActionInterval::ActionInterval;
};

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(double duration, const Vec2& position);
  MoveTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  MoveTo(double d, const Vec2& p) : ActionInterval(d), _end(p) {}
  Vec2 _start, _end;
};

// Moves by an offset. Moves made meanwhile by other actions (a second MoveBy,
// a JumpBy) or by the game are kept: two MoveBys on one node add up.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(double duration, const Vec2& delta);
  MoveBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  MoveBy(double d, const Vec2& delta) : ActionInterval(d), _delta(delta) {}
  Vec2 _delta, _start, _previous;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(double duration, float scale);
  static ScaleTo* create(double duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  ScaleTo(double d, float sx, float sy) : ActionInterval(d), _endX(sx), _endY(sy) {}
  float _startX = 1, _startY = 1, _endX, _endY;
};

// Multiplies the scale: ends at start * factor.
class ScaleBy : public ActionInterval {
 public:
  static ScaleBy* create(double duration, float factor);
  static ScaleBy* create(double duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  ScaleBy(double d, float fx, float fy) : ActionInterval(d), _factorX(fx), _factorY(fy) {}
  float _factorX, _factorY;
  float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

// Turns to an absolute angle (degrees, clockwise) the short way: the turn is
// target - start brought into (-180, 180], so a turn of exactly 180 (or -180)
// goes clockwise. "To 180, then to 360" from 0 is one full clockwise circle.
// It starts from the node's rotation as it is, unreduced, and ends exactly on
// the angle given (350 -> 10 runs 350..370 and lands on 10, the same angle).
// With a duration of 0 it sets the rotation at once.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(double duration, float angle);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateTo(double d, float angle) : ActionInterval(d), _end(angle) {}
  float _end;
  double _start = 0, _delta = 0;
};

// Turns by an angle (degrees, clockwise; any size, no reduction).
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(double duration, float angle);
  RotateBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateBy(double d, float angle) : ActionInterval(d), _angle(angle) {}
  float _angle;
  float _start = 0, _end = 0;
};

// Fades the node's own opacity. Values between are rounded to the nearest
// step and clamped to 0..255.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(double duration, uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(double d, uint8_t o) : ActionInterval(d), _end(o) {}
  uint8_t _start = 255, _end;
};

// FadeTo 255, from the current opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(double duration);
  FadeIn* clone() const override;

 private:
  explicit FadeIn(double d) : FadeTo(d, 255) {}
};

// FadeTo 0, from the current opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(double duration);
  FadeOut* clone() const override;

 private:
  explicit FadeOut(double d) : FadeTo(d, 0) {}
};

// Tints the node's colour, channel by channel (rounded, clamped).
class TintTo : public ActionInterval {
 public:
  static TintTo* create(double duration, const Color3B& color);
  static TintTo* create(double duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B{r, g, b}); }
  TintTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  TintTo(double d, const Color3B& c) : ActionInterval(d), _end(c) {}
  Color3B _start, _end;
};

// Moves by an offset in `jumps` equal hops, each a parabola `height` high
// (a negative height hops downwards). Keeps moves made meanwhile by others,
// like MoveBy, so a jump in place ends exactly where it started.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(double duration, const Vec2& delta, float height, int jumps);
  JumpBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  JumpBy(double d, const Vec2& delta, float h, int j) : ActionInterval(d), _delta(delta), _height(h), _jumps(j) {}
  Vec2 _delta;
  float _height;
  int _jumps;
  Vec2 _start, _previous;
};

// Hops to an absolute position; ends exactly on it.
class JumpTo : public ActionInterval {
 public:
  static JumpTo* create(double duration, const Vec2& position, float height, int jumps);
  JumpTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  JumpTo(double d, const Vec2& p, float h, int j) : ActionInterval(d), _end(p), _height(h), _jumps(j) {}
  Vec2 _end;
  float _height;
  int _jumps;
  Vec2 _start;
};

// Follows a cardinal spline through absolute control points: at t = 0 the
// node is on the first point, at t = 1 exactly on the last, and each of the
// n - 1 segments takes an equal share of the time. The tangent at point i is
// (1 - tension) / 2 * (P[i+1] - P[i-1]), the end points standing in for their
// missing neighbours; tension 0 is the Catmull-Rom spline, tension 1 gives
// straight-line tangents of zero length.
class CardinalSplineTo : public ActionInterval {
 public:
  static CardinalSplineTo* create(double duration, const std::vector<Vec2>& points, float tension);
  CardinalSplineTo* clone() const override;
  void update(float t) override;
  const std::vector<Vec2>& getPoints() const { return _points; }

  // The spline's point at progress t (the same function update() applies).
  static Vec2 pointAt(const std::vector<Vec2>& points, float tension, float t);

 private:
  CardinalSplineTo(double d, const std::vector<Vec2>& p, float tension)
      : ActionInterval(d), _points(p), _tension(tension) {}
  std::vector<Vec2> _points;
  float _tension;
};

}  // namespace kvt

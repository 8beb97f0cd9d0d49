/*
 * Actions that change a node over time. startWithTarget records the node's current value, and
 * update(t) computes the new one from that start and the progress, so rounding errors do not pile
 * up from frame to frame. MoveBy and JumpBy also track movement made by others and carry it along,
 * while the other position actions overwrite it. startWithTarget must run before update, and
 * updates without a target do nothing. Progress may leave 0 to 1 when an easing curve overshoots,
 * so the helpers accept such values.
 */
#include "kvt/action/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "Autoreleased.h"
#include "kvt/base/Log.h"

namespace kvt {

using detail::autoreleased;

namespace {

// Exact at both ends: t = 0 gives a, t = 1 gives b, bit for bit.
float lerp(float a, float b, float t) {
  // A weighted sum, because a + (b - a) * t can miss b through rounding. Progress outside 0 to 1
  // extrapolates: from 0 to 10, t = 1.2 gives about 12.
  const double td = t;
  return static_cast<float>((1.0 - td) * a + td * b);
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Rounds to the nearest step and clamps, so an overshooting curve does not wrap around: from 0 to
// 255, t = 0.5 gives 128, and t = 1.1 gives about 281 before the clamp and 255 after it.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
  const double v = std::round(lerp(a, b, t));
  // Written so that a NaN lands on 0 rather than in an undefined cast.
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : static_cast<uint8_t>(v);
}

// The height of the hop at progress t: a parabola per jump, 0 at every jump's
// ends (so exactly 0 at t = 1).
float hop(float height, int jumps, float t) {
  if (jumps <= 0) return 0;
  // The fraction is the progress within the current jump, and 4 * f * (1 - f) peaks at 1 when f =
  // 0.5. With 2 jumps, t = 0.25 is the top of the first one and t = 0.125 is at 0.75 of the
  // height.
  const double f = std::fmod(static_cast<double>(t) * jumps, 1.0);
  // fmod keeps the sign of its input, so a progress below 0 is brought back into 0..1; otherwise
  // the node would dip below its path.
  const double frac = f < 0 ? f + 1 : f;
  return static_cast<float>(height * 4.0 * frac * (1.0 - frac));
}

int checkedJumps(const char* what, int jumps) {
  // Zero is accepted without a message and gives a straight move, since hop returns 0 for it.
  if (jumps < 0) {
    log("%s: %d jumps; no hops made", what, jumps);
    return 0;
  }
  return jumps;
}

}  // namespace

// --- DelayTime ------------------------------------------------------------------

DelayTime* DelayTime::create(double duration) { return autoreleased(new DelayTime(duration)); }
DelayTime* DelayTime::clone() const { return create(_duration); }

// --- MoveTo / MoveBy ------------------------------------------------------------

MoveTo* MoveTo::create(double duration, const Vec2& position) { return autoreleased(new MoveTo(duration, position)); }
// The start position is not copied; the clone reads its own when it is started.
MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at start, not at creation, so the move begins wherever earlier actions have left the
  // node.
  if (target) _start = target->getPosition();
}

void MoveTo::update(float t) {
  if (_target) _target->setPosition(lerp(_start, _end, t));
}

MoveBy* MoveBy::create(double duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }
MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Both begin equal, so the first update sees no outside movement.
  if (target) _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
  if (!_target) return;
  // Whatever moved the node since our last step moves our path with it.
  _start += _target->getPosition() - _previous;
  // With delta 100 from 0, t = 0.5 puts the node at 50. If something else then adds 10, _start
  // becomes 10 and t = 0.6 gives 70, not 60.
  const Vec2 p = _start + _delta * t;
  _target->setPosition(p);
  // Must be the position just set; otherwise the next update would take our own step for outside
  // movement. This is also what lets two MoveBy actions on one node add up.
  _previous = p;
}

// --- ScaleTo / ScaleBy ----------------------------------------------------------

ScaleTo* ScaleTo::create(double duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(double duration, float sx, float sy) { return autoreleased(new ScaleTo(duration, sx, sy)); }
ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  _startX = target->getScaleX();
  _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  // Each axis has its own start and end, so an uneven scale is brought to the target without being
  // evened out first.
  if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(double duration, float factor) { return create(duration, factor, factor); }
ScaleBy* ScaleBy::create(double duration, float fx, float fy) { return autoreleased(new ScaleBy(duration, fx, fy)); }
ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  _startX = target->getScaleX();
  _startY = target->getScaleY();
  // The factor applies to the scale found at start: 2 with factor 1.5 ends at 3, and starting the
  // same action again from there ends at 4.5. A scale of 0 stays 0.
  _endX = _startX * _factorX;
  _endY = _startY * _factorY;
}

void ScaleBy::update(float t) {
  if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

// --- RotateTo / RotateBy --------------------------------------------------------

RotateTo* RotateTo::create(double duration, float angle) { return autoreleased(new RotateTo(duration, angle)); }
RotateTo* RotateTo::clone() const { return create(_duration, _end); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  _start = target->getRotation();
  // Into (-180, 180]: +180 stays +180 and -180 becomes +180, so a half turn
  // always goes clockwise and two of them make a whole circle.
  double d = std::fmod(static_cast<double>(_end) - _start, 360.0);
  // fmod keeps the sign of the difference, so both sides need folding: from 10 to 350 the 340
  // becomes -20, and from 350 to 10 the -340 becomes 20. At most one of the two corrections
  // applies.
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  _delta = d;
}

void RotateTo::update(float t) {
  if (!_target) return;
  // The path may end on an equivalent angle (350 + 20 = 370); the last step
  // sets the angle asked for.
  _target->setRotation(t == 1.0f ? _end : static_cast<float>(_start + _delta * t));
}

RotateBy* RotateBy::create(double duration, float angle) { return autoreleased(new RotateBy(duration, angle)); }
RotateBy* RotateBy::clone() const { return create(_duration, _angle); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  _start = target->getRotation();
  // Not folded into a half turn as in RotateTo: an angle of 720 makes two full turns, and a
  // negative one turns the other way.
  _end = _start + _angle;
}

void RotateBy::update(float t) {
  if (_target) _target->setRotation(lerp(_start, _end, t));
}

// --- FadeTo / FadeIn / FadeOut --------------------------------------------------

FadeTo* FadeTo::create(double duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }
FadeTo* FadeTo::clone() const { return create(_duration, _end); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The fade starts from the current opacity, so one that begins halfway through another does not
  // jump.
  if (target) _start = target->getOpacity();
}

void FadeTo::update(float t) {
  if (_target) _target->setOpacity(lerpByte(_start, _end, t));
}

FadeIn* FadeIn::create(double duration) { return autoreleased(new FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return create(_duration); }

FadeOut* FadeOut::create(double duration) { return autoreleased(new FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return create(_duration); }

// --- TintTo ---------------------------------------------------------------------

TintTo* TintTo::create(double duration, const Color3B& color) { return autoreleased(new TintTo(duration, color)); }
TintTo* TintTo::clone() const { return create(_duration, _end); }

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) _start = target->getColor();
}

void TintTo::update(float t) {
  if (!_target) return;
  // Channels are blended separately: at t = 0.5, red from 200 to 100 gives 150 while green from 0
  // to 50 gives 25.
  _target->setColor(
      Color3B{lerpByte(_start.r, _end.r, t), lerpByte(_start.g, _end.g, t), lerpByte(_start.b, _end.b, t)});
}

// --- JumpBy / JumpTo ------------------------------------------------------------

JumpBy* JumpBy::create(double duration, const Vec2& delta, float height, int jumps) {
  // The count is checked before it is stored, so a clone gets the corrected 0 and does not log
  // again.
  return autoreleased(new JumpBy(duration, delta, height, checkedJumps("JumpBy", jumps)));
}
JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
  if (!_target) return;
  // The same tracking as in MoveBy. The hop is part of _previous as well, so its height is not
  // mistaken for outside movement.
  _start += _target->getPosition() - _previous;
  // The hop is added on top of the straight path: delta (100, 0), height 40 and 2 jumps at t =
  // 0.25 give an offset of (25, 40).
  const Vec2 p(_start.x + _delta.x * t, _start.y + _delta.y * t + hop(_height, _jumps, t));
  _target->setPosition(p);
  _previous = p;
}

JumpTo* JumpTo::create(double duration, const Vec2& position, float height, int jumps) {
  return autoreleased(new JumpTo(duration, position, height, checkedJumps("JumpTo", jumps)));
}
JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) _start = target->getPosition();
}

void JumpTo::update(float t) {
  if (!_target) return;
  // The path is fixed between _start and _end, and with the hop at 0 for t = 1 the node lands
  // exactly on _end.
  Vec2 p = lerp(_start, _end, t);
  p.y += hop(_height, _jumps, t);
  _target->setPosition(p);
}

// --- CardinalSplineTo -----------------------------------------------------------

CardinalSplineTo* CardinalSplineTo::create(double duration, const std::vector<Vec2>& points, float tension) {
  // The action is still created and takes its time; update then leaves the node where it is.
  if (points.empty()) log("CardinalSplineTo: no control points; the node will not move");
  return autoreleased(new CardinalSplineTo(duration, points, tension));
}
CardinalSplineTo* CardinalSplineTo::clone() const { return create(_duration, _points, _tension); }

// The curve passes through the control points in order, and each segment takes an equal share of
// the time, however long it is. The points are absolute positions, so at t = 0 the node is put on
// the first one, wherever it was.
Vec2 CardinalSplineTo::pointAt(const std::vector<Vec2>& points, float tension, float t) {
  const size_t n = points.size();
  if (n == 0) return {};
  if (n == 1) return points[0];
  // The ends return the stored points themselves, free of rounding in the weights below.
  if (t == 0.0f) return points.front();
  if (t == 1.0f) return points.back();
  const size_t segments = n - 1;
  // With 4 points there are 3 segments: t = 0.5 gives pos 1.5, so segment 1 at u = 0.5, between
  // points[1] and points[2].
  const double pos = static_cast<double>(t) * static_cast<double>(segments);
  // Outside [0, 1] the first or last segment carries on (eased overshoot).
  const double seg = std::clamp(std::floor(pos), 0.0, static_cast<double>(segments - 1));
  // The clamp has to come before this cast, as a negative value does not fit size_t. It also keeps
  // i + 1 inside the list: with 3 segments, t = 1.1 gives segment 2 and u of about 1.3.
  const auto i = static_cast<size_t>(seg);
  const double u = pos - seg;
  // The first and last segments lack an outer neighbour, so the end point is used twice.
  const Vec2& p0 = points[i == 0 ? 0 : i - 1];
  const Vec2& p1 = points[i];
  const Vec2& p2 = points[i + 1];
  const Vec2& p3 = points[std::min(i + 2, n - 1)];
  // Hermite basis with tangents s * (P[i+1] - P[i-1]).
  const double s = (1.0 - tension) / 2.0;
  // The four weights add up to 1 for any u and tension, so shifting all points shifts the curve
  // equally. At u = 0 only p1 counts and at u = 1 only p2. Tension 0 gives s = 0.5, a Catmull-Rom
  // curve; tension 1 gives s = 0, straight lines between the points.
  const double u2 = u * u, u3 = u2 * u;
  const double b0 = s * (-u3 + 2 * u2 - u);
  const double b1 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
  const double b2 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
  const double b3 = s * (u3 - u2);
  return {static_cast<float>(p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3),
          static_cast<float>(p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3)};
}

void CardinalSplineTo::update(float t) {
  if (_target && !_points.empty()) _target->setPosition(pointAt(_points, _tension, t));
}

}  // namespace kvt

/*
 * Reshapes the progress of an interval action: ActionEase passes start and stop on to the action
 * it wraps and, in update, feeds it ease(t) in place of t. The easing functions are pure, compute
 * in double and return float, and the wrapper's duration is read from the inner action once, at
 * construction. Factories hand back autoreleased objects, and clone copies the inner action too,
 * so a copy does not share running state with its source.
 */
#include "kvt/action/EaseActions.h"

#include <cmath>

#include "Autoreleased.h"
#include "kvt/base/Log.h"

namespace kvt {

using detail::autoreleased;

namespace easing {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;             // back overshoot: about 10 %
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot for each half

// The curves meet 0 and 1 only up to rounding; the ends are pinned so an eased
// action starts and lands exactly.
float pinned(float t, double v) {
  // Tests the raw progress, not v: at t = 0 the exponentialIn formula alone gives 2^-10, about
  // 0.001. A t outside 0 to 1 passes through unpinned.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  return static_cast<float>(v);
}

// x^r carried on as an odd function below 0, so an overshooting progress fed
// in by an outer curve gives a number, not NaN.
double signedPow(double x, double r) { return x < 0 ? -std::pow(-x, r) : std::pow(x, r); }

double bounce(double t) {
  // Four parabolas of falling height; 7.5625 = 2.75^2 makes each one reach
  // the floor (1) at its ends.
  constexpr double k = 7.5625;
  // The arcs touch 1 at t = 1/2.75, 2/2.75, 2.5/2.75 and 1. Each later arc is shifted to its
  // centre, and the constant added is its lowest value: 0.75 at t = 1.5/2.75.
  if (t < 1 / 2.75) return k * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return k * t * t + 0.984375;
}

// A NaN period fails the comparison and also becomes 0.3, so the sine below never divides by zero.
double validPeriod(float period) { return period > 0 ? period : 0.3; }

}  // namespace

float in(float t, float rate) { return pinned(t, signedPow(t, rate)); }
// The mirror image of in, 1 - in(1 - t): at t = 0.5 with rate 2 it gives 0.75 where in gives 0.25.
float out(float t, float rate) { return pinned(t, 1.0 - signedPow(1.0 - t, rate)); }
float inOut(float t, float rate) {
  // Each half is a full curve at half size: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
  // 0.875.
  const double u = 2.0 * t;
  return pinned(t, u < 1 ? 0.5 * signedPow(u, rate) : 1.0 - 0.5 * signedPow(2.0 - u, rate));
}

float sineIn(float t) { return pinned(t, 1.0 - std::cos(t * kPi / 2)); }
float sineOut(float t) { return pinned(t, std::sin(t * kPi / 2)); }
float sineInOut(float t) { return pinned(t, 0.5 * (1.0 - std::cos(t * kPi))); }

float exponentialIn(float t) { return pinned(t, std::exp2(10.0 * (t - 1.0))); }
float exponentialOut(float t) { return pinned(t, 1.0 - std::exp2(-10.0 * t)); }
float exponentialInOut(float t) {
  // u runs from -1 to 1, and both branches give 0.5 at u = 0, so the halves join without a jump.
  const double u = 2.0 * t - 1.0;
  return pinned(t, t < 0.5f ? 0.5 * std::exp2(10.0 * u) : 0.5 * (2.0 - std::exp2(-10.0 * u)));
}

float backIn(float t) {
  // Negative until u reaches kBack / (kBack + 1), about 0.63; at t = 0.5 the result is about
  // -0.088.
  const double u = t;
  return pinned(t, u * u * ((kBack + 1) * u - kBack));
}
float backOut(float t) {
  const double u = t - 1.0;
  return pinned(t, u * u * ((kBack + 1) * u + kBack) + 1.0);
}
float backInOut(float t) {
  double u = 2.0 * t;
  if (u < 1) return pinned(t, 0.5 * u * u * ((kBackInOut + 1) * u - kBackInOut));
  // Moves the second half to -1..0, where the mirrored cubic starts at 0.5 and ends at 1.
  u -= 2.0;
  return pinned(t, 0.5 * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2.0));
}

float elasticIn(float t, float period) {
  const double p = validPeriod(period);
  const double u = t - 1.0;
  // The quarter-period shift puts the sine at -1 when u = 0, so the growing swing ends on 1.
  return pinned(t, -std::exp2(10.0 * u) * std::sin((u - p / 4) * 2 * kPi / p));
}
float elasticOut(float t, float period) {
  const double p = validPeriod(period);
  return pinned(t, std::exp2(-10.0 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1.0);
}

float bounceOut(float t) { return pinned(t, bounce(t)); }
float bounceIn(float t) { return pinned(t, 1.0 - bounce(1.0 - t)); }

}  // namespace easing

// --- ActionEase -----------------------------------------------------------------

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner ? inner->getDuration() : 0), _inner(inner) {
  if (!inner) log("easing: no action to ease; it will do nothing");
}

// Null stays null, so a wrapper without an inner action can still be cloned.
ActionInterval* ActionEase::innerClone() const { return _inner ? _inner->clone() : nullptr; }

void ActionEase::startWithTarget(Node* target) {
  // The inner action reads its starting values from the node here, so this must come before the
  // first update.
  ActionInterval::startWithTarget(target);
  if (_inner) _inner->startWithTarget(target);
}

void ActionEase::stop() {
  // An inner action that never started or has already stopped is left alone, so it is not stopped
  // twice.
  if (_inner && _inner->getTarget() && !_inner->isStopped()) _inner->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) {
  // Curves such as backIn leave 0 to 1, so the inner update has to cope with progress beyond both
  // ends.
  if (_inner) _inner->update(ease(t));
}

EaseRateAction::EaseRateAction(ActionInterval* inner, float rate) : ActionEase(inner), _rate(rate) {
  // Negated so that NaN is reported too; the rate is kept as given.
  if (!(rate > 0)) log("easing: rate %g is not positive; the curve is flat", static_cast<double>(rate));
}

EaseElastic::EaseElastic(ActionInterval* inner, float period) : ActionEase(inner), _period(period) {
  if (!(period > 0)) {
    log("easing: elastic period %g is not positive; 0.3 used", static_cast<double>(period));
    // Stored corrected, so clones start from 0.3 and do not log again.
    _period = 0.3f;
  }
}

// --- factories ------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* inner, float rate) { return autoreleased(new EaseIn(inner, rate)); }
EaseIn* EaseIn::clone() const { return create(innerClone(), _rate); }
EaseOut* EaseOut::create(ActionInterval* inner, float rate) { return autoreleased(new EaseOut(inner, rate)); }
EaseOut* EaseOut::clone() const { return create(innerClone(), _rate); }
EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) { return autoreleased(new EaseInOut(inner, rate)); }
EaseInOut* EaseInOut::clone() const { return create(innerClone(), _rate); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
  return autoreleased(new EaseElasticIn(inner, period));
}
EaseElasticIn* EaseElasticIn::clone() const { return create(innerClone(), _period); }
EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
  return autoreleased(new EaseElasticOut(inner, period));
}
EaseElasticOut* EaseElasticOut::clone() const { return create(innerClone(), _period); }

#define KVT_EASE_FACTORY(Name)                                                         \
  Name* Name::create(ActionInterval* inner) { return autoreleased(new Name(inner)); } \
  Name* Name::clone() const { return create(innerClone()); }

KVT_EASE_FACTORY(EaseSineIn)
KVT_EASE_FACTORY(EaseSineOut)
KVT_EASE_FACTORY(EaseSineInOut)
KVT_EASE_FACTORY(EaseExponentialIn)
KVT_EASE_FACTORY(EaseExponentialOut)
KVT_EASE_FACTORY(EaseExponentialInOut)
KVT_EASE_FACTORY(EaseBackIn)
KVT_EASE_FACTORY(EaseBackOut)
KVT_EASE_FACTORY(EaseBackInOut)
KVT_EASE_FACTORY(EaseBounceIn)
KVT_EASE_FACTORY(EaseBounceOut)

#undef KVT_EASE_FACTORY

}  // namespace kvt

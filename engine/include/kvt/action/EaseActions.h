#pragma once
// Easing: a wrapper runs an interval action with its progress reshaped by an
// easing curve f, giving the inner action update(f(t)). Every curve has
// f(0) = 0 and f(1) = 1 exactly, so an eased action still starts and lands
// exactly; in between, back and elastic curves overshoot (t outside [0, 1]),
// which the inner action extrapolates.
//
// The curves are plain functions in kvt::easing, usable on their own (the
// scene-file timelines tween with them). The wrappers share one header and one
// source file rather than a pair each. create() returns an autoreleased
// action; clone() an autoreleased, unstarted copy (inner action cloned too),
// without the tag.
#include "kvt/action/Action.h"

namespace kvt {

namespace easing {
// Power curves: t^rate, its mirror, and the two joined at t = 0.5.
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
// Quarter sine waves.
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// Powers of 2: 2^(10(t-1)) and its mirror.
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
// Overshooting cubics: back-in dips below 0 first, back-out rises above 1
// before settling (overshoot constant 1.70158, about 10 %).
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// Exponentially growing (in) or decaying (out) sine waves; `period` is the
// wave length in units of the whole run (0.3 is the usual).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
// A ball dropped on the floor (out) and the same in reverse (in).
float bounceIn(float t);
float bounceOut(float t);
}  // namespace easing

// The common part: duration, start and stop come from the inner action.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  // The easing curve.
  virtual float ease(float t) const = 0;
  ActionInterval* getInnerAction() const { return _inner.get(); }
  ActionEase* clone() const override = 0;

 protected:
  explicit ActionEase(ActionInterval* inner);
  ActionInterval* innerClone() const;
  RefPtr<ActionInterval> _inner;
};

// Curves with a rate (power) parameter.
class EaseRateAction : public ActionEase {
 public:
  float getRate() const { return _rate; }
  EaseRateAction* clone() const override = 0;

 protected:
  EaseRateAction(ActionInterval* inner, float rate);
  float _rate;
};

class EaseIn : public EaseRateAction {
 public:
  static EaseIn* create(ActionInterval* inner, float rate);
  EaseIn* clone() const override;
  float ease(float t) const override { return easing::in(t, _rate); }

 private:
  using EaseRateAction::EaseRateAction;
};

class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(ActionInterval* inner, float rate);
  EaseOut* clone() const override;
  float ease(float t) const override { return easing::out(t, _rate); }

 private:
  using EaseRateAction::EaseRateAction;
};

class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(ActionInterval* inner, float rate);
  EaseInOut* clone() const override;
  float ease(float t) const override { return easing::inOut(t, _rate); }

 private:
  using EaseRateAction::EaseRateAction;
};

// Curves with no parameter. KVT_EASE_CLASS is local to this header.
#define KVT_EASE_CLASS(Name, fn)                                  \
  class Name : public ActionEase {                                \
   public:                                                        \
    static Name* create(ActionInterval* inner);                   \
    Name* clone() const override;                                 \
    float ease(float t) const override { return easing::fn(t); } \
                                                                  \
   private:                                                       \
    using ActionEase::ActionEase;                                 \
  };

KVT_EASE_CLASS(EaseSineIn, sineIn)
KVT_EASE_CLASS(EaseSineOut, sineOut)
KVT_EASE_CLASS(EaseSineInOut, sineInOut)
KVT_EASE_CLASS(EaseExponentialIn, exponentialIn)
KVT_EASE_CLASS(EaseExponentialOut, exponentialOut)
KVT_EASE_CLASS(EaseExponentialInOut, exponentialInOut)
KVT_EASE_CLASS(EaseBackIn, backIn)
KVT_EASE_CLASS(EaseBackOut, backOut)
KVT_EASE_CLASS(EaseBackInOut, backInOut)
KVT_EASE_CLASS(EaseBounceIn, bounceIn)
KVT_EASE_CLASS(EaseBounceOut, bounceOut)

#undef KVT_EASE_CLASS

// Elastic curves, with the wave's period (a non-positive one is taken as 0.3).
class EaseElastic : public ActionEase {
 public:
  float getPeriod() const { return _period; }
  EaseElastic* clone() const override = 0;

 protected:
  EaseElastic(ActionInterval* inner, float period);
  float _period;
};

class EaseElasticIn : public EaseElastic {
 public:
  static EaseElasticIn* create(ActionInterval* inner, float period = 0.3f);
  EaseElasticIn* clone() const override;
  float ease(float t) const override { return easing::elasticIn(t, _period); }

 private:
  using EaseElastic::EaseElastic;
};

class EaseElasticOut : public EaseElastic {
 public:
  static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);
  EaseElasticOut* clone() const override;
  float ease(float t) const override { return easing::elasticOut(t, _period); }

 private:
  using EaseElastic::EaseElastic;
};

}  // namespace kvt

#pragma once
// Action base classes.
//
// Time: every action advances by whole frame steps. An interval action keeps
// its elapsed time in double precision and finishes when it reaches its
// duration (within kTimeEpsilon, so sums of 1/60 s land on round values); its
// last update is always update(1), so it lands exactly on its target value.
// The time a finished action did not use is handed on: a Sequence gives it to
// its next action, a Repeat to its next pass. That keeps periodic work exact:
// RepeatForever(Sequence(Delay 0.1, Call)) calls 300 times in 30 s.
//
// Lifetime: the ActionManager retains a running action and its target while it
// steps, so a callback may stop the action, remove the target or free its
// parent; composites check isStopped() after each inner step and return.
#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace kvt {

constexpr double kTimeEpsilon = 1e-6;

class Action : public Ref {
 public:
  // Binds the action to its target and resets it to its start.
  virtual void startWithTarget(Node* target);
  // Called once when the action is removed from its target (finished or
  // stopped). After it, the action does nothing more.
  virtual void stop();
  virtual bool isDone() const = 0;
  // Advances by dt seconds and returns the part of dt left over after the
  // action finished (0 while it keeps running).
  virtual double step(double dt) = 0;
  // Sets the action's state for progress t in [0, 1].
  virtual void update(float t) {}
  // A fresh copy with the same parameters, not started.
  virtual Action* clone() const = 0;

  Node* getTarget() const { return _target; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }
  bool isStopped() const { return _stopped; }

 protected:
  Action() = default;

  Node* _target = nullptr;
  int _tag = kInvalidTag;
  bool _stopped = false;
};

// An action with a known duration (0 for instants).
class FiniteTimeAction : public Action {
 public:
  double getDuration() const { return _duration; }
  FiniteTimeAction* clone() const override = 0;

 protected:
  double _duration = 0;
};

// Happens at once: its first step applies it and returns all of dt.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return _done; }
  double step(double dt) override;
  ActionInstant* clone() const override = 0;

 protected:
  bool _done = false;
};

// Runs over a duration; update(t) gets elapsed / duration.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  double step(double dt) override;
  double getElapsed() const { return _elapsed; }
  ActionInterval* clone() const override = 0;

 protected:
  explicit ActionInterval(double duration) { _duration = duration < 0 ? 0 : duration; }
  double _elapsed = 0;
  bool _finished = false;
};

}  // namespace kvt

#pragma once
// Actions made of actions.
//
// Stepped by the manager (or by another composite) they pass frame time down
// exactly: the time an inner action does not use goes to the next one (in a
// Sequence) or to the next pass (in a Repeat), and an inner action is started
// only when it is reached, so it reads the node as the earlier ones left it.
// Instants in a row all run in the same frame. After each inner step a
// composite checks whether it was stopped meanwhile (a callback stopped it,
// stopped all actions or removed the node) and then does nothing more.
//
// Under an easing wrapper a Sequence, Spawn or Repeat is driven by progress
// instead (update(t)): it seeks forward to t, finishing the inner actions it
// passes over (instants among them run once). An eased t below 0 or above 1
// carries on the first or the last inner action; one that swings back across
// a boundary already passed stays in the later action.
//
// These classes share one header and one source file rather than a pair each.
// create() returns an autoreleased action; clone() an autoreleased, unstarted
// deep copy without the tag. Null entries are skipped with a log line.
#include <vector>

#include "kvt/action/Action.h"

namespace kvt {

// One after another; its duration is the sum.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... More>
  static Sequence* create(FiniteTimeAction* first, More*... more) {
    return create(std::vector<FiniteTimeAction*>{first, more...});
  }

  Sequence* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) override;
  void update(float t) override;
  size_t size() const { return _actions.size(); }

 private:
  explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
  // Stops the current inner action and moves on to the next.
  void finishCurrent();

  std::vector<RefPtr<FiniteTimeAction>> _actions;
  size_t _current = 0;
  bool _currentStarted = false;
  double _currentStart = 0;  // where the current action begins, in seconds
};

// All together; its duration is the longest one's.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... More>
  static Spawn* create(FiniteTimeAction* first, More*... more) {
    return create(std::vector<FiniteTimeAction*>{first, more...});
  }

  Spawn* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) override;
  void update(float t) override;

 private:
  explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
  void finish(size_t i);

  std::vector<RefPtr<FiniteTimeAction>> _actions;
  std::vector<bool> _done;
};

// The action `times` times over; the duration is times x the action's. With
// an inner duration of 0 all passes run in one frame. 0 times does nothing.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);

  Repeat* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) override;
  void update(float t) override;
  unsigned getPassesDone() const { return _pass; }

 private:
  Repeat(FiniteTimeAction* action, unsigned times);
  void restartInner();

  RefPtr<FiniteTimeAction> _inner;
  unsigned _times;
  unsigned _pass = 0;
};

// The action over and over, never done. Each pass starts the inner action
// afresh (reading the node again) and gets the time the previous pass left.
// A pass that takes no time (an instant, a sequence of instants) runs once per
// frame, so a frame always ends.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);

  RepeatForever* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  // Never, unless created without an action (then it does nothing).
  bool isDone() const override { return !_inner; }
  double step(double dt) override;
  FiniteTimeAction* getInnerAction() const { return _inner.get(); }

 private:
  explicit RepeatForever(FiniteTimeAction* action);

  RefPtr<FiniteTimeAction> _inner;
  bool _passStepped = false;  // the current pass already had time in an earlier frame
};

// Runs an action at `speed` times the frame time (2 = twice as fast). The
// time left over is handed back in outside seconds. A speed of 0 holds the
// action; a negative speed is taken as 0.
class Speed : public Action {
 public:
  static Speed* create(Action* action, double speed);

  Speed* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  double step(double dt) override;
  void setSpeed(double speed);
  double getSpeed() const { return _speed; }
  Action* getInnerAction() const { return _inner.get(); }

 private:
  Speed(Action* action, double speed);

  RefPtr<Action> _inner;
  double _speed = 1;
};

}  // namespace kvt

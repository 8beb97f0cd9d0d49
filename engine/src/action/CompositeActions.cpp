/*
 * Actions built from other actions. Each can be driven in two ways: step() feeds time to the
 * children and passes on what they leave over, while update() places them at an absolute progress
 * and only moves forward. Children are held by reference, started on the composite's own target,
 * and stopped when they end or when the composite stops. A child may stop the whole composite from
 * inside its own call, so _stopped is checked before going on.
 */
#include "kvt/action/CompositeActions.h"

#include <algorithm>

#include "Autoreleased.h"
#include "kvt/base/Log.h"

namespace kvt {

using detail::autoreleased;

namespace {

std::vector<RefPtr<FiniteTimeAction>> collect(const char* what, const std::vector<FiniteTimeAction*>& actions) {
  std::vector<RefPtr<FiniteTimeAction>> out;
  out.reserve(actions.size());
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i]) out.emplace_back(actions[i]);
    else log("%s: action %zu is null; skipped", what, i);
  }
  return out;
}

// Returns plain pointers that own nothing; they are meant to go straight into create(), where
// collect() takes the references.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
  std::vector<FiniteTimeAction*> out;
  out.reserve(actions.size());
  for (const auto& a : actions) out.push_back(a->clone());
  return out;
}

double sumOf(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
  double d = 0;
  for (const auto& a : actions) d += a->getDuration();
  return d;
}

double longestOf(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
  double d = 0;
  for (const auto& a : actions) d = std::max(d, a->getDuration());
  return d;
}

// Started and not yet stopped.
void stopIfRunning(Action* a) {
  // A child that never started or was already stopped is left alone, so the finish and stop paths
  // can both call this without stopping it twice.
  if (a && a->getTarget() && !a->isStopped()) a->stop();
}

}  // namespace

// --- Sequence -------------------------------------------------------------------

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(sumOf(actions)), _actions(std::move(actions)) {}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return autoreleased(new Sequence(collect("Sequence", actions)));
}

Sequence* Sequence::clone() const { return create(cloneAll(_actions)); }

// No child is started here. Each starts when its turn comes, so it sees the target as the previous
// child left it.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _current = 0;
  _currentStarted = false;
  _currentStart = 0;
}

void Sequence::stop() {
  // Only the current child can be running: earlier ones were stopped by finishCurrent() and later
  // ones have not started.
  if (_current < _actions.size() && _currentStarted) stopIfRunning(_actions[_current].get());
  ActionInterval::stop();
}

void Sequence::finishCurrent() {
  FiniteTimeAction* a = _actions[_current].get();
  stopIfRunning(a);
  // Adds up the nominal durations, giving update() the time at which the next child begins.
  _currentStart += a->getDuration();
  ++_current;
  _currentStarted = false;
}

double Sequence::step(double dt) {
  if (_finished) return dt;
  _elapsed += dt;
  double left = dt;
  while (_current < _actions.size()) {
    FiniteTimeAction* a = _actions[_current].get();
    if (!_currentStarted) {
      a->startWithTarget(_target);
      _currentStarted = true;
    }
    // The unused time goes to the next child within the same step: with children of 0.3 and 0.5 s,
    // dt = 0.4 finishes the first and moves the second on by 0.1, so no time is lost at the seam.
    left = a->step(left);
    // After a stop _target is null, so the next child must not be started.
    if (_stopped) return 0;
    if (!a->isDone()) return 0;
    finishCurrent();
  }
  // An empty sequence gets here on its first step and returns the whole dt.
  _finished = true;
  return left;
}

void Sequence::update(float t) {
  // With children of 0.3 and 0.5 s, t = 0.5 is 0.4 s in: the first is completed at progress 1, the
  // second is set to 0.1 / 0.5 = 0.2.
  const double at = static_cast<double>(t) * _duration;
  while (_current < _actions.size()) {
    FiniteTimeAction* a = _actions[_current].get();
    if (!_currentStarted) {
      a->startWithTarget(_target);
      _currentStarted = true;
    }
    const double d = a->getDuration();
    const bool last = _current + 1 == _actions.size();
    if (d <= 0) {
      // Instants happen once, however often progress is set.
      if (!a->isDone()) a->step(0);
      // The last child stays current rather than being finished, and the isDone() test above keeps
      // later updates from firing it again.
      if (_stopped || last) return;
      finishCurrent();
      continue;
    }
    if (!last && at >= _currentStart + d) {
      a->update(1.0f);
      if (_stopped) return;
      finishCurrent();
      continue;
    }
    a->update(static_cast<float>((at - _currentStart) / d));
    return;
  }
}

// --- Spawn ----------------------------------------------------------------------

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(longestOf(actions)), _actions(std::move(actions)), _done(_actions.size(), false) {}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return autoreleased(new Spawn(collect("Spawn", actions)));
}

Spawn* Spawn::clone() const { return create(cloneAll(_actions)); }

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(_done.begin(), _done.end(), false);
  // All children start together, so each one sees the target before any sibling has been stepped.
  for (auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < _actions.size(); ++i)
    if (!_done[i]) stopIfRunning(_actions[i].get());
  ActionInterval::stop();
}

void Spawn::finish(size_t i) {
  _done[i] = true;
  stopIfRunning(_actions[i].get());
}

double Spawn::step(double dt) {
  if (_finished) return dt;
  _elapsed += dt;
  bool all = true;
  double left = dt;
  for (size_t i = 0; i < _actions.size(); ++i) {
    if (_done[i]) continue;
    FiniteTimeAction* a = _actions[i].get();
    // Every unfinished child gets the full dt, not what a sibling left. Children of 0.2 and 0.5 s
    // given dt = 0.6 leave 0.4 and 0.1; the spawn returns the smaller, 0.1.
    const double l = a->step(dt);
    if (_stopped) return 0;
    if (a->isDone()) {
      finish(i);
      // The one that ends last used the most of dt.
      left = std::min(left, l);
    } else {
      all = false;
    }
  }
  if (!all) return 0;
  _finished = true;
  return left;
}

void Spawn::update(float t) {
  const double at = static_cast<double>(t) * _duration;
  for (size_t i = 0; i < _actions.size(); ++i) {
    if (_done[i]) continue;
    FiniteTimeAction* a = _actions[i].get();
    const double d = a->getDuration();
    // Tested first, so a child without duration fires once, is marked done, and never reaches the
    // division by d.
    if (d <= 0) {
      a->step(0);
      if (_stopped) return;
      finish(i);
    } else if (d < _duration && at >= d) {
      a->update(1.0f);
      if (_stopped) return;
      finish(i);
    } else {
      a->update(static_cast<float>(at / d));
      if (_stopped) return;
    }
  }
}

// --- Repeat ---------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action ? action->getDuration() * times : 0), _inner(action), _times(action ? times : 0) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) log("Repeat: no action given; it will do nothing");
  return autoreleased(new Repeat(action, times));
}

Repeat* Repeat::clone() const { return create(_inner ? _inner->clone() : nullptr, _times); }

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _pass = 0;
  // A null action forces _times to 0, so a positive count guarantees that _inner exists; step()
  // and update() rely on the same rule.
  if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
  if (_inner) stopIfRunning(_inner.get());
  ActionInterval::stop();
}

// The inner action is started anew for each pass, so it takes its starting values from where the
// last pass left the target.
void Repeat::restartInner() {
  stopIfRunning(_inner.get());
  _inner->startWithTarget(_target);
}

double Repeat::step(double dt) {
  if (_finished) return dt;
  _elapsed += dt;
  if (_times == 0) {
    _finished = true;
    return dt;
  }
  double remaining = dt;
  for (;;) {
    const double left = _inner->step(remaining);
    if (_stopped) return 0;
    if (!_inner->isDone()) return 0;
    // The count bounds the loop even if the inner action takes no time: an instant repeated 3
    // times runs all three passes in one step. With 0.2 s passes, dt = 0.5 completes two and puts
    // 0.1 into the third.
    if (++_pass >= _times) {
      stopIfRunning(_inner.get());
      _finished = true;
      return left;
    }
    restartInner();
    remaining = left;
  }
}

void Repeat::update(float t) {
  if (_times == 0) return;
  const double d = _inner->getDuration();
  // With 3 passes, t = 0.5 gives 1.5: pass 0 is completed, the inner action restarts, and pass 1
  // is set to 0.5.
  const double at = static_cast<double>(t) * _times;  // in passes
  for (;;) {
    const bool last = _pass + 1 >= _times;
    // Passes without duration have no place in time, so one update runs all that remain, whatever
    // t is.
    if (d <= 0) {
      if (!_inner->isDone()) _inner->step(0);
      if (_stopped || last) return;
    } else if (!last && at >= _pass + 1.0) {
      _inner->update(1.0f);
      if (_stopped) return;
    } else {
      _inner->update(static_cast<float>(at - _pass));
      return;
    }
    ++_pass;
    restartInner();
  }
}

// --- RepeatForever --------------------------------------------------------------

RepeatForever::RepeatForever(FiniteTimeAction* action) : _inner(action) {}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) log("RepeatForever: no action given; it will do nothing");
  return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const { return create(_inner ? _inner->clone() : nullptr); }

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _passStepped = false;
  if (_inner) _inner->startWithTarget(target);
}

void RepeatForever::stop() {
  if (_inner) stopIfRunning(_inner.get());
  Action::stop();
}

double RepeatForever::step(double dt) {
  if (!_inner) return dt;
  double remaining = dt;
  for (;;) {
    // True when this pass has had no step yet. A pass carried over from an earlier frame may end
    // using almost no time now, and that must not count as an empty pass.
    const bool fresh = !_passStepped;
    const double left = _inner->step(remaining);
    if (_stopped) return 0;
    if (!_inner->isDone()) {
      _passStepped = true;
      return 0;
    }
    // A pass begun and ended within this step without using time would loop
    // here for ever: it waits for the next frame instead.
    const bool tookNoTime = fresh && remaining - left < kTimeEpsilon;
    stopIfRunning(_inner.get());
    _inner->startWithTarget(_target);
    _passStepped = false;
    // The rest of dt is dropped here; the restarted pass begins with the next step.
    if (tookNoTime) return 0;
    remaining = left;
  }
}

// --- Speed ----------------------------------------------------------------------

Speed::Speed(Action* action, double speed) : _inner(action) { setSpeed(speed); }

Speed* Speed::create(Action* action, double speed) {
  if (!action) log("Speed: no action given; it will do nothing");
  return autoreleased(new Speed(action, speed));
}

Speed* Speed::clone() const { return create(_inner ? _inner->clone() : nullptr, _speed); }

void Speed::setSpeed(double speed) {
  if (speed < 0) {
    log("Speed: negative speed %g taken as 0", speed);
    speed = 0;
  }
  _speed = speed;
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (_inner) _inner->startWithTarget(target);
}

void Speed::stop() {
  if (_inner) stopIfRunning(_inner.get());
  Action::stop();
}

// Without an inner action it counts as done, so whoever steps it can retire it at once.
bool Speed::isDone() const { return !_inner || _inner->isDone(); }

double Speed::step(double dt) {
  if (!_inner) return dt;
  // Speed 0 freezes the inner action and reports all the time as used; it also keeps the division
  // below from seeing zero.
  if (_speed <= 0) return 0;
  const double left = _inner->step(dt * _speed);
  // The leftover is in the inner action's time and is converted back: at speed 2, dt = 0.1 gives
  // the inner 0.2; if it needed 0.15, the 0.05 left is 0.025 outside.
  return left / _speed;
}

}  // namespace kvt

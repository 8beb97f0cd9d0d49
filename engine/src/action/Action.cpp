/*
 * Lifecycle and clock of actions: each step consumes time and returns what it did not use, so a
 * caller can pass the rest on.
 */
#include "kvt/action/Action.h"

#include <algorithm>

namespace kvt {

void Action::startWithTarget(Node* target) {
  _target = target;
  _stopped = false;
}

void Action::stop() {
  _stopped = true;
  _target = nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _done = false;
}

double ActionInstant::step(double dt) {
  if (_done) return dt;
  _done = true;
  update(1.0f);
  return dt;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _elapsed = 0;
  _finished = false;
}

bool ActionInterval::isDone() const { return _finished; }

// Ends on exact progress 1 and returns the overshoot: duration 0.5, elapsed 0.48, dt 0.05 gives
// 0.03.
double ActionInterval::step(double dt) {
  if (_finished) return dt;
  _elapsed += dt;
  if (_elapsed >= _duration - kTimeEpsilon) {
    _finished = true;
    update(1.0f);
    return std::max(0.0, _elapsed - _duration);
  }
  update(static_cast<float>(_elapsed / _duration));
  return 0;
}

}  // namespace kvt

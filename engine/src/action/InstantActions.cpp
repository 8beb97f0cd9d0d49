/*
 * Actions that do their whole job in one update and ignore the progress value: calling a function,
 * or changing a node's visibility, position, flip or parent. Those that work on a node do nothing
 * without a target. clone goes back through create with the stored settings, so copying an action
 * with an empty function logs again.
 */
#include "kvt/action/InstantActions.h"

#include <cmath>

#include "Autoreleased.h"
#include "kvt/base/Log.h"

namespace kvt {

using detail::autoreleased;

// --- CallFunc -----------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
  // An empty function is only logged; the caller still gets a usable action, not null.
  if (!fn) log("CallFunc: no function given; the action will do nothing");
  auto* a = new CallFunc();
  a->_fn = std::move(fn);
  return autoreleased(a);
}

CallFunc* CallFunc::clone() const { return create(_fn); }

void CallFunc::update(float) {
  if (!_fn) return;
  // The function may stop this action and drop the last other reference to it.
  RefPtr<Action> keep(this);
  // Calls a copy, so the callable and its captures survive a change to _fn during the call.
  const std::function<void()> fn = _fn;
  fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  if (!fn) log("CallFuncN: no function given; the action will do nothing");
  auto* a = new CallFuncN();
  a->_fn = std::move(fn);
  return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const { return create(_fn); }

void CallFuncN::update(float) {
  if (!_fn || !_target) return;
  RefPtr<Action> keep(this);
  // The function may also drop the last reference to the node, so it is held until the call
  // returns.
  RefPtr<Node> keepTarget(_target);
  const std::function<void(Node*)> fn = _fn;
  fn(keepTarget.get());
}

// --- visibility ---------------------------------------------------------------

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
void Show::update(float) {
  if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
void Hide::update(float) {
  if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::update(float) {
  // Depends on the state at the moment it runs; two runs cancel out.
  if (_target) _target->setVisible(!_target->isVisible());
}

// --- placement and removal ----------------------------------------------------

Place* Place::create(const Vec2& position) { return autoreleased(new Place(position)); }
Place* Place::clone() const { return create(_position); }
void Place::update(float) {
  if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
void RemoveSelf::update(float) {
  if (!_target) return;
  // Removal can release the node and, with it, this action; both are held until the call is over.
  RefPtr<Action> keep(this);
  RefPtr<Node> keepTarget(_target);
  keepTarget->removeFromParentAndCleanup(_cleanup);
}

// --- flips --------------------------------------------------------------------

FlipX* FlipX::create(bool flipped) { return autoreleased(new FlipX(flipped)); }
FlipX* FlipX::clone() const { return create(_flipped); }
void FlipX::update(float) {
  if (!_target) return;
  // Sets the sign instead of toggling it, and keeps the size: with _flipped true, scales 2 and -2
  // both become -2, so a repeated run changes nothing.
  const float s = std::fabs(_target->getScaleX());
  _target->setScaleX(_flipped ? -s : s);
}

FlipY* FlipY::create(bool flipped) { return autoreleased(new FlipY(flipped)); }
FlipY* FlipY::clone() const { return create(_flipped); }
void FlipY::update(float) {
  if (!_target) return;
  // The same rule for the vertical scale: with _flipped false, -0.5 becomes 0.5.
  const float s = std::fabs(_target->getScaleY());
  _target->setScaleY(_flipped ? -s : s);
}

}  // namespace kvt

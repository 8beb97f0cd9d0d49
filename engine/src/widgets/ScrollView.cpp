/*
 * Scrolls a container node behind a view of fixed size; the container's position is the content
 * offset. Setters, drags and the timed animation all move it through applyOffset, which then
 * reports by way of didScroll. With _bounceable off, offsets are clamped before they are applied.
 * With it on, a drag may leave the bounds, and relaxIntoBounds animates the content back when the
 * finger lifts. One finger is tracked at a time, and a new touch stops a running animation.
 */
#include "kvt/widgets/ScrollView.h"

#include <algorithm>

#include "kvt/action/Action.h"  // kTimeEpsilon
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/time/Director.h"

namespace kvt {

namespace {
const char* const kAnimKey = "kvt.ScrollView.offset";

bool visibleWithAncestors(const Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* v = new ScrollView();
  v->initWithViewSize(viewSize, container);
  v->autorelease();
  return v;
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
  // Covers a view destroyed with its listener still in place; the dispatcher must not keep a
  // listener made for a dead view.
  if (_listener) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  setAnchorPoint(Vec2(0, 0));
  // The view size comes before the container, so there is no offset to apply yet.
  setViewSize(viewSize);
  setContainer(container);
  return true;
}

// --- geometry ----------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
  _viewSize = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
  // Called on Node by name, because this class's own setContentSize resizes the container instead
  // of the view.
  Node::setContentSize(_viewSize);
  if (_container) applyOffset(_bounceable ? getContentOffset() : clampOffset(getContentOffset()));
}

bool ScrollView::getClipRect(Rect& rectInNodeSpace) const {
  // On false the caller's rectangle is left untouched.
  if (!_clipping) return false;
  rectInNodeSpace = Rect(0, 0, _viewSize.width, _viewSize.height);
  return true;
}

Rect ScrollView::getViewRect() const {
  return getNodeToWorldTransform().apply(Rect(0, 0, _viewSize.width, _viewSize.height));
}

void ScrollView::setContainer(Node* container) {
  if (container && container == _container.get()) return;
  RefPtr<Node> keep(this);
  if (_container) removeChild(_container.get(), true);
  // Passing null gives the view a fresh empty container, so the other methods have a node to work
  // on once this has run.
  _container = container ? container : Node::create();
  if (_container->getParent()) {
    log("ScrollView: the container already has a parent; it is moved into the view");
    // _container already holds a reference here, so leaving the old parent cannot free the node.
    _container->removeFromParentAndCleanup(false);
  }
  addChild(_container.get());
}

void ScrollView::setContentSize(const Size& size) {
  if (!_container) {
    // Only the base constructor path reaches here before a container exists.
    Node::setContentSize(size);
    return;
  }
  _container->setContentSize(size);
  if (!_bounceable) applyOffset(clampOffset(getContentOffset()));
}

const Size& ScrollView::getContentSize() const {
  return _container ? _container->getContentSize() : Node::getContentSize();
}

// --- offset ------------------------------------------------------------------

Vec2 ScrollView::getMinContainerOffset() const {
  if (!_container) return {0, 0};
  const Size& s = _container->getContentSize();
  // Offsets run from this value up to 0. A view 100 wide over content 300 wide gives -200, and at
  // scale 2 it gives 100 - 600 = -500.
  return {_viewSize.width - s.width * _container->getScaleX(), _viewSize.height - s.height * _container->getScaleY()};
}

Vec2 ScrollView::getMaxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

// Each axis is limited on its own. For content 60 high in a view 100 high, lo is 40 and hi is 0,
// so every offset becomes 40 and the content sits against the top edge.
Vec2 ScrollView::clampOffset(const Vec2& offset) const {
  const Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
  // With content smaller than the view lo > hi, and lo wins.
  return {std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y))};
}

void ScrollView::applyOffset(const Vec2& offset) {
  if (!_container) return;
  _container->setPosition(offset);
  RefPtr<Node> keep(this);  // the delegate may drop the view
  // A nested call from the delegate has already moved the container above. Only its notice is put
  // off, to the loop of the outer call, which keeps didScroll from running inside itself.
  if (_notifying) {
    _notifyAgain = true;
    return;
  }
  _notifying = true;
  // A delegate that moves the offset again gets a fresh notice, a few rounds
  // at most so two delegates fighting over it cannot loop for ever.
  for (int round = 0; round < 4; ++round) {
    _notifyAgain = false;
    didScroll();
    if (!_notifyAgain) break;
  }
  _notifying = false;
}

void ScrollView::didScroll() {
  if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kRelaxDuration);
    return;
  }
  // Otherwise the next tick of a running animation would overwrite the offset set here.
  stopAnimatedContentOffset();
  applyOffset(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
  const Vec2 target = _bounceable ? offset : clampOffset(offset);
  // Written as a negation so that NaN also takes the immediate path.
  if (!(seconds > 0)) {
    stopAnimatedContentOffset();
    applyOffset(target);
    return;
  }
  // Starting from the present offset lets a new call redirect a running animation without a jump.
  _animFrom = getContentOffset();
  _animTo = target;
  _animDuration = seconds;
  _animElapsed = 0;
  schedule(
      [this](float dt) {
        _animElapsed += dt;
        if (_animElapsed >= _animDuration - kTimeEpsilon) {
          // Unscheduled before the last move, so a delegate told of that move sees the animation
          // as over and can start another under the same key without it being cancelled here.
          unschedule(kAnimKey);
          applyOffset(_animTo);
          return;
        }
        const float t = static_cast<float>(_animElapsed / _animDuration);
        // Linear: going from 0 to -200 in 0.5 seconds, the offset is -100 after 0.25 seconds.
        applyOffset(_animFrom + (_animTo - _animFrom) * t);
      },
      0, kAnimKey);
}

void ScrollView::stopAnimatedContentOffset() { unschedule(kAnimKey); }

bool ScrollView::isAnimatingContentOffset() const { return isScheduled(kAnimKey); }

void ScrollView::setZoomScale(float scale) {
  if (!_container) return;
  // Zero would also make the container's transform impossible to invert, which touch conversion
  // depends on; NaN fails this test too.
  if (!(scale > 0)) {
    log("ScrollView: zoom scale %g refused (must be above 0)", static_cast<double>(scale));
    return;
  }
  _container->setScale(scale);
  if (_delegate) {
    RefPtr<Node> keep(this);
    _delegate->scrollViewDidZoom(this);
  }
  if (!_bounceable) applyOffset(clampOffset(getContentOffset()));
}

float ScrollView::getZoomScale() const { return _container ? _container->getScaleX() : 1.0f; }

void ScrollView::setBounceable(bool on) {
  _bounceable = on;
  if (!on && !isAnimatingContentOffset()) applyOffset(clampOffset(getContentOffset()));
}

void ScrollView::relaxIntoBounds() {
  const Vec2 now = getContentOffset();
  const Vec2 inside = clampOffset(now);
  // Content already inside the bounds starts no animation, so a plain tap causes no scroll notices
  // here.
  if (inside != now) setContentOffsetInDuration(inside, kRelaxDuration);
}

// --- touch -------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool on) {
  if (on == _touchEnabled) return;
  _touchEnabled = on;
  // A view outside the running scene only records the flag; onEnter registers the listener later.
  if (!on) unregisterListener();
  else if (isRunning()) registerListener();
}

void ScrollView::setSwallowTouches(bool on) {
  _swallow = on;
  // Updates a live listener at once; without one, the stored value is used by the next
  // registerListener.
  if (_listener) _listener->setSwallowTouches(on);
}

void ScrollView::registerListener() {
  if (_listener && _listener->isRegistered()) return;
  _listener = EventListenerTouchOneByOne::createFor(this, _swallow);
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

void ScrollView::unregisterListener() {
  if (!_listener) return;
  Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
  _listener.reset();
}

void ScrollView::onEnter() {
  Node::onEnter();
  if (_touchEnabled) registerListener();
}

void ScrollView::onExit() {
  unregisterListener();
  // A finger that was down when the view left never ends here.
  _tracking = false;
  Node::onExit();
}

bool ScrollView::tracks(const Touch* touch) const { return touch && _tracking && touch->getId() == _touchId; }

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
  if (!touch || !visibleWithAncestors(this)) return false;
  const Vec2 local = convertToNodeSpace(touch->getLocation());
  // The container may reach far beyond the view, but only touches inside the view rectangle count.
  if (!Rect(0, 0, _viewSize.width, _viewSize.height).containsPoint(local)) return false;
  // The finger takes over from any animation.
  stopAnimatedContentOffset();
  _tracking = true;
  _touchMoved = false;
  _touchId = touch->getId();
  _touchStart = _touchLast = touch->getLocation();
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
  if (!tracks(touch)) return;
  const Vec2 now = touch->getLocation();
  // Once set, the flag stays until the next touch, even if the finger returns to its start. It
  // only tells a drag from a tap: scrolling below follows the finger from the first move, without
  // waiting for the threshold.
  if (!_touchMoved && now.distance(_touchStart) > kDragThreshold) _touchMoved = true;
  // The move measured in the view's own space, so a scaled view scrolls with
  // the finger.
  Vec2 delta = convertToNodeSpace(now) - convertToNodeSpace(_touchLast);
  // Updated even when the direction allows no scrolling, so a later move is measured from the
  // latest point.
  _touchLast = now;
  switch (_direction) {
    case Direction::NONE: return;
    case Direction::HORIZONTAL: delta.y = 0; break;
    case Direction::VERTICAL: delta.x = 0; break;
    case Direction::BOTH: break;
  }
  // A purely sideways move in a vertical view ends here, without a notice to the delegate.
  if (delta == Vec2()) return;
  const Vec2 next = getContentOffset() + delta;
  applyOffset(_bounceable ? next : clampOffset(next));
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
  if (!tracks(touch)) return;
  _tracking = false;
  relaxIntoBounds();
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
  if (!tracks(touch)) return;
  _tracking = false;
  // A cancelled drag can leave the content out of bounds just as a finished one can.
  relaxIntoBounds();
}

}  // namespace kvt

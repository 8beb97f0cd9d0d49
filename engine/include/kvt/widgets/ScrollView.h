#pragma once
// A window onto a larger content node.
//
// The view is a node whose own box (anchor 0,0 by default) is the visible
// rectangle, its view size. The content lives in the container, a child node
// whose position is the content offset. Offsets stay within
//     getMinContainerOffset() = viewSize - containerSize * containerScale
//     getMaxContainerOffset() = (0, 0)
// per axis; when the content is smaller than the view the minimum wins, so the
// content's top (vertical) or left (horizontal) edge stays at the view's.
//
// Without bounce the offset is clamped at all times. With bounce a drag may
// pull the content past its bounds, and on release it relaxes back over
// kRelaxDuration. Animated offsets run on the simulated clock (a per-frame
// timer of this node), so they pause with the node and land exactly on the
// target at the end.
//
// Touch: the view registers its own one-by-one listener (scene-graph priority,
// swallowing unless told otherwise) while it is running and touch is enabled.
// With setTouchEnabled(false) there is no listener at all, and an owner may
// forward touches by calling onTouchBegan/Moved/Ended/Cancelled itself. One
// finger scrolls at a time: a new touch-began takes over from the previous one.
//
// Clipping the drawing to the view rectangle is the renderer's business; the
// view only records whether it wants it and where the rectangle is.
#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace kvt {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

// Told of every offset change (drag, set, every step of an animation) and of
// zoom changes. The view does not own its delegate.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Node {
 public:
  enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

  // Seconds a bounced offset takes to return to the bounds, and that
  // setContentOffset(offset, true) takes.
  static constexpr float kRelaxDuration = 0.2f;
  // World pixels a finger must move from where it went down before the touch
  // counts as a drag (and no longer as a tap).
  static constexpr float kDragThreshold = 8.0f;

  // A null container gets a plain node of size zero.
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  ~ScrollView() override;

  // --- geometry -----------------------------------------------------------
  virtual void setViewSize(const Size& size);
  const Size& getViewSize() const { return _viewSize; }
  // The view rectangle in world space (the box of the transformed view).
  Rect getViewRect() const;

  // The container: replacing it drops the old one.
  void setContainer(Node* container);
  Node* getContainer() const { return _container.get(); }

  // The content size is the container's size. (As a node, the view's own box
  // stays its view size: Node::getContentSize() through a Node pointer.)
  void setContentSize(const Size& size) override;
  const Size& getContentSize() const;

  virtual void setDirection(Direction d) { _direction = d; }
  Direction getDirection() const { return _direction; }

  // --- offset -------------------------------------------------------------
  Vec2 getMinContainerOffset() const;
  Vec2 getMaxContainerOffset() const;
  Vec2 getContentOffset() const;
  // Not animated: applied at once (a running animation stops). Animated: over
  // kRelaxDuration.
  void setContentOffset(const Vec2& offset, bool animated = false);
  // Moves linearly to `offset` over `seconds` of simulated time; 0 or less
  // applies it at once. Without bounce the target is clamped first.
  void setContentOffsetInDuration(const Vec2& offset, float seconds);
  void stopAnimatedContentOffset();
  bool isAnimatingContentOffset() const;

  // The container's scale (both axes); the delegate hears scrollViewDidZoom.
  void setZoomScale(float scale);
  float getZoomScale() const;

  void setBounceable(bool on);
  bool isBounceable() const { return _bounceable; }

  void setClippingToBounds(bool on) { _clipping = on; }
  bool isClippingToBounds() const { return _clipping; }
  // For the renderer: the view rectangle in the view's own space, while
  // clipping is on.
  bool getClipRect(Rect& rectInNodeSpace) const override;

  void setDelegate(ScrollViewDelegate* d) { _delegate = d; }
  ScrollViewDelegate* getDelegate() const { return _delegate; }

  // --- touch --------------------------------------------------------------
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return _touchEnabled; }
  // Whether the own listener hides the touches it takes from lower listeners.
  void setSwallowTouches(bool on);
  bool isSwallowTouches() const { return _swallow; }

  // True (and the finger is tracked) iff this view and every ancestor are
  // visible and the touch lies inside the view rectangle.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  // Scrolls by the finger's move along the direction.
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  // A finger is down on the view.
  bool isDragging() const { return _tracking; }
  // The current (or last) touch moved past kDragThreshold.
  bool isTouchMoved() const { return _touchMoved; }

  void onEnter() override;
  void onExit() override;

 protected:
  ScrollView();
  bool initWithViewSize(const Size& viewSize, Node* container);

  // Runs after every offset change; the base tells the delegate. Subclasses
  // that lay out content for the offset hook in here.
  virtual void didScroll();
  // `offset` limited to the bounds.
  Vec2 clampOffset(const Vec2& offset) const;
  // Moves the container and notifies, without touching animations.
  void applyOffset(const Vec2& offset);
  // `touch` is the finger this view follows.
  bool tracks(const Touch* touch) const;

 private:
  void registerListener();
  void unregisterListener();
  void relaxIntoBounds();

  Size _viewSize;
  RefPtr<Node> _container;
  Direction _direction = Direction::BOTH;
  bool _bounceable = true;
  bool _clipping = true;
  ScrollViewDelegate* _delegate = nullptr;

  bool _touchEnabled = true;
  bool _swallow = true;
  RefPtr<EventListenerTouchOneByOne> _listener;
  bool _tracking = false;
  bool _touchMoved = false;
  int _touchId = 0;
  Vec2 _touchStart;   // world
  Vec2 _touchLast;    // world

  // The running offset animation, if any.
  Vec2 _animFrom, _animTo;
  double _animDuration = 0, _animElapsed = 0;

  // Re-entry guard: a delegate that sets the offset from didScroll.
  bool _notifying = false;
  bool _notifyAgain = false;
};

}  // namespace kvt

#pragma once
// Routes touches and keys to listeners.
//
// Order for every event: fixed-priority listeners below 0, lowest first; then
// scene-graph listeners, topmost drawn first (reverse drawing order over the
// running scene, so a child before its parent and a negative-z child after
// it); then fixed priorities above 0, lowest first. Equal fixed priorities go
// in registration order, as do several listeners of one node.
//
// Touches: began is offered down that order until a swallowing listener
// claims it; every listener whose began returned true has claimed that touch,
// and only the claimers see its moves, end and cancel. Fingers are told apart
// by id. Keys go to every keyboard listener in order (nothing swallows them).
//
// Listeners added during a dispatch are first asked on the next event; ones
// removed during a dispatch are not asked again. Scene-graph listeners of a
// node that is not running, or whose listeners are paused, are passed over.
//
// The order is kept from one event to the next and made again only after a
// listener was added or removed, the running scene was replaced, or a node
// was added, removed or given another local z (Node reports those through
// sceneGraphChanged).
#include <memory>
#include <vector>

#include "kvt/base/Geometry.h"
#include "kvt/input/EventListener.h"

namespace kvt {

class Node;

class EventDispatcher {
 public:
  EventDispatcher() = default;
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // `priority` must not be 0 (that is the scene graph's place).
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  void removeAllEventListeners();
  // Switches the whole dispatcher off (events are dropped).
  void setEnabled(bool on) { _enabled = on; }
  bool isEnabled() const { return _enabled; }

  // Feeding input: plain calls, handled at once. Locations in world space.
  void touchBegan(int id, const Vec2& location);
  void touchMoved(int id, const Vec2& location);
  void touchEnded(int id, const Vec2& location);
  void touchCancelled(int id, const Vec2& location);
  void keyPressed(KeyCode code);
  void keyReleased(KeyCode code);

  // The listeners in dispatch order, as the next event would see them.
  std::vector<EventListener*> orderedListeners(EventListener::Type type) const;
  size_t listenerCount() const;

  // Some node tree changed in a way that can change the scene-graph order.
  void sceneGraphChanged() { _orderStale = true; }

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };
  void dispatchTouch(Phase phase, int id, const Vec2& location);
  void dispatchKey(bool pressed, KeyCode code);
  struct Order {
    std::vector<EventListener*> touch, keyboard;
  };
  // The order for the running scene, made again if stale. A dispatch holds on
  // to the one it started with, so changes made by handlers (which make a new
  // one) leave its loop alone; the listeners in it stay alive because compact
  // waits for the end of every dispatch.
  std::shared_ptr<const Order> currentOrder() const;
  void collectSceneGraph(Node* node, EventListener::Type type, std::vector<EventListener*>& out) const;
  void compact();

  std::vector<EventListener*> _listeners;  // retained, in registration order
  std::vector<class Touch*> _touches;     // live fingers, retained
  unsigned long _nextSerial = 1;
  int _dispatching = 0;
  bool _enabled = true;
  mutable std::shared_ptr<const Order> _order;
  mutable const Node* _orderScene = nullptr;
  mutable bool _orderStale = true;
};

}  // namespace kvt

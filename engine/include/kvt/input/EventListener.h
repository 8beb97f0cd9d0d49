#pragma once
// Event listeners. A listener belongs to the EventDispatcher once added
// (retained there); either it has a fixed priority (never 0, not tied to a
// node) or it is tied to a node at scene-graph priority.
#include <functional>
#include <set>

#include "kvt/base/Ref.h"

namespace kvt {

class Node;
class Touch;

// What handlers receive alongside the touch or key; stopPropagation() ends
// the dispatch of this event after the current listener.
class Event {
 public:
  void stopPropagation() { _stopped = true; }
  bool isStopped() const { return _stopped; }

 private:
  bool _stopped = false;
};

class EventListener : public Ref {
 public:
  enum class Type { TouchOneByOne, Keyboard };
  Type getType() const { return _type; }

  // A disabled listener is passed over, also for touches it claimed before.
  void setEnabled(bool on) { _enabled = on; }
  bool isEnabled() const { return _enabled; }
  // Paused with its node (exit, Node::pause).
  bool isPaused() const { return _paused; }
  bool isRegistered() const { return _registered; }
  int getFixedPriority() const { return _fixedPriority; }
  Node* getAssociatedNode() const { return _node; }

 protected:
  explicit EventListener(Type t) : _type(t) {}

 private:
  friend class EventDispatcher;
  Type _type;
  bool _enabled = true;
  bool _paused = false;
  bool _registered = false;
  int _fixedPriority = 0;
  Node* _node = nullptr;
  unsigned long _serial = 0;  // registration order
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  // A swallowing listener that claims a touch hides it from lower listeners.
  void setSwallowTouches(bool on) { _swallow = on; }
  bool isSwallowTouches() const { return _swallow; }

  // Returning true claims the touch: its moves, end and cancel then come here.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  bool hasClaimed(int touchId) const { return _claimed.count(touchId) != 0; }

  // A listener bound to the four touch handlers of `target` (onTouchBegan,
  // onTouchMoved, onTouchEnded, onTouchCancelled). The target is kept alive
  // while each handler runs, also at a fixed priority, where the dispatcher
  // holds no node: a handler may remove its own view.
  template <class T>
  static EventListenerTouchOneByOne* createFor(T* target, bool swallow = true) {
    auto* l = create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [target](Touch* t, Event* e) {
      RefPtr<T> keep(target);
      return target->onTouchBegan(t, e);
    };
    l->onTouchMoved = [target](Touch* t, Event* e) {
      RefPtr<T> keep(target);
      target->onTouchMoved(t, e);
    };
    l->onTouchEnded = [target](Touch* t, Event* e) {
      RefPtr<T> keep(target);
      target->onTouchEnded(t, e);
    };
    l->onTouchCancelled = [target](Touch* t, Event* e) {
      RefPtr<T> keep(target);
      target->onTouchCancelled(t, e);
    };
    return l;
  }

 private:
  friend class EventDispatcher;
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
  bool _swallow = false;
  std::set<int> _claimed;
};

// Key codes the game reads. The Android back key arrives as BACK.
enum class KeyCode : int { NONE = 0, BACK = 6, MENU = 15, ENTER = 35, ESCAPE = 36 };

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

 private:
  EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace kvt

#include "kvt/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

namespace kvt {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* l = new EventListenerTouchOneByOne();
  l->autorelease();
  return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  auto* l = new EventListenerKeyboard();
  l->autorelease();
  return l;
}

Touch* Touch::create(int id, const Vec2& location) {
  auto* t = new Touch(id, location);
  t->autorelease();
  return t;
}

EventDispatcher::~EventDispatcher() {
  removeAllEventListeners();
  for (Touch* t : _touches) t->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  if (!l || !node) return;
  if (l->_registered) {
    log("addEventListener: the listener is already added");
    return;
  }
  l->retain();
  l->_registered = true;
  l->_node = node;
  l->_fixedPriority = 0;
  l->_serial = _nextSerial++;
  l->_paused = !node->isRunning() || node->isPaused();
  _listeners.push_back(l);
  _orderStale = true;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
  if (!l) return;
  if (priority == 0) {
    log("addEventListener: fixed priority 0 is reserved for the scene graph; not added");
    return;
  }
  if (l->_registered) {
    log("addEventListener: the listener is already added");
    return;
  }
  l->retain();
  l->_registered = true;
  l->_node = nullptr;
  l->_fixedPriority = priority;
  l->_serial = _nextSerial++;
  l->_paused = false;
  _listeners.push_back(l);
  _orderStale = true;
}

void EventDispatcher::removeEventListener(EventListener* l) {
  if (!l || !l->_registered) return;
  l->_registered = false;
  _orderStale = true;
  if (!_dispatching) compact();
}

namespace {
template <class F>
void forTargets(Node* node, bool recursive, F&& f) {
  f(node);
  if (recursive)
    for (Node* c : node->getChildren()) forTargets(c, true, f);
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  forTargets(node, recursive, [&](Node* n) {
    for (EventListener* l : _listeners)
      if (l->_registered && l->_node == n) {
        l->_registered = false;
        _orderStale = true;
      }
  });
  if (!_dispatching) compact();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  forTargets(node, recursive, [&](Node* n) {
    for (EventListener* l : _listeners)
      if (l->_node == n) l->_paused = true;
  });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  forTargets(node, recursive, [&](Node* n) {
    for (EventListener* l : _listeners)
      if (l->_node == n) l->_paused = false;
  });
}

void EventDispatcher::removeAllEventListeners() {
  for (EventListener* l : _listeners) l->_registered = false;
  _orderStale = true;
  if (!_dispatching) compact();
}

void EventDispatcher::compact() {
  // Nothing to drop is the common case (after every event): no allocation.
  if (std::all_of(_listeners.begin(), _listeners.end(), [](EventListener* l) { return l->_registered; })) return;
  std::vector<EventListener*> kept;
  std::vector<EventListener*> gone;
  for (EventListener* l : _listeners) (l->_registered ? kept : gone).push_back(l);
  _listeners.swap(kept);
  // The kept order may still name the released ones.
  _order.reset();
  _orderStale = true;
  for (EventListener* l : gone) {
    l->_node = nullptr;
    l->release();
  }
}

size_t EventDispatcher::listenerCount() const {
  return static_cast<size_t>(
      std::count_if(_listeners.begin(), _listeners.end(), [](EventListener* l) { return l->_registered; }));
}

void EventDispatcher::collectSceneGraph(Node* root, EventListener::Type type, std::vector<EventListener*>& out) const {
  std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
  for (EventListener* l : _listeners)
    if (l->_registered && l->_node && l->_type == type) byNode[l->_node].push_back(l);
  if (byNode.empty() || !root) return;
  // Only the branches that lead to a listener's node are walked: a level
  // rebuilds this after nearly every frame, and most of its tree listens to
  // nothing. A node off the running scene never reaches the root and is left
  // out, as a full walk would.
  std::unordered_map<const Node*, bool> onPath;  // node -> leads to the root
  for (const auto& entry : byNode) {
    std::vector<const Node*> chain;
    bool reaches = false;
    for (const Node* n = entry.first; n; n = n->getParent()) {
      if (auto known = onPath.find(n); known != onPath.end()) {
        reaches = known->second;
        break;
      }
      chain.push_back(n);
      if (n == root) {
        reaches = true;
        break;
      }
    }
    for (const Node* n : chain) onPath.emplace(n, reaches);
  }
  // Drawing order, then reversed by node: the last drawn is asked first.
  std::vector<const Node*> drawOrder;
  struct Walk {
    const std::unordered_map<const Node*, bool>& onPath;
    std::vector<const Node*>& order;
    bool wanted(const Node* n) const {
      auto it = onPath.find(n);
      return it != onPath.end() && it->second;
    }
    void visit(const Node* n) const {
      const std::vector<Node*> sorted = n->getSortedChildren();
      size_t i = 0;
      for (; i < sorted.size() && sorted[i]->getLocalZOrder() < 0; ++i)
        if (wanted(sorted[i])) visit(sorted[i]);
      order.push_back(n);
      for (; i < sorted.size(); ++i)
        if (wanted(sorted[i])) visit(sorted[i]);
    }
  };
  Walk{onPath, drawOrder}.visit(root);
  for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
    auto found = byNode.find(*it);
    if (found != byNode.end()) out.insert(out.end(), found->second.begin(), found->second.end());
  }
}

std::shared_ptr<const EventDispatcher::Order> EventDispatcher::currentOrder() const {
  Scene* scene = Director::getInstance()->getRunningScene();
  if (_order && !_orderStale && _orderScene == scene) return _order;
  auto order = std::make_shared<Order>();
  for (EventListener::Type type : {EventListener::Type::TouchOneByOne, EventListener::Type::Keyboard}) {
    std::vector<EventListener*> negative, positive;
    std::vector<EventListener*>& out = type == EventListener::Type::Keyboard ? order->keyboard : order->touch;
    for (EventListener* l : _listeners) {
      if (!l->_registered || l->_type != type || l->_node) continue;
      (l->_fixedPriority < 0 ? negative : positive).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
      return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority : a->_serial < b->_serial;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    out = negative;
    collectSceneGraph(scene, type, out);
    out.insert(out.end(), positive.begin(), positive.end());
  }
  _order = std::move(order);
  _orderScene = scene;
  _orderStale = false;
  return _order;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) const {
  const std::shared_ptr<const Order> order = currentOrder();
  std::vector<EventListener*> out;
  for (EventListener* l : type == EventListener::Type::Keyboard ? order->keyboard : order->touch)
    if (l->_registered) out.push_back(l);
  return out;
}

void EventDispatcher::touchBegan(int id, const Vec2& p) { dispatchTouch(Phase::Began, id, p); }
void EventDispatcher::touchMoved(int id, const Vec2& p) { dispatchTouch(Phase::Moved, id, p); }
void EventDispatcher::touchEnded(int id, const Vec2& p) { dispatchTouch(Phase::Ended, id, p); }
void EventDispatcher::touchCancelled(int id, const Vec2& p) { dispatchTouch(Phase::Cancelled, id, p); }

void EventDispatcher::dispatchTouch(Phase phase, int id, const Vec2& location) {
  if (!_enabled) return;
  auto found = std::find_if(_touches.begin(), _touches.end(), [&](Touch* t) { return t->getId() == id; });
  RefPtr<Touch> touch;
  if (phase == Phase::Began) {
    if (found != _touches.end()) {
      // The platform lost this finger's end: its claimers hear a cancel first.
      dispatchTouch(Phase::Cancelled, id, (*found)->getLocation());
    }
    touch = Touch::create(id, location);
    touch->retain();
    _touches.push_back(touch.get());
  } else {
    if (found == _touches.end()) return;  // a finger we never saw begin
    touch = *found;
    touch->moveTo(location);
  }

  const std::shared_ptr<const Order> order = currentOrder();
  ++_dispatching;
  Event event;
  for (EventListener* listener : order->touch) {
    auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
    if (!l->_registered || !l->_enabled || l->_paused) continue;
    RefPtr<Node> keepNode(l->_node);
    if (phase == Phase::Began) {
      const bool claimed = l->onTouchBegan ? l->onTouchBegan(touch.get(), &event) : false;
      if (claimed && l->_registered) {
        l->_claimed.insert(id);
        if (l->_swallow) break;
      }
    } else {
      if (!l->hasClaimed(id)) continue;
      if (phase == Phase::Moved && l->onTouchMoved) l->onTouchMoved(touch.get(), &event);
      if (phase == Phase::Ended && l->onTouchEnded) l->onTouchEnded(touch.get(), &event);
      if (phase == Phase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch.get(), &event);
    }
    if (event.isStopped()) break;
  }
  --_dispatching;

  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    for (EventListener* l : _listeners) {
      if (l->_type != EventListener::Type::TouchOneByOne) continue;
      auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->_claimed;
      if (!claimed.empty()) claimed.erase(id);
    }
    auto it = std::find(_touches.begin(), _touches.end(), touch.get());
    if (it != _touches.end()) {
      (*it)->release();
      _touches.erase(it);
    }
  }
  if (!_dispatching) compact();
}

void EventDispatcher::keyPressed(KeyCode code) { dispatchKey(true, code); }
void EventDispatcher::keyReleased(KeyCode code) { dispatchKey(false, code); }

void EventDispatcher::dispatchKey(bool pressed, KeyCode code) {
  if (!_enabled) return;
  const std::shared_ptr<const Order> order = currentOrder();
  ++_dispatching;
  Event event;
  for (EventListener* listener : order->keyboard) {
    auto* l = static_cast<EventListenerKeyboard*>(listener);
    auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
    if (!l->_registered || !l->_enabled || l->_paused || !handler) continue;
    RefPtr<Node> keepNode(l->_node);
    handler(code, &event);
    if (event.isStopped()) break;
  }
  --_dispatching;
  if (!_dispatching) compact();
}

}  // namespace kvt

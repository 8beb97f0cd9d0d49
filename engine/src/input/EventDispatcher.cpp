/*
 * Delivers touches and keys to registered listeners in a cached order: negative fixed priorities,
 * then scene-graph listeners from the last drawn node back to the first, then positive fixed
 * priorities. A touch is offered at its begin, and its later phases go to the listeners that
 * claimed it. Handlers may add or remove listeners while an event runs, so removal clears a flag
 * and compact() releases the listener once the outermost dispatch is over. Adding, removing or a
 * change of running scene makes the order be built anew.
 */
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
  // Balances the retain made for each touch when it began.
  for (Touch* t : _touches) t->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  if (!l || !node) return;
  if (l->_registered) {
    log("addEventListener: the listener is already added");
    return;
  }
  // This reference keeps the listener alive after the autorelease pool lets go of it; compact()
  // gives it back.
  l->retain();
  l->_registered = true;
  l->_node = node;
  l->_fixedPriority = 0;
  l->_serial = _nextSerial++;
  // A listener on a node that is not running yet stays silent until
  // resumeEventListenersForTarget() clears the flag.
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
  // During a dispatch the running order still points at this listener, so the release has to wait
  // for the compact() at the dispatch's end.
  if (!_dispatching) compact();
}

namespace {
template <class F>
void forTargets(Node* node, bool recursive, F&& f) {
  // The callback runs before the children are walked and must not change the child lists, as they
  // are being iterated.
  f(node);
  if (recursive)
    for (Node* c : node->getChildren()) forTargets(c, true, f);
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  // The inner loop sets flags and leaves _listeners itself alone; dropping entries here would
  // break the iteration.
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
    // The order stays valid, because the dispatch loops test _paused when a listener's turn comes.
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
  // The lists are put in order before the first release: destroying a listener can destroy what
  // its callbacks hold, and that may call back into this dispatcher.
  _listeners.swap(kept);
  // The kept order may still name the released ones.
  _order.reset();
  _orderStale = true;
  for (EventListener* l : gone) {
    l->_node = nullptr;
    l->release();
  }
}

// Leaves out listeners that were removed during a dispatch and still wait for compact().
size_t EventDispatcher::listenerCount() const {
  return static_cast<size_t>(
      std::count_if(_listeners.begin(), _listeners.end(), [](EventListener* l) { return l->_registered; }));
}

namespace {

// Where a node is drawn, as a path from the root: at each step, twice the
// child's place among its siblings sorted by z (a stable sort, as drawing
// does), and last, where the node itself comes among its own children
// (after those with z < 0). Two paths compare as their nodes are drawn, with
// no sorted copy of any child list. False when the node is not under `root`.
bool drawKey(const Node* node, const Node* root, std::vector<int>& key) {
  key.clear();
  int negative = 0;
  for (const Node* c : node->getChildren()) negative += c->getLocalZOrder() < 0 ? 1 : 0;
  // Falls between the even places of the children. With children at z -1, 0 and 2, negative is 1
  // and the value is 1: after the first child (0), before the second (2) and third (4). Without
  // negative children it is -1, before them all.
  key.push_back(2 * negative - 1);
  for (const Node* n = node; n != root; n = n->getParent()) {
    const Node* parent = n->getParent();
    if (!parent) return false;
    int place = 0;
    bool before = true;
    // Counts the siblings drawn earlier: those with a lower z, and those with the same z that
    // stand before the node in the child list. For siblings with z 1, 0, 0 the places are 2, 0 and
    // 1, giving keys 4, 0 and 2.
    for (const Node* s : parent->getChildren()) {
      if (s == n) {
        before = false;
        continue;
      }
      const int z = s->getLocalZOrder(), own = n->getLocalZOrder();
      if (z < own || (before && z == own)) ++place;
    }
    key.push_back(2 * place);
  }
  // The steps were gathered from the node upwards, but a comparison has to start at the root.
  std::reverse(key.begin(), key.end());
  return true;
}

}  // namespace

void EventDispatcher::collectSceneGraph(Node* root, EventListener::Type type, std::vector<EventListener*>& out) const {
  if (!root) return;
  // The last drawn is asked first; a node's own listeners in the order added.
  struct Entry {
    std::vector<int> key;
    size_t index;
    EventListener* listener;
  };
  std::vector<Entry> entries;
  std::vector<int> key;
  for (size_t i = 0; i < _listeners.size(); ++i) {
    EventListener* l = _listeners[i];
    if (!l->_registered || !l->_node || l->_type != type) continue;
    if (!drawKey(l->_node, root, key)) continue;  // off the running scene
    entries.push_back({key, i, l});
  }
  // Larger keys come first, so the topmost node is asked first. The last number of a key is odd
  // and the others are even, so two different nodes never have equal keys and the index decides
  // only between listeners of one node.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? b.key < a.key : a.index < b.index;
  });
  for (const Entry& e : entries) out.push_back(e.listener);
}

// Gives the cached order or builds a new one. A rebuild makes a new object and leaves the old one
// untouched, so a dispatch holding the old pointer can finish its loop. A node moved in the tree
// or in z is noticed once _orderStale is set or the scene changes.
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
    // Lower priorities go first, and equal ones in the order they were added. With priorities 3,
    // -1 and -5 the result is -5, -1, the scene graph, 3.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
      return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority : a->_serial < b->_serial;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    out = negative;
    // Without a running scene this adds nothing, and the fixed listeners remain.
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
  // While disabled, ends are ignored too, so a finger's record can outlive it; the next begin with
  // the same id then sends the cancel first.
  if (!_enabled) return;
  auto found = std::find_if(_touches.begin(), _touches.end(), [&](Touch* t) { return t->getId() == id; });
  RefPtr<Touch> touch;
  if (phase == Phase::Began) {
    if (found != _touches.end()) {
      // The platform lost this finger's end: its claimers hear a cancel first.
      dispatchTouch(Phase::Cancelled, id, (*found)->getLocation());
    }
    touch = Touch::create(id, location);
    // This reference belongs to _touches, while the local pointer keeps the touch alive until the
    // function returns, even after its entry is erased below.
    touch->retain();
    _touches.push_back(touch.get());
  } else {
    if (found == _touches.end()) return;  // a finger we never saw begin
    touch = *found;
    touch->moveTo(location);
  }

  // Taken after a possible cancel above, so listener changes made by its handlers already count.
  const std::shared_ptr<const Order> order = currentOrder();
  // A counter and not a flag, because a handler can dispatch another event; the inner one must not
  // release listeners the outer loop still has to visit.
  ++_dispatching;
  Event event;
  for (EventListener* listener : order->touch) {
    auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
    // Tested at each turn, since an earlier handler may have removed, disabled or paused this
    // listener after the order was built.
    if (!l->_registered || !l->_enabled || l->_paused) continue;
    // The handler may take the node out of the tree; this holds it until the handler has returned.
    RefPtr<Node> keepNode(l->_node);
    if (phase == Phase::Began) {
      const bool claimed = l->onTouchBegan ? l->onTouchBegan(touch.get(), &event) : false;
      // A handler that removed its own listener gets no claim, and the touch goes on to the next
      // one.
      if (claimed && l->_registered) {
        l->_claimed.insert(id);
        // Listeners further down never see this begin, so they hold no claim and the later phases
        // skip them as well.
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
    // Claims go from all touch listeners, also those that were paused or disabled or not reached
    // after a stop. A claim left behind would send them the phases of a later finger with the same
    // id.
    for (EventListener* l : _listeners) {
      if (l->_type != EventListener::Type::TouchOneByOne) continue;
      auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->_claimed;
      if (!claimed.empty()) claimed.erase(id);
    }
    // Searched again because a nested dispatch in a handler may have changed _touches, which makes
    // the earlier iterator unusable, or may already have dropped this touch.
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

// Keys have no claims: each active listener with a handler for this direction hears the key until
// one stops the event, and a release may reach listeners that never heard the press.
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

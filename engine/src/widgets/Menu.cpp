/*
 * Turns one finger at a time into highlighted and activated items. onTouchBegan claims a touch
 * that lands on a usable item, onTouchMoved shifts the highlight to the item now under the finger,
 * and onTouchEnded activates the highlighted one. _tracking and _touchId tie later events to the
 * claimed finger, and _selected holds the highlighted item. The touch listener is added in onEnter
 * and dropped in onExit.
 */
#include "kvt/widgets/Menu.h"

#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/MenuItem.h"

namespace kvt {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* m = new Menu();
  for (MenuItem* item : items)
    if (item) m->addChild(item);
  m->autorelease();
  return m;
}

Menu::Menu() {
  setAnchorPoint(Vec2(0, 0));
  setContentSize(Director::getInstance()->getWinSize());
}

Menu::~Menu() { unregisterListener(); }

void Menu::onEnter() {
  Node::onEnter();
  if (_listener && _listener->isRegistered()) return;
  _listener = EventListenerTouchOneByOne::createFor(this);
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

void Menu::onExit() {
  unregisterListener();
  // The finger's end will not reach a menu that left the scene.
  if (_selected) _selected->unselected();
  _selected.reset();
  _tracking = false;
  Node::onExit();
}

void Menu::unregisterListener() {
  if (!_listener) return;
  Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
  _listener.reset();
}

void Menu::removeChild(Node* child, bool cleanup) {
  // An item taken out in mid-press must not leave the menu looking pressed. Tracking goes on, so
  // the finger can still slide to another item.
  if (child && child == _selected.get()) {
    _selected->unselected();
    _selected.reset();
  }
  Node::removeChild(child, cleanup);
}

MenuItem* Menu::itemAt(const Vec2& world) const {
  const Vec2 p = convertToNodeSpace(world);
  const std::vector<Node*> sorted = getSortedChildren();
  // Walks from the last sorted child backwards, so of two overlapping items the later one wins.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(p)) return item;
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  if (item == _selected.get()) return;
  if (_selected) _selected->unselected();
  _selected = item;
  if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
  if (!touch || !_enabled) return false;
  // A hidden ancestor hides the menu too, even though the menu's own flag still says visible.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  _tracking = true;
  _touchId = touch->getId();
  select(item);
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
  if (!touch || !_tracking || touch->getId() != _touchId) return;
  // Off the items this clears the highlight, but the finger stays tracked and can slide back onto
  // one.
  select(itemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
  if (!touch || !_tracking || touch->getId() != _touchId) return;
  _tracking = false;
  // select(nullptr) empties _selected, so the item is held here for the check and the call below.
  RefPtr<MenuItem> pressed = _selected;
  select(nullptr);
  // Only the item still under the finger fires: an end far from the last move
  // that reached us must not fire what the finger left.
  if (pressed && _enabled && itemAt(touch->getLocation()) == pressed.get()) {
    // The callback may remove this menu from the scene.
    RefPtr<Node> keep(this);
    pressed->activate();
  }
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
  if (!touch || !_tracking || touch->getId() != _touchId) return;
  _tracking = false;
  select(nullptr);
}

}  // namespace kvt

#pragma once
// A node that turns touches into menu-item presses.
//
// The menu covers the window (anchor and position 0,0; content size the window
// size) and holds MenuItems as children (other children are drawn but never
// pressed). While running it has one swallowing one-by-one listener at
// scene-graph priority.
//
// Began: refused when the menu is disabled or it or an ancestor is hidden;
// otherwise the topmost enabled, visible item whose bounding box (in the
// menu's space, so a mirrored item works too) holds the finger is selected
// and the touch is claimed. Moved: the selection follows the finger. Ended:
// the item still under the finger fires. Cancelled: nothing fires. One finger
// at a time: a new press takes over from the one before (so an end that never
// arrived cannot lock the menu).
#include <initializer_list>
#include <vector>

#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace kvt {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Node {
 public:
  static Menu* create();
  // The items in order; null entries are skipped.
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  static Menu* create(std::initializer_list<MenuItem*> items);
  ~Menu() override;

  void setEnabled(bool on) { _enabled = on; }
  bool isEnabled() const { return _enabled; }

  // The item the finger holds, or null.
  MenuItem* getSelectedItem() const { return _selected.get(); }

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  void onEnter() override;
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;

 protected:
  Menu();

 private:
  // The topmost enabled, visible item under the world point, or null.
  MenuItem* itemAt(const Vec2& world) const;
  void select(MenuItem* item);
  void unregisterListener();

  bool _enabled = true;
  bool _tracking = false;
  int _touchId = 0;
  RefPtr<MenuItem> _selected;
  RefPtr<EventListenerTouchOneByOne> _listener;
};

}  // namespace kvt

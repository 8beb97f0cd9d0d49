#pragma once
#include <functional>

#include "kvt/scene/Node.h"

namespace kvt {

// A pressable entry of a Menu: centred anchor, an enabled flag, a selected
// state while a finger holds it, and a callback fired by activate().
class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  static MenuItem* create(Callback callback = nullptr);

  void setCallback(Callback callback) { _callback = std::move(callback); }
  // Fires the callback with this item as the sender when enabled. The item is
  // kept alive while the callback runs (it may remove its menu).
  virtual void activate();

  virtual void selected() { _selected = true; }
  virtual void unselected() { _selected = false; }
  bool isSelected() const { return _selected; }

  virtual void setEnabled(bool on) { _enabled = on; }
  bool isEnabled() const { return _enabled; }

 protected:
  MenuItem();

 private:
  Callback _callback;
  bool _selected = false;
  bool _enabled = true;
};

}  // namespace kvt

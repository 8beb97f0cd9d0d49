/*
 * A node with one callback, which activate runs only while the item is enabled and a callback is
 * set.
 */
#include "kvt/widgets/MenuItem.h"

namespace kvt {

MenuItem* MenuItem::create(Callback callback) {
  auto* m = new MenuItem();
  m->setCallback(std::move(callback));
  m->autorelease();
  return m;
}

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void MenuItem::activate() {
  if (!_enabled || !_callback) return;
  // The callback may release the item.
  RefPtr<Node> keep(this);
  Callback cb = _callback;  // the callback may replace itself
  cb(this);
}

}  // namespace kvt

/*
 * Remembers a list number and index per slot node and opens the matching app on request. The
 * entries hold slots weakly, so remembering a slot does not keep it alive.
 */
#include "promo/SlotEntries.h"

#include "promo/AppManager.h"

using namespace kvt;

namespace promo {

void SlotEntries::set(Node* slot, int list, int index) {
  for (Entry& e : _entries) {
    if (e.slot.get() == slot) {
      e.list = list;
      e.index = index;
      return;
    }
  }
  _entries.push_back({WeakRef<Node>(slot), list, index});
}

bool SlotEntries::find(Node* slot, int& list, int& index) const {
  for (const Entry& e : _entries) {
    if (slot && e.slot.get() == slot) {
      list = e.list;
      index = e.index;
      return true;
    }
  }
  return false;
}

bool SlotEntries::open(Node* slot) const {
  int list = 0, index = 0;
  if (!find(slot, list, index)) return false;
  std::vector<APP_TYPE>& apps = AppManager::getInstance()->list(list);
  // set stores the index unchecked, so it is compared with the list's present size here.
  if (index < 0 || index >= static_cast<int>(apps.size())) return false;
  return AppManager::getInstance()->openApp(apps[static_cast<size_t>(index)]);
}

}  // namespace promo

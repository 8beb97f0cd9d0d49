#pragma once
#include <vector>

#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace promo {

// Which list entry each filled slot shows: a tap opens that entry, even
// when two entries share a name.
class SlotEntries {
 public:
  void set(kvt::Node* slot, int list, int index);
  // False when the slot was never filled.
  bool find(kvt::Node* slot, int& list, int& index) const;
  // Hands the slot's entry to the Java part (AppManager::openApp).
  bool open(kvt::Node* slot) const;

 private:
  struct Entry {
    kvt::WeakRef<kvt::Node> slot;
    int list = 0;
    int index = 0;
  };
  std::vector<Entry> _entries;
};

}  // namespace promo

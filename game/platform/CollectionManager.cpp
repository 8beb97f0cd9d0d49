/*
 * Builds the card list once, on first use, and finds a card by scanning for its id.
 */
#include "platform/CollectionManager.h"

#include <new>

CollectionManager* CollectionManager::getInstance() {
  static CollectionManager* instance = new (std::nothrow) CollectionManager();
  return instance;
}

CollectionManager::CollectionManager() {
  // Card 3, for example, is worth 5 + 100 x 2 = 205.
  for (int32_t id = 1; id <= 12; ++id) collectList.push_back({id, 5 + 100 * (id - 1), false});
}

COLLECT_TYPE CollectionManager::getCollect(int id) const {
  for (const COLLECT_TYPE& c : collectList)
    if (c.id == id) return c;
  return {id, 0, false};
}

/*
 * Keeps ten places that go from closed to open to bought, never back.
 */
#include "platform/MapManager.h"

#include <new>

MapManager* MapManager::getInstance() {
  static MapManager* instance = new (std::nothrow) MapManager();
  return instance;
}

MapManager::MapManager() {
  for (int32_t id = 1; id <= 10; ++id) mapList.push_back({id, false, false});
}

MAP_TYPE MapManager::getMap(int id) const {
  for (const MAP_TYPE& m : mapList)
    if (m.id == id) return m;
  return {id, false, false};
}

void MapManager::openMap(int id) {
  for (MAP_TYPE& m : mapList) {
    // A place already open is skipped, so the newest one stays remembered: after opening 3 and
    // then 4, openMap(3) leaves 4.
    if (m.id != id || m.open) continue;
    setNewOpenMap(id);
    m.open = true;
  }
}

void MapManager::openBuyMap(int id) {
  for (MAP_TYPE& m : mapList)
    if (m.id == id && m.open && !m.buy) m.buy = true;
}

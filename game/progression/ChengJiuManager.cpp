/*
 * Builds the achievement table once, on the first getInstance, and counts progress in it; ids
 * follow the order of the targets, so a target moved in the list takes over another id's progress.
 */
#include "progression/ChengJiuManager.h"

#include <new>

ChengJiuManager* ChengJiuManager::getInstance() {
  static ChengJiuManager* instance = [] {
    ChengJiuManager* m = new (std::nothrow) ChengJiuManager();
    if (m) m->initChengJiu();
    return m;
  }();
  return instance;
}

void ChengJiuManager::initChengJiu() {
  const int32_t targets[] = {1, 1, 2, 3, 4, 5, 1, 10, 30, 1, 5, 20, 40, 60, 120, 40, 80, 160, 50, 100, 200, 6};
  int32_t id = 0;
  for (int32_t target : targets) {
    CHENGJIU_TYPE record;
    record.id = ++id;
    record.name = "chengjiu" + std::to_string(record.id);
    record.target = target;
    chengJiuList.push_back(record);
  }
}

void ChengJiuManager::changeChengJiu(int id, int n) {
  for (CHENGJIU_TYPE& c : chengJiuList) {
    // A reached record is frozen: with target 10 and num 9, adding 3 leaves 12 and makes it the
    // newest; later calls skip it.
    if (c.id != id || c.num >= c.target) continue;
    c.num += n;
    if (c.num >= c.target) setChengJiuNew(id);
  }
}

CHENGJIU_TYPE ChengJiuManager::getChengJiu(int id) const {
  for (const CHENGJIU_TYPE& c : chengJiuList)
    if (c.id == id) return c;
  return CHENGJIU_TYPE();
}

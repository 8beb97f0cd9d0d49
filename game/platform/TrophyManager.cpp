#include "platform/TrophyManager.h"

#include <new>

TrophyManager* TrophyManager::getInstance() {
  static TrophyManager* instance = new (std::nothrow) TrophyManager();
  return instance;
}

TrophyManager::TrophyManager() {
  for (int32_t id = 1; id <= 9; ++id) trophyList.push_back({id, 0, 0, false});
}

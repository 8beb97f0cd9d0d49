#include "platform/DailyManager.h"

#include <new>

DailyManager* DailyManager::getInstance() {
  static DailyManager* instance = [] {
    DailyManager* m = new (std::nothrow) DailyManager();
    if (m) m->initDaily();
    return m;
  }();
  return instance;
}

void DailyManager::initDaily() {
  dailyList.clear();
  for (int32_t day = 1; day <= 7; ++day) dailyList.push_back({day, false});
}

/*
 * Moves a seven-day calendar on by one day for each newly rewarded date. openDailyView compares
 * the stored date with today, finds the first closed day, stores the new date and hands the day to
 * openDaily, which marks it.
 */
#include "platform/DailyManager.h"

#include <new>

#include "platform/GameDate.h"
#include "shell/LocalManager.h"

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

void DailyManager::openDaily(int day) {
  for (DAILY_TYPE& d : dailyList) {
    if (d.day != day || d.open) continue;
    d.open = true;
    LocalManager::getInstance()->writeLocal_Daily();
  }
}

bool DailyManager::openDailyView() {
  const GAMEDATE_TYPE today = GameDate::today();
  if (getDailyTime() != 0) {
    // With no whole date stored, a day of the month of 14 counts as rewarded on the 14th of
    // whichever month it is.
    const bool sameDate = getDailyDate() != 0 ? getDailyDate() == today.key() : getDailyTime() == today.day;
    if (sameDate) return false;
  }
  int next = 0;
  if (getDailyTime() != 0) {
    for (const DAILY_TYPE& d : dailyList)
      if (!d.open) {
        next = d.day;
        break;
      }
    // Days 1 to 7 were all open: they close again and next stays 0, so day 1 opens below.
    if (next == 0) initDaily();
  }
  if (next == 0) next = 1;
  // Both dates are set before openDaily, because it saves as soon as it opens the day.
  setDailyTime(today.day);
  setDailyDate(today.key());
  openDaily(next);
  // openDaily saves only a change; the new date must be kept all the same.
  LocalManager::getInstance()->writeLocal_Daily();
  return true;
}

#pragma once
// The seven-day reward calendar. LocalManager loads and saves the day of the
// month of the last reward ("dailyTime") and every day's open flag
// ("daily" day "_open").
#include <cstdint>
#include <vector>

struct DAILY_TYPE {
  int32_t day = 0;
  bool open = false;
};

class DailyManager {
 public:
  static DailyManager* getInstance();
  virtual ~DailyManager() = default;

  // The list becomes days 1 to 7, all closed.
  void initDaily();

  virtual int getDailyTime() const { return _dailyTime; }
  virtual void setDailyTime(int value) { _dailyTime = value; }

  std::vector<DAILY_TYPE> dailyList;

 private:
  DailyManager() = default;
  int _dailyTime = 0;  // 0: never rewarded
};

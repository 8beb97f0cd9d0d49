#pragma once
// The seven-day reward calendar. LocalManager loads and saves the day of the
// month of the last reward ("dailyTime"), its whole date ("dailyDate",
// yyyymmdd) and every day's open flag ("daily" day "_open").
//
// A reward is due on any date other than the last rewarded one. The whole
// date decides, so a return a month later on the same day of the month is
// rewarded; a store written before the whole date was kept holds only the
// day of the month, and until its next reward that is what is compared.
// Today comes from GameDate.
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
  // Opens every closed entry of that day, saving after each.
  void openDaily(int day);
  // True when today's reward is due: the next day of the calendar is opened
  // (day 1 after the seventh) and saved. False when today was rewarded.
  bool openDailyView();

  virtual int getDailyTime() const { return _dailyTime; }
  virtual void setDailyTime(int value) { _dailyTime = value; }
  int getDailyDate() const { return _dailyDate; }
  void setDailyDate(int value) { _dailyDate = value; }

  std::vector<DAILY_TYPE> dailyList;

 private:
  DailyManager() = default;
  int _dailyTime = 0;  // day of the month of the last reward; 0: never rewarded
  int _dailyDate = 0;  // yyyymmdd of the last reward; 0: not known
};

#pragma once
// The game's one reading of the local calendar date. The daily reward reads
// it through here instead of the clock, so tests can set the date.
#include <cstdint>
#include <functional>

struct GAMEDATE_TYPE {
  int32_t year = 0;
  int32_t month = 0;  // 1..12
  int32_t day = 0;    // 1..31
  // yyyymmdd: one number that differs for every date.
  int32_t key() const { return year * 10000 + month * 100 + day; }
};

class GameDate {
 public:
  using Source = std::function<GAMEDATE_TYPE()>;

  // Replaces the source; an empty function restores the local time.
  static void setSource(Source source);
  static void resetSource() { setSource({}); }
  static GAMEDATE_TYPE today();
};

#pragma once
// The eleven station upgrades. Each row's level starts at 1 and rises by one
// per purchase up to one more than the number of its non-zero prices.
// LocalManager saves every row's level under "shengji" + name + "_num" and
// brings a loaded level outside 1..maximum back into range. What a level
// does in play is in ShengJiEffects.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One upgrade; copied by value to every reader.
struct SHENGJI_TYPE {
  std::string name;
  int32_t level = 1;
  // Entry k is the price of the step from level k + 1 to k + 2; 0: no step.
  std::array<int32_t, 4> price{};
  std::string infoKey;  // its description in the language texts
};

class ShengJiManager {
 public:
  static ShengJiManager* getInstance();

  // Appends the eleven rows at level 1. Run once, by the first getInstance.
  void initShengJi();

  // A copy of the first row named `name`; for an unknown name a record with
  // an empty name and info key.
  SHENGJI_TYPE getShengJi(const std::string& name) const;
  // True when the coins reach the cheapest next step of all eleven rows,
  // shown in the upgrade list or not; false when no row has a next step.
  bool getIsShengJi() const;
  // Raises the level of every row named `name` by one, with no upper bound
  // (the buyer checks the maximum and the price), then saves all rows.
  void changeShengJiNum(const std::string& name);

  // One more than the row's non-zero prices.
  static int getMaxShengJi(const SHENGJI_TYPE& row);
  // The price of the row's next step; 0 at its maximum and at any level
  // outside 1..4, so a level set in memory out of range never reads past
  // the table.
  static int getNextJiaGe(const SHENGJI_TYPE& row);

  // The rows in table order; the upgrade list addresses them by index.
  std::vector<SHENGJI_TYPE> shengJiList;

 private:
  ShengJiManager() = default;
};

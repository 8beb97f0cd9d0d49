#pragma once
// The eleven station upgrades. Each row's level starts at 1 and rises by one
// per purchase up to one more than the number of its non-zero prices.
// LocalManager saves every row's level under "shengji" + name + "_num".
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

  // The rows in table order; the upgrade list addresses them by index.
  std::vector<SHENGJI_TYPE> shengJiList;

 private:
  ShengJiManager() = default;
};

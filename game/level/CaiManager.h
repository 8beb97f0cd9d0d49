#pragma once
// The items that can be ordered and served, and per level the order weights
// read from "PNG/cai.csv".
#include <cstdint>
#include <vector>

// One order weight: an item id and its weight in percent (at least 1).
struct CAI_DINGDAN_GAILV_STYLE {
  int32_t caiId = 0;
  int32_t gaiLv = 0;
};

class CaiManager {
 public:
  static CaiManager* getInstance();

  // Row r (from 0) holds the order weights of level r + 1.
  std::vector<std::vector<CAI_DINGDAN_GAILV_STYLE>> dingDanGaiLvList;
  // The dishes the newest open level brings; not saved.
  std::vector<int32_t> jieSuoCaiList;

 private:
  CaiManager() = default;
};

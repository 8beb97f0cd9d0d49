/*
 * Holds the upgrade table in memory and answers questions about prices and levels from it. The
 * first getInstance fills the table; later purchases change only the levels, which LocalManager
 * then saves. The price entry at level - 1 is the cost of the next step, and a 0 there means that
 * there is none.
 */
#include "progression/ShengJiManager.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "progression/XinXiManager.h"
#include "shell/LocalManager.h"

ShengJiManager* ShengJiManager::getInstance() {
  // The initialiser runs once. If the allocation fails, null is kept and no later call tries
  // again.
  static ShengJiManager* instance = [] {
    ShengJiManager* m = new (std::nothrow) ShengJiManager();
    if (m) m->initShengJi();
    return m;
  }();
  return instance;
}

void ShengJiManager::initShengJi() {
  // The order matters: list rows refer to this table by index, and the tutorial expects its row at
  // index 0.
  const SHENGJI_TYPE rows[] = {
      {"zhizuoxiaolv", 1, {100, 300, 2000, 6000}, "shengji6"},
      {"guidao_zhangjie1", 1, {50, 100, 200, 0}, "shengji1"},
      {"guidao_zhangjie2", 1, {400, 800, 1500, 0}, "shengji1"},
      {"guidao_zhangjie3", 1, {1000, 1500, 2000, 0}, "shengji1"},
      {"guidao_zhangjie4", 1, {6000, 8000, 10000, 0}, "shengji1"},
      {"guidao_zhangjie5", 1, {10000, 20000, 30000, 0}, "shengji1"},
      {"jiemojiang", 1, {800, 3000, 0, 0}, "shengji3"},
      {"shalajiang", 1, {800, 4000, 0, 0}, "shengji3"},
      {"weizengtang", 1, {1000, 4000, 0, 0}, "shengji4"},
      {"yinliao", 1, {6000, 8000, 0, 0}, "shengji5"},
      {"tuopan", 1, {500, 2000, 4000, 0}, "shengji2"},
  };
  // Appends without clearing, so a second run would list each name twice.
  shengJiList.insert(shengJiList.end(), std::begin(rows), std::end(rows));
}

SHENGJI_TYPE ShengJiManager::getShengJi(const std::string& name) const {
  for (const SHENGJI_TYPE& row : shengJiList)
    if (row.name == name) return row;
  return SHENGJI_TYPE();
}

bool ShengJiManager::getIsShengJi() const {
  if (shengJiList.empty()) return false;
  int cheapest = 0;
  for (const SHENGJI_TYPE& row : shengJiList) {
    const int p = getNextJiaGe(row);
    // A value below 1 means no price found yet. With all rows at level 1 the result is 50, from
    // "guidao_zhangjie1".
    if (p >= 1) cheapest = cheapest < 1 ? p : std::min(cheapest, p);
  }
  if (cheapest < 1) return false;
  return XinXiManager::getInstance()->getJinBi() >= cheapest;
}

void ShengJiManager::changeShengJiNum(const std::string& name) {
  // An unknown name changes no level, yet the save below still runs.
  for (SHENGJI_TYPE& row : shengJiList)
    if (row.name == name) ++row.level;
  LocalManager::getInstance()->writeLocal_ShengJi();
}

int ShengJiManager::getMaxShengJi(const SHENGJI_TYPE& row) {
  return 1 + static_cast<int>(std::count_if(row.price.begin(), row.price.end(), [](int32_t p) { return p != 0; }));
}

int ShengJiManager::getNextJiaGe(const SHENGJI_TYPE& row) {
  // Level 5 is the top of a four-price row and has no entry, so it must stop here.
  if (row.level < 1 || row.level > static_cast<int>(row.price.size())) return 0;
  return row.price[static_cast<size_t>(row.level - 1)];
}

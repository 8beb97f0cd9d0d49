#include "progression/ShengJiManager.h"

#include <iterator>
#include <new>

ShengJiManager* ShengJiManager::getInstance() {
  static ShengJiManager* instance = [] {
    ShengJiManager* m = new (std::nothrow) ShengJiManager();
    if (m) m->initShengJi();
    return m;
  }();
  return instance;
}

void ShengJiManager::initShengJi() {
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
  shengJiList.insert(shengJiList.end(), std::begin(rows), std::end(rows));
}

/*
 * Holds chapter progress in one instance made on first use; completing a chapter saves the
 * achievements first, then the chapter count.
 */
#include "progression/ZhengJieManager.h"

#include <new>

#include "progression/ChengJiuManager.h"
#include "shell/LocalManager.h"

ZhengJieManager* ZhengJieManager::getInstance() {
  static ZhengJieManager* instance = new (std::nothrow) ZhengJieManager();
  return instance;
}

void ZhengJieManager::addZhangJie(int n) {
  for (int id = 2; id <= 6; ++id) ChengJiuManager::getInstance()->changeChengJiu(id, 1);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  // For 6 the count stays 5.
  if (n > kZhangJieNum) return;
  setZhangJie(n);
  LocalManager::getInstance()->writeLocal_ZhangJie();
  setIsZhangJieNew(true);
}

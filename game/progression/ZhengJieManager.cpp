#include "progression/ZhengJieManager.h"

#include <new>

ZhengJieManager* ZhengJieManager::getInstance() {
  static ZhengJieManager* instance = new (std::nothrow) ZhengJieManager();
  return instance;
}

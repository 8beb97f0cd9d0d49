#include "kit/SelectOperateManager.h"

#include <new>

SelectOperateManager* SelectOperateManager::getInstance() {
  static SelectOperateManager* instance = new (std::nothrow) SelectOperateManager();
  return instance;
}

void SelectOperateManager::removeSelectOperate() {}

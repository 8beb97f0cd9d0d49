#include "level/CaiManager.h"

#include <new>

CaiManager* CaiManager::getInstance() {
  static CaiManager* instance = new (std::nothrow) CaiManager();
  return instance;
}

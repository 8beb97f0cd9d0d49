#include "progression/XinXiManager.h"

#include <new>

XinXiManager* XinXiManager::getInstance() {
  static XinXiManager* instance = new (std::nothrow) XinXiManager();
  return instance;
}

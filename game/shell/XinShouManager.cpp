#include "shell/XinShouManager.h"

#include <new>

#include "shell/LocalManager.h"

XinShouManager* XinShouManager::getInstance() {
  static XinShouManager* instance = new (std::nothrow) XinShouManager();
  return instance;
}

bool XinShouManager::isSavePoint(int index) {
  return index == 6 || index == 11 || index == 19 || index == 23 || index == 30;
}

void XinShouManager::setXinShouIndex(int index) {
  xinShouIndex = index;
  if (isSavePoint(index)) LocalManager::getInstance()->writeLocal_XinShou();
}

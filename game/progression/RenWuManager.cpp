#include "progression/RenWuManager.h"

#include <new>

RenWuManager* RenWuManager::getInstance() {
  static RenWuManager* instance = new (std::nothrow) RenWuManager();
  return instance;
}

void RenWuManager::addRenWu(bool force) { (void)force; }

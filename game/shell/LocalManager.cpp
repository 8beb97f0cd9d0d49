#include "shell/LocalManager.h"

#include <new>

LocalManager* LocalManager::getInstance() {
  static LocalManager* instance = new (std::nothrow) LocalManager();
  return instance;
}

void LocalManager::readLocal() {}

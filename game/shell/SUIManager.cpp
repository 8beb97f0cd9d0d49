/*
 * Creates the shared popup counter on first use.
 */
#include "shell/SUIManager.h"

#include <new>

SUIManager* SUIManager::getInstance() {
  static SUIManager* instance = new (std::nothrow) SUIManager();
  return instance;
}

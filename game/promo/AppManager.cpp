#include "promo/AppManager.h"

#include <new>

AppManager* AppManager::getInstance() {
  static AppManager* instance = new (std::nothrow) AppManager();
  return instance;
}

void AppManager::addXinAppHttp() {}
void AppManager::addHuoBaoAppHttp() {}
void AppManager::addTuiChuAppHttp() {}

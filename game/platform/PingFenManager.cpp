#include "platform/PingFenManager.h"

#include <new>

PingFenManager* PingFenManager::getInstance() {
  static PingFenManager* instance = new (std::nothrow) PingFenManager();
  return instance;
}

bool PingFenManager::check_add_pingfen() {
  const int old = getChuXianLevel();
  setChuXianLevel(old + 1);
  if (old < 2) return false;
  setChuXianLevel(0);
  return false;
}

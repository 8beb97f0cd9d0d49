#include "progression/PiFuManager.h"

#include <iterator>
#include <new>

PiFuManager* PiFuManager::getInstance() {
  static PiFuManager* instance = [] {
    PiFuManager* m = new (std::nothrow) PiFuManager();
    if (m) m->initPiFu();
    return m;
  }();
  return instance;
}

void PiFuManager::initPiFu() {
  // id, chapter, owned, price of level 2, price of level 3, in use
  const PIFU_TYPE skins[] = {
      {1, 1, 1, 0, 300, 1},
      {2, 2, 1, 500, 1000, 1},
      {3, 3, 1, 1500, 3000, 1},
      {4, 4, 1, 10000, 20000, 1},
      {5, 5, 1, 30000, 60000, 1},
  };
  piFuList.insert(piFuList.end(), std::begin(skins), std::end(skins));
}

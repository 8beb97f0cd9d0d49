/*
 * Keeps the skin records in memory and saves the group after each change. Reading gives copies, so
 * a change has to go through the two change methods to reach the table and the settings.
 */
#include "progression/PiFuManager.h"

#include <iterator>
#include <new>

#include "shell/LocalManager.h"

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

PIFU_TYPE PiFuManager::getPiFu(int zhangjie) const {
  for (const PIFU_TYPE& p : piFuList)
    if (p.zhangjie == zhangjie) return p;
  // An unknown chapter reads as the last one, chapter 5 in the table above.
  return piFuList.empty() ? PIFU_TYPE() : piFuList.back();
}

PIFU_TYPE* PiFuManager::find(int zhangjie) {
  for (PIFU_TYPE& p : piFuList)
    if (p.zhangjie == zhangjie) return &p;
  // No fallback here, unlike getPiFu, so a write cannot land on another chapter's record.
  return nullptr;
}

void PiFuManager::changePiFu(int zhangjie) {
  PIFU_TYPE* p = find(zhangjie);
  if (!p) return;
  // From level 1 this gives 2 owned and 2 in use. kMaxDengJi is not checked here, so the caller
  // has to stop at 3.
  ++p->dengji;
  p->shiyong = p->dengji;
  LocalManager::getInstance()->writeLocal_PiFu();
}

void PiFuManager::changePiFuShiYong(int zhangjie, int level) {
  PIFU_TYPE* p = find(zhangjie);
  if (!p) return;
  p->shiyong = level;
  LocalManager::getInstance()->writeLocal_PiFu();
}

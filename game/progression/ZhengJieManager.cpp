#include "progression/ZhengJieManager.h"

#include <new>

#include "progression/ChengJiuManager.h"
#include "shell/LocalManager.h"

namespace {
// The achievement step (ChengJiuManager has no changeChengJiu yet): a record
// not yet reached moves on by n, and becomes the newest reached one when it
// gets there; a reached one stays as it is.
void changeChengJiu(int id, int n) {
  ChengJiuManager* chengJiu = ChengJiuManager::getInstance();
  for (CHENGJIU_TYPE& c : chengJiu->chengJiuList) {
    if (c.id != id || c.num >= c.target) continue;
    c.num += n;
    if (c.num >= c.target) chengJiu->setChengJiuNew(id);
  }
}
}  // namespace

ZhengJieManager* ZhengJieManager::getInstance() {
  static ZhengJieManager* instance = new (std::nothrow) ZhengJieManager();
  return instance;
}

void ZhengJieManager::addZhangJie(int n) {
  for (int id = 2; id <= 6; ++id) changeChengJiu(id, 1);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  if (n > kZhangJieNum) return;
  setZhangJie(n);
  LocalManager::getInstance()->writeLocal_ZhangJie();
  setIsZhangJieNew(true);
}

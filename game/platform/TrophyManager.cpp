/*
 * Keeps the trophies in a plain list that is searched by id, and has LocalManager save after each
 * change. Opening a trophy also notes its id as the newest; getIsNewOpenTrophy turns that note
 * into a celebration view, which sets it back to 0.
 */
#include "platform/TrophyManager.h"

#include <new>

#include "platform/TrophyOpenView.h"
#include "shell/LocalManager.h"
#include "shell/UiLayer.h"

TrophyManager* TrophyManager::getInstance() {
  static TrophyManager* instance = new (std::nothrow) TrophyManager();
  return instance;
}

TrophyManager::TrophyManager() {
  for (int32_t id = 1; id <= 9; ++id) trophyList.push_back({id, 0, 0, false});
}

TROPHY_TYPE TrophyManager::getTrophy(int id) const {
  for (const TROPHY_TYPE& t : trophyList)
    if (t.id == id) return t;
  return {id, 0, 0, false};
}

void TrophyManager::changeTrophyPosition(int id, int x, int y) {
  for (TROPHY_TYPE& t : trophyList) {
    if (t.id != id) continue;
    t.x = x;
    t.y = y;
    LocalManager::getInstance()->writeLocal_Trophy();
  }
}

void TrophyManager::openTrophy(int id) {
  for (TROPHY_TYPE& t : trophyList) {
    if (t.id != id) continue;
    // Leaving here keeps the newest id and the saved data untouched, so opening a trophy twice
    // does not celebrate it twice.
    if (t.open) return;
    t.open = true;
    setNewOpenTrophy(id);
    LocalManager::getInstance()->writeLocal_Trophy();
  }
}

bool TrophyManager::getIsNewOpenTrophy() {
  // Ids start at 1, so 0 means that no trophy is waiting.
  if (getNewOpenTrophy() < 1) return false;
  UiLayer::getInstance()->addChild(TrophyOpenView::create());
  return true;
}

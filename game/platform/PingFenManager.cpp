/*
 * Counts entries in memory and opens the rating popup on the third, unless the stored flag says
 * the player has accepted.
 */
#include "platform/PingFenManager.h"

#include <new>

#include "kvt/io/Settings.h"
#include "platform/PingFenView.h"
#include "shell/UiLayer.h"

PingFenManager* PingFenManager::getInstance() {
  static PingFenManager* instance = new (std::nothrow) PingFenManager();
  return instance;
}

bool PingFenManager::check_add_pingfen() {
  const int old = getChuXianLevel();
  setChuXianLevel(old + 1);
  // `old` is the count before this call: three calls see 0, 1 and 2, and the third passes.
  if (old < 2) return false;
  setChuXianLevel(0);
  if (kvt::Settings::getInstance().getBoolForKey(PingFenView::kRatedKey, false)) return false;
  UiLayer::getInstance()->addSUINode(PingFenView::create());
  return true;
}

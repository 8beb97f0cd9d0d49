/*
 * Shows the state of the achievement records and opens the detail of the one tapped. The tags of
 * the trophies and locks are the achievement ids, which ties the layout to the table both when
 * addInit sets what is visible and when a tap is passed on. A press stores the node it hits and
 * the release acts on it.
 */
#include "progression/ChengJiuView.h"

#include "kvt/input/Touch.h"
#include "progression/ChengJiuManager.h"
#include "progression/ChengJiuXiangQingView.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {
Node* child(const Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
}  // namespace

void ChengJiuView::onRun() {
  Node* bg = ReaderManager::getNodeFromStudio("kvt_csb/chengjiu_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1210);
  addChild(bg);
  setUIBgNode(bg);
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/chengjiu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  addInit();
}

void ChengJiuView::addInit() {
  ChengJiuManager* c = ChengJiuManager::getInstance();
  if (Node* trophies = child(getUINode(), "jiangbei")) {
    for (Node* trophy : trophies->getChildren()) {
      const CHENGJIU_TYPE r = c->getChengJiu(trophy->getTag());
      // The trophy and the lock of one id test opposite conditions: with target 10, num 12 shows
      // the trophy and num 9 the lock. A tag without a record shows neither.
      trophy->setVisible(!r.name.empty() && r.num >= r.target);
      // Id 0 stands both for no record and for nothing pending, so it is ruled out first.
      if (r.id != 0 && r.id == c->getChengJiuNew()) EffectManager::getInstance()->addNewFloag(trophy, 1.5f, 1.5f);
    }
  }
  if (Node* locks = child(getUINode(), "suo")) {
    for (Node* lock : locks->getChildren()) {
      const CHENGJIU_TYPE r = c->getChengJiu(lock->getTag());
      lock->setVisible(!r.name.empty() && r.num < r.target);
    }
  }
}

bool ChengJiuView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  // Below 30 the touch is still taken, but no node is stored and the release does nothing.
  if (XinShouManager::getInstance()->getXinShouIndex() < 30) return true;
  const Vec2 p = touch->getLocation();
  for (const char* group : {"jiangbei", "suo"}) {
    Node* parent = child(getUINode(), group);
    if (!parent) continue;
    for (Node* n : parent->getChildren()) {
      if (getIsClickNode(n, p)) {
        setClickNode(n);
        return true;
      }
    }
  }
  return true;
}

void ChengJiuView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  setClickNode(nullptr);
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  ChengJiuXiangQingView* detail = ChengJiuXiangQingView::create();
  if (detail) detail->addXiangQing(node->getTag());
  UiLayer::getInstance()->addSUINode(detail);
}

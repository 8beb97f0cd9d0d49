/*
 * Shows a pulsing "open" button on the chapter screen and opens the chapter page when it is
 * tapped. onTouchBegan claims a touch only on that button, and only at tutorial index 0 or from 30
 * on; onTouchEnded then calls addZhangJie on the parent.
 */
#include "progression/ZhangJieOpenView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "platform/SDKManager.h"
#include "progression/ZhangJieView.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/XinShouManager.h"

using namespace kvt;

void ZhangJieOpenView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/zhangjie_open.csb", ALIGN_RIGHT_BOTTOM, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  // One round takes 2 s: one second up to 1.1, one second down to 0.9.
  if (Node* open = ui->getChildByName("open"))
    open->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1, 1.1f), ScaleTo::create(1, 0.9f))));
}

bool ZhangJieOpenView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  const int index = XinShouManager::getInstance()->getXinShouIndex();
  // During the tutorial steps on the open page the book stays open.
  if (index != 0 && index < 30) return false;
  Node* open = getUINode() ? getUINode()->getChildByName("open") : nullptr;
  if (!getIsClickNode(open, touch->getLocation())) return false;
  setClickNode(open);
  return true;
}

void ZhangJieOpenView::onTouchEnded(Touch*, Event*) {
  // Acts only on a button marked by onTouchBegan.
  if (!getClickNode()) return;
  SoundManager::getInstance()->playClickToolDouDou();
  // The view has to be a direct child of a ZhangJieView; under any other parent no page opens.
  if (auto* chapter = dynamic_cast<ZhangJieView*>(getParent())) chapter->addZhangJie();
  XinShouManager* x = XinShouManager::getInstance();
  // The first tap moves the tutorial from 0 to 1, after which onTouchBegan refuses touches until
  // index 30.
  if (x->getXinShouIndex() == 0) {
    SDKManager::getInstance()->addFireBaseEvent("xinshou1_dianjizhangjie");
    x->setXinShouIndex(1);
    x->removeQuan();
  }
}

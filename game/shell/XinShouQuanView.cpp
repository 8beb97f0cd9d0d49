/*
 * Loads the hint scene with its bubbles hidden and its ring fading in, after which addQuan pops up
 * one bubble; it finds that bubble through the UI node set in onRun.
 */
#include "shell/XinShouQuanView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/render/Label.h"
#include "platform/LanguageManager.h"
#include "shell/ReaderManager.h"

using namespace kvt;

void XinShouQuanView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_NONE, SCALE_SMALL, 680, 1210);
  setUINode(ui);
  addChild(ui);
  for (int i = 1; i <= 4; ++i)
    if (Node* bubble = ui->getChildByName("duihua" + std::to_string(i))) bubble->setVisible(false);
  if (Node* bg = ui->getChildByName("bg")) {
    bg->setOpacity(0);
    bg->runAction(FadeTo::create(0.25, 255));
  }
}

void XinShouQuanView::addQuan(const std::string& key, int bubble) {
  if (bubble < 1 || bubble > 4) return;
  Node* ui = getUINode();
  Node* box = ui ? ui->getChildByName("duihua" + std::to_string(bubble)) : nullptr;
  if (!box) return;
  // Scale 0 keeps the box unseen during the 0.25 s delay although it is made visible at once; it
  // is full size 0.5 s after the call.
  box->setScale(0);
  box->runAction(Sequence::create(DelayTime::create(0.25), EaseBackOut::create(ScaleTo::create(0.25, 1.2f))));
  box->setVisible(true);
  if (auto* info = dynamic_cast<Label*>(box->getChildByName("info")))
    info->setString(LanguageManager::getInstance()->getInfo(key));
}
